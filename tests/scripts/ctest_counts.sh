#!/usr/bin/env bash
# Runs CTest on a scratch project of one passing, two failing (one whose program is missing), two
# skipped (a skip return code, a GoogleTest skip line) and one disabled test, and checks that
# scripts/ctest-counts reads "1 2 3" from what CTest printed, where CTest's own summary counts three
# passed.
set -uo pipefail
counts="$1" cmake="$2" ctest="$3"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
cat >"$tree/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.16)
project(counts NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "exit 0")
add_test(NAME fails COMMAND sh -c "exit 1")
add_test(NAME missing COMMAND /nonexistent/program)
add_test(NAME skipped_by_code COMMAND sh -c "exit 77")
set_tests_properties(skipped_by_code PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME skipped_by_gtest COMMAND sh -c "echo '[  SKIPPED ] Suite.Test'")
set_tests_properties(skipped_by_gtest PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME disabled COMMAND sh -c "exit 0")
set_tests_properties(disabled PROPERTIES DISABLED TRUE)
END
"$cmake" -S "$tree" -B "$tree/build" >/dev/null || { echo "the scratch project does not configure" >&2; exit 1; }
(cd "$tree/build" && "$ctest") >"$tree/log" 2>&1
cat "$tree/log"
got="$("$counts" "$tree/log")"
if [ "$got" != "1 2 3" ]; then
  echo "expected '1 2 3' (passed failed skipped), got '$got'" >&2
  exit 1
fi
echo "ctest-counts: 1 passed, 2 failed, 3 skipped"
