#!/usr/bin/env bash
# Runs every test: native unit tests (plain and with AddressSanitizer + UBSan), the stand-ins'
# own tests, brief fuzzing runs, and the end-to-end tests under Wine in Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

scripts/install-deps.sh
scripts/build.sh native asan win
[ -x scripts/fetch-catalogue.sh ] && scripts/fetch-catalogue.sh build/native

status=0
echo "== imports of both programs against Windows 7 SP1 x64"
tools/check-windows7-imports.sh build/win/main/Vorlek.exe build/win/worker/Sarvik.exe || status=1
echo "== native unit tests"
ctest --test-dir build/native --output-on-failure -j2 || status=1
echo "== unit tests with AddressSanitizer and UBSan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/asan --output-on-failure -j2 || status=1
if [ -d tests/fuzz ] && [ -f tests/fuzz/CMakeLists.txt ]; then
  echo "== brief fuzzing"
  scripts/build.sh fuzz
  [ -x scripts/fuzz-brief.sh ] && { scripts/fuzz-brief.sh build/fuzz || status=1; }
fi
echo "== end-to-end tests under Wine"
[ -x scripts/sites.sh ] && scripts/sites.sh start build/native
scripts/e2e.sh build/win || status=1
echo "== end-to-end tests on a display scaled to 150 %"
VORLEK_E2E_DPI=144 scripts/e2e.sh build/win -R '^Client/ScaledSearchThenSave' || status=1
[ -x scripts/sites.sh ] && scripts/sites.sh stop build/native
exit $status
