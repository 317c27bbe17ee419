#include "mahjong/core/match_link.h"

namespace {
MatchLink g_noLink;
MatchLink *g_link = &g_noLink;
} // namespace

MatchLink &Link() { return *g_link; }

void MatchLinkSet(MatchLink *link) { g_link = link != nullptr ? link : &g_noLink; }
