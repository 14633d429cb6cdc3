#!/usr/bin/env bash
# Runs the end-to-end tests of a mingw build under Wine in private X servers:
#   scripts/e2e.sh BUILD_DIR [--desktops N --sites NATIVE_DIR] [ctest args...]
# e.g. scripts/isolated.sh build/native scripts/e2e.sh build/win -R DriverProcess
#      scripts/e2e.sh build/win --desktops 3 --sites build/native
# With VORLEK_E2E_DPI=144 the tests run on a display scaled to that DPI (a prefix of its own).
# BUILD_DIR is the folder holding win/ (the mingw build) and wineprefix/; a path to the win/
# folder itself is accepted too. Tests run on desktops, one test per desktop at a time: a desktop
# is an Xvfb of its own, a Wine prefix with a persistent wineserver and a network. One desktop
# (the default) uses the build's prefix and the caller's network, which isolated.sh gives its
# stand-in sites. Several desktops run that many tests at once, each desktop on a fresh copy of
# the build's prepared prefix and in a network namespace of its own with its own stand-in sites
# from NATIVE_DIR, so tests that use the screen, the clipboard, the registry or the sites' knobs
# never meet. ctest hands the desktops out (resource groups), the longest tests first once it has
# timed them. On every exit path the wineservers, X servers and stand-in sites end and the prefix
# copies go. Returns ctest's status.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: $0 BUILD_DIR [--desktops N --sites NATIVE_DIR] [ctest args...]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
build=$(cd "$1" && pwd) || exit 2
shift
desktops=1
native=""
while [ $# -gt 0 ]; do
  case "$1" in
    --desktops) [ $# -ge 2 ] || usage; desktops=$2; shift 2 ;;
    --sites) [ $# -ge 2 ] || usage; native=$(cd "$2" && pwd) || exit 2; shift 2 ;;
    *) break ;;
  esac
done
[[ "$desktops" =~ ^[1-9][0-9]*$ ]] || usage
if [ "$desktops" -gt 1 ] && [ -z "$native" ]; then
  echo "$0: several desktops need --sites NATIVE_DIR: each gets stand-in sites of its own" >&2
  exit 2
fi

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
source "$top/scripts/xvfb.sh"
"$top/scripts/wine-prefix.sh" || exit 1
build_prefix=$WINEPREFIX

# What each desktop holds, for the cleanup; the emulator (scripts/e2e-wine.sh) reads id.env.
# Named after the prefix, as the desktops' prefix copies are: a scaled run has its own.
state=$build_prefix-desktops
export VORLEK_E2E_DESKTOPS_DIR=$state
rm -rf "$state"
mkdir -p "$state"
prefixes=()
xvfb_pids=()
network_pids=()
network_fds=()

cleanup() {
  local prefix pid fd
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 || true
  done
  for pid in "${xvfb_pids[@]}"; do xvfb_stop "$pid"; done
  # A line on its pipe ends a desktop's network holder; isolated.sh then stops its sites.
  for fd in "${network_fds[@]}"; do echo stop >&"$fd" 2>/dev/null || true; done
  for pid in "${network_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for prefix in "${prefixes[@]}"; do
    [ "$prefix" = "$build_prefix" ] || rm -rf "$prefix"
  done
}
ctest_pid=""
trap cleanup EXIT
# ctest runs in the background so that a signal reaches this script at once; it ends ctest too.
trap '[ -z "$ctest_pid" ] || kill "$ctest_pid" 2>/dev/null; exit 130' INT TERM

# A network namespace with its own stand-in sites, kept by an isolated.sh that waits for a line
# on a pipe. Sets netns to the namespace's path.
network_start() {  # id
  local ready=$state/$1.network-ready pipe=$state/$1.network-hold fd pid
  mkfifo "$pipe"
  exec {fd}<>"$pipe"
  "$top/scripts/isolated.sh" "$native" bash -c 'touch "$1"; read -r _ <"$2"' holder "$ready" "$pipe" \
    >"$state/$1.network-log" 2>&1 &
  pid=$!
  network_pids+=("$pid")
  network_fds+=("$fd")
  for _ in $(seq 300); do
    [ -e "$ready" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -e "$ready" ]; then
    echo "$0: desktop $1's network did not come up:" >&2
    cat "$state/$1.network-log" >&2
    return 1
  fi
  netns=/proc/$pid/ns/net
}

# Desktop N: its prefix, X server, running Wine services and network; its settings in N.env.
# The prefix copies and the Wine start-ups, the slow parts, run for all desktops at once.
desktop_prefix() {  # id
  if [ "$desktops" -gt 1 ]; then echo "$build_prefix-desktop$1"; else echo "$build_prefix"; fi
}
ids=$(seq 0 $((desktops - 1)))
copies=()
for id in $ids; do
  prefix=$(desktop_prefix "$id")
  prefixes+=("$prefix")
  if [ "$prefix" != "$build_prefix" ]; then
    rm -rf "$prefix"
    cp -a "$build_prefix" "$prefix" &
    copies+=($!)
  fi
done
for pid in "${copies[@]}"; do wait "$pid" || exit 1; done

wine_starts=()
slots=()
for id in $ids; do
  prefix=$(desktop_prefix "$id")
  xvfb_start 1280x1024x24 || exit 1
  xvfb_pids+=("$xvfb_pid")
  netns=""
  in_network=()
  if [ -n "$native" ]; then
    network_start "$id" || exit 1
    in_network=(nsenter "--net=$netns" --)
  fi
  # The wineserver and Wine's own services stay up between tests, which makes Wine's start-up a
  # fraction of a second instead of seconds. They start in the desktop's network: the wineserver
  # makes the programs' sockets. The services start here, with no output to hold: started by a
  # test, they would keep its output pipe open and ctest would wait for them.
  WINEPREFIX=$prefix "${in_network[@]}" wineserver -p || exit 1
  WINEPREFIX=$prefix "${in_network[@]}" wine cmd.exe /c exit </dev/null >/dev/null 2>&1 &
  wine_starts+=($!)
  {
    printf 'export DISPLAY=%q\n' "$DISPLAY"
    printf 'export WINEPREFIX=%q\n' "$prefix"
    printf 'export VORLEK_E2E_DESKTOP=%q\n' "$id"
    printf 'desktop_netns=%q\n' "$netns"
  } >"$state/$id.env"
  slots+=("{\"id\": \"$id\", \"slots\": 1}")
done
for pid in "${wine_starts[@]}"; do wait "$pid" || exit 1; done
spec=$state/resources.json
(IFS=,; printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": [%s]}]}\n' "${slots[*]}") >"$spec"

# Test discovery and hand-run programs use the first desktop.
source "$state/0.env"
ctest --test-dir "$test_dir" --output-on-failure -j "$desktops" --resource-spec-file "$spec" "$@" &
ctest_pid=$!
wait "$ctest_pid"
