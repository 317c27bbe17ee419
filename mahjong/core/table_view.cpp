#include "mahjong/core/table_view.h"

namespace {
TableView g_nullView;
TableView *g_view = &g_nullView;
} // namespace

TableView &View() { return *g_view; }

void TableViewSet(TableView *view) { g_view = view != nullptr ? view : &g_nullView; }
