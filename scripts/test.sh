#!/usr/bin/env bash
# Runs every test: the sources' layout, native unit tests (plain and with AddressSanitizer +
# UBSan), the stand-ins' own tests, brief fuzzing runs, and the end-to-end tests under Wine in Xvfb.
# The end-to-end tests spend most of their time waiting on the programs under test, so they run
# on several desktops at once (VORLEK_E2E_DESKTOPS, default 3), and meanwhile one core builds and
# runs the other phases. Each phase's output is shown whole when it ends, with its time; the
# status is 1 when any failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
logs=$top/build/test-logs

# One function per phase; a phase's status is its last command's.
# The C++ sources as .clang-format lays them out (tools/format.sh fixes them).
source_layout() {
  tools/format.sh --check
}
windows7_imports() {
  tools/check-windows7-imports.sh build/win/main/Vorlek.exe build/win/worker/Sarvik.exe
}
native_unit_tests() {
  ctest --test-dir build/native --output-on-failure -j2
}
sanitized_unit_tests() {
  VORLEK_JOBS=1 scripts/build.sh asan &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/asan --output-on-failure -j1
}
brief_fuzzing() {
  VORLEK_JOBS=1 scripts/build.sh fuzz && scripts/fuzz-brief.sh build/fuzz
}
# The installer, update and uninstall tests install signed test releases made by release.sh.
test_releases() {
  scripts/test-releases.sh build/win/e2e-release
}
end_to_end_tests() {
  scripts/e2e.sh build/win --desktops "${VORLEK_E2E_DESKTOPS:-3}" --sites build/native
}
# The scaled save runs skip on an unscaled display; here they run on one at 144 dpi.
scaled_end_to_end_tests() {
  VORLEK_E2E_DPI=144 scripts/e2e.sh build/win --desktops 2 --sites build/native -R '^Client/ScaledSearchThenSave'
}

# Runs a phase with its output into its log; prints the log, its time and its result at the end.
run_phase() {  # title function
  local title=$1 phase=$2 start status=0
  start=$(date +%s)
  "$phase" >"$logs/$phase.log" 2>&1 || status=$?
  {
    echo "== $title"
    cat "$logs/$phase.log"
    echo "== $title: $([ $status -eq 0 ] && echo passed || echo FAILED) in $(($(date +%s) - start)) s"
  } >"$logs/$phase.report"
  cat "$logs/$phase.report"
  return $status
}

scripts/install-deps.sh
scripts/build.sh native win
scripts/fetch-catalogue.sh build/native
mkdir -p "$logs"

# The two end-to-end runs go one after the other: they share build/win's ctest tree.
end_to_end_phases() {
  local status=0
  run_phase "test releases for the end-to-end tests" test_releases || status=1
  run_phase "end-to-end tests under Wine" end_to_end_tests || status=1
  run_phase "end-to-end tests on a display scaled to 150 %" scaled_end_to_end_tests || status=1
  return $status
}

status=0
end_to_end_phases >/dev/null &
e2e=$!
run_phase "layout of the C++ sources" source_layout || status=1
run_phase "imports of both programs against Windows 7 SP1 x64" windows7_imports || status=1
run_phase "native unit tests" native_unit_tests || status=1
run_phase "unit tests with AddressSanitizer and UBSan" sanitized_unit_tests || status=1
run_phase "brief fuzzing" brief_fuzzing || status=1
wait "$e2e" || status=1
cat "$logs/test_releases.report" "$logs/end_to_end_tests.report" "$logs/scaled_end_to_end_tests.report"
exit $status
