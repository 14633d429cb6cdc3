#!/usr/bin/env bash
# Time from starting Vorlek to its visible window with the maker's web server normal, down
# (nothing listens on its port), slow (both text files answer after 30 s), silent (no answer) and
# trickling (a byte a second), side by side in one run (see bench/startup_window_wine.cpp):
#   bench/startup_window.sh BUILD_DIR [ROUNDS] [OTHER_VORLEK_EXE]
# BUILD_DIR holds win/ (a mingw build with tests), native/ (with standin-sites built) and
# wineprefix/. OTHER_VORLEK_EXE (a Linux path) is timed alternately with the build's own, e.g. a
# build from before a change. Runs in a network namespace of its own with a private stand-in on
# the usual ports.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [ROUNDS] [OTHER_VORLEK_EXE]}" && pwd)
rounds=${2:-3}
other=${3:-}
win=$build/win
sites=$build/native/standins/sites/standin-sites

ninja -C "$win" -j2 Vorlek vorlek_e2e_driver >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -municode -static \
  -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -D_WIN32_WINNT=0x0A00 \
  -I"$top" -I"$top/tests/e2e" "$top/bench/startup_window_wine.cpp" "$top/tests/e2e/support/standin_sites.cpp" \
  "$win/tests/e2e/libvorlek_e2e_driver.a" -luser32 -lgdi32 -lcomctl32 -lcomdlg32 -lwininet \
  -o "$win/startup_window_wine.exe"
[ -f "$build/native/catalogue.db" ] || "$top/scripts/fetch-catalogue.sh" "$build/native"

winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
programs=("$(winpath "$win/main/Vorlek.exe")")
[ -n "$other" ] && programs+=("$(winpath "$(cd "$(dirname "$other")" && pwd)/$(basename "$other")")")

export VORLEK_BUILD_DIR=$build
source "$top/scripts/wine-env.sh"
"$top/scripts/wine-prefix.sh"

exec unshare -n bash -s "$sites" "$build/native/catalogue.db" "$win/startup_window_wine.exe" "$rounds" "${programs[@]}" <<'INNER'
set -uo pipefail
sites=$1 catalogue=$2 bench=$3 rounds=$4
shift 4
ip link set lo up
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sites_pid=
start_sites() {
  "$sites" serve --catalogue "$catalogue" --torrent-port 18431 --maker-port 18432 --quiet &
  sites_pid=$!
  for _ in $(seq 1 100); do (exec 3<>/dev/tcp/127.0.0.1/18432) 2>/dev/null && break; sleep 0.1; done
}
stop_sites() {
  [ -n "$sites_pid" ] && { kill "$sites_pid" 2>/dev/null; wait "$sites_pid" 2>/dev/null; }
  sites_pid=
}
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  stop_sites
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"
results=$(mktemp)
status=0
start_sites
for scenario in normal slow silent trickle; do
  wine "$bench" "$scenario" "$rounds" "$@" >>"$results" || status=1
done
stop_sites
wine "$bench" down "$rounds" "$@" >>"$results" || status=1
echo "time to a visible window, median of $rounds rounds (ms); ratio to the normal site's time"
awk -F'\t' '
  $1 ~ /^startup-window/ { print; next }
  { key = $2; order[key] = order[key] ? order[key] : ++n; names[n] = key; ms[key, $1] = $3; runs[key, $1] = $4 }
  END {
    for (i = 1; i <= n; ++i) {
      p = names[i]; print p
      split("normal down slow silent trickle", s, " ")
      for (j = 1; j <= 5; ++j)
        printf "  %-8s %7d ms  x%5.2f   [%s ]\n", s[j], ms[p, s[j]], ms[p, s[j]] / ms[p, "normal"], runs[p, s[j]]
    }
  }' "$results"
grep '^startup-window' "$results" || true
rm -f "$results"
exit $status
INNER
