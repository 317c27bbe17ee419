#!/usr/bin/env bash
# Plants one include of each refused kind in a scratch tree and checks that scripts/check-layers
# names every one of them and nothing allowed.
set -uo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
plant() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "$2" >>"$tree/$1"; }

# Refused: one line each.
plant engine/a.cpp '#include "frontend/main_flow.h"'
plant engine/b.h '#include "netplay/net_client.h"'
plant engine/c.cpp '#include "mahjong/core/random.h"'
plant mahjong/core/d.cpp '#include "engine/fatal_error.h"'
plant mahjong/core/e.h '#include "frontend/settings.h"'
plant platform/f.cpp '#include "engine/screen.h"'
plant platform/text/g.cpp '#include "platform/window.h"'
plant lobbyclient/h.cpp '#include "netplay/net_client.h"'
plant tools/assetgen/i.cpp '  #  include "frontend/common_assets.h"'
plant tools/lobbyd/j.cpp '#include "netplay/lan_lobby.h"'
# The top of the house: the table screens, the network layer and the front end.
plant mahjong/k.cpp '#include "frontend/main_flow.h"'
plant mahjong/l.h '#include "netplay/net_game.h"'
plant mahjong/m.cpp '#include "program/program.h"'
plant netplay/n.h '#include "mahjong/play_menu.h"'
plant netplay/o.cpp '#include "frontend/settings.h"'
plant netplay/p.cpp '#include "program/program.h"'
plant frontend/q.cpp '#include "netplay/net_client.h"'
plant frontend/r.h '#include "program/program.h"'
plant tools/matchrelay/s.cpp '#include "mahjong/table_screen.h"'
plant frontend/t.cpp '#include "frontend/main_flow.h"'
# However the include is written: without a folder (found next to the including file), in angle
# brackets, or with ".." steps.
plant frontend/u.cpp '#include "main_flow.h"'
plant frontend/tinygames/v.cpp '#include "../main_flow.h"'
plant engine/w.cpp '#include <frontend/settings.h>'
plant mahjong/core/x.h '#include <engine/screen.h>'
plant frontend/y.cpp '#include "../netplay/net_client.h"'
plant mahjong/core/z.cpp '#include "../../engine/fatal_error.h"'
plant engine/aa.cpp '#include "platform/../frontend/settings.h"'
plant netplay/ab.cpp '#include <netplay/../frontend/settings.h>'
plant platform/ac.cpp '#include "../../outside.h"'
# Test and benchmark code, from any product folder (the program's too), however written.
plant program/ad.cpp '#include <tests/harness/screen_harness.h>'
plant engine/ae.cpp '#include <bench/ratio_reporter.h>'
plant frontend/af.cpp '#include "tests/frontend/temp_dir.h"'
plant platform/ag.cpp '#include "../bench/video_driver.h"'
plant tools/assetgen/ah.cpp '#include <tools/../tests/tools/x.h>'
refused=34
# Allowed: never named.
plant engine/ok.cpp '#include "platform/window.h"'
plant engine/ok.cpp '#include "resources/common_files.h"'
plant mahjong/core/ok.cpp '#include "platform/text/big5.h"'
plant mahjong/core/ok.cpp '#include "resources/role_count.h"'
plant platform/ok.cpp '#include "platform/text/big5.h"'
plant tools/assetgen/ok.cpp '#include "resources/layout.h"'
plant frontend/ok.cpp '#include "mahjong/core/random.h"'
plant frontend/ok.cpp '#include "mahjong/table_view_screen.h"'
plant mahjong/ok.cpp '#include "mahjong/core/match_link.h"'
plant mahjong/ok.cpp '#include "engine/screen.h"'
plant netplay/ok.cpp '#include "mahjong/core/match_link.h"'
plant netplay/ok.cpp '#include "lobbyclient/lobby_client.h"'
plant program/ok.cpp '#include "frontend/main_flow.h"'
plant frontend/main_flow.cpp '#include "frontend/main_flow.h"'
plant frontend/ok.cpp '#include "frontend/flow_screens.h"'
plant program/ok.cpp '#include "netplay/net_game.h"'
plant program/ok.cpp '#include "mahjong/play_menu.h"'
plant frontend/main_flow.cpp '#include "main_flow.h"'
plant mahjong/core/ok.cpp '#include "tile.h"'
plant engine/ok.cpp '#include <SDL2/SDL.h>'
plant engine/ok.cpp '#include <vector>'
plant frontend/ok.cpp '#include <mahjong/core/random.h>'
plant mahjong/ok.cpp '#include "../engine/screen.h"'
plant frontend/tinygames/ok.cpp '#include "../screen_kit.h"'
plant netplay/protocol/ok.cpp '#include "../net_client.h"'

out="$("$check" "$tree" 2>&1)"
rc=$?
named="$(grep -c '^wrong-way include:' <<<"$out")"
echo "$out"
if [ "$rc" -ne 1 ] || [ "$named" -ne "$refused" ] || grep -q 'ok\.cpp' <<<"$out"; then
  echo "expected exit 1 and $refused wrong-way includes, none in ok.cpp; got exit $rc and $named" >&2
  exit 1
fi
echo "every planted wrong-way include was named"
