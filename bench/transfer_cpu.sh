#!/usr/bin/env bash
# CPU use of Vorlek.exe and Sarvik.exe while they save ten rows through the stand-in client, as a
# share of their wall time (target: at most 1 % of a core while waiting):
#   bench/transfer_cpu.sh BUILD_DIR        BUILD_DIR holds win/ (a mingw build with tests) and wineprefix/
# Builds the benchmark program against the build's e2e driver, then runs it under Wine in a
# private X server, inside bench/transfer_cpu_meter.py, which reads the CPU times from Linux.
# Vorlek talks to the maker site at start-up; for a run that meets no one else's stand-ins:
#   scripts/isolated.sh BUILD_DIR/native bench/transfer_cpu.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
[ -d "$build/win" ] || { [ "$(basename "$build")" = win ] && build=$(dirname "$build"); }
win=$build/win

ninja -C "$win" -j2 Vorlek Sarvik BaiduYunGuanjia vorlek_e2e_driver >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -municode -static \
  -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_WIN32_WINNT=0x0A00 \
  -I"$top" -I"$top/tests/e2e" "$top/bench/transfer_cpu_bench.cpp" \
  "$win/tests/e2e/libvorlek_e2e_driver.a" -luser32 -lgdi32 -lcomctl32 -lcomdlg32 -ladvapi32 \
  -o "$win/transfer_cpu_bench.exe"

export VORLEK_BUILD_DIR=$build
source "$top/scripts/wine-env.sh"
"$top/scripts/wine-prefix.sh"

source "$top/scripts/xvfb.sh"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  xvfb_stop
}
trap cleanup EXIT
xvfb_start

python3 "$top/bench/transfer_cpu_meter.py" wine "$win/transfer_cpu_bench.exe"
