#!/usr/bin/env bash
# Time per delivered result row under Wine against the bare cost of a row's seven cross-process
# sends, side by side in one run (see bench/row_delivery_wine.cpp):
#   bench/row_delivery.sh BUILD_DIR     BUILD_DIR holds win/ (a mingw build with tests), native/
#                                       (with standin-sites built) and wineprefix/
# Runs in a network namespace of its own with a private stand-in on the usual ports, so that the
# timed search meets no other run's knobs; its catalogue is generated once (2000 torrents tagged
# "vorlek", 20 pages of 100).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
win=$build/win
sites=$build/native/standins/sites/standin-sites
catalogue=$build/native/bench-catalogue.db

ninja -C "$win" -j2 Vorlek Sarvik vorlek_e2e_driver >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -municode -static \
  -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_WIN32_WINNT=0x0A00 \
  -I"$top" -I"$top/tests/e2e" "$top/bench/row_delivery_wine.cpp" "$top/tests/e2e/support/standin_sites.cpp" \
  "$win/tests/e2e/libvorlek_e2e_driver.a" -luser32 -lgdi32 -lcomctl32 -lcomdlg32 -lwininet \
  -o "$win/row_delivery_wine.exe"
if [ ! -f "$catalogue" ]; then
  "$sites" generate "$catalogue.partial" 2000 --tag vorlek --seed 7 >/dev/null
  mv "$catalogue.partial" "$catalogue"
fi

export VORLEK_BUILD_DIR=$build
source "$top/scripts/wine-env.sh"
"$top/scripts/wine-prefix.sh"

exec unshare -n bash -s "$sites" "$catalogue" "$win/row_delivery_wine.exe" "$top" <<'INNER'
set -uo pipefail
ip link set lo up
"$1" serve --catalogue "$2" --torrent-port 18431 --maker-port 18432 --quiet &
sites_pid=$!
source "$4/scripts/xvfb.sh"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  xvfb_stop
  kill "$sites_pid" 2>/dev/null || true
  wait "$sites_pid" 2>/dev/null || true
}
trap cleanup EXIT
xvfb_start || exit 1
for _ in $(seq 1 100); do (exec 3<>/dev/tcp/127.0.0.1/18431) 2>/dev/null && break; sleep 0.1; done
wine "$3"
INNER
