#!/usr/bin/env bash
# Runs the end-to-end tests of a mingw build under Wine in a private X server:
#   scripts/e2e.sh BUILD_DIR [ctest args...]     e.g. scripts/e2e.sh build-e2e -R DriverProcess
# With VORLEK_E2E_DPI=144 the tests run on a display scaled to that DPI (a prefix of its own).
# BUILD_DIR is the folder holding win/ (the mingw build) and wineprefix/; a path to the win/
# folder itself is accepted too. Prepares the build's Wine prefix, starts Xvfb on a free display,
# runs ctest serially (the tests share one desktop and fixed loopback ports) and, on every exit
# path, ends that prefix's wineserver and the Xvfb: no process is left behind. Returns ctest's status.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [ctest args...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
shift
if [ -f "$build/win/CTestTestfile.cmake" ]; then
  test_dir=$build/win
elif [ -f "$build/CTestTestfile.cmake" ] && [ "$(basename "$build")" = win ]; then
  test_dir=$build
  build=$(dirname "$build")
else
  echo "$0: no ctest tree in $build/win (configure and build it first)" >&2
  exit 2
fi

export VORLEK_BUILD_DIR=$build
source "$top/scripts/wine-env.sh"
"$top/scripts/wine-prefix.sh" || exit 1

# A free display: no lock file and no socket for it.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "$0: Xvfb did not start on :$display" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$display"

ctest --test-dir "$test_dir" --output-on-failure -j1 "$@"
