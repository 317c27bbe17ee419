/*
 * Keeps the link in use, falling back to the do-nothing default link.
 */
#include "mahjong/core/match_link.h"

namespace {
MatchLink s_noLink;
MatchLink *s_link = &s_noLink;
} // namespace

MatchLink &Link() { return *s_link; }

void MatchLinkSet(MatchLink *link) { s_link = link != nullptr ? link : &s_noLink; }
