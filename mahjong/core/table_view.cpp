/*
 * Keeps the view in use, falling back to a static null view so View always has one to return.
 */
#include "mahjong/core/table_view.h"

namespace {
TableView s_nullView;
TableView *s_view = &s_nullView;
} // namespace

TableView &View() { return *s_view; }

void TableViewSet(TableView *view) { s_view = view != nullptr ? view : &s_nullView; }
