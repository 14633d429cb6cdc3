#!/usr/bin/env bash
# Runs a command in a network namespace of its own, with private stand-in sites on the usual
# loopback ports, so that several test runs on one machine cannot reset each other's knobs or
# counters. Usage: scripts/isolated.sh NATIVE_BUILD_DIR command [args...]
# e.g. scripts/isolated.sh build/native scripts/e2e.sh build/win -R Search
# Status: the command's, or 1 when the stand-in sites do not come up.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 NATIVE_BUILD_DIR command [args...]" >&2; exit 2; }

if [ "$1" != --in-namespace ]; then
  native=$(cd "$1" && pwd)
  shift
  [ -f "$native/catalogue.db" ] || "$top/scripts/fetch-catalogue.sh" "$native"
  exec unshare -n "$0" --in-namespace "$native" "$@"
fi

# Inside the new namespace: loopback up, the sites started, the command run, the sites stopped.
native=$2
shift 2
ip link set lo up
# The pid file is this namespace's own: other namespaces run servers from the same build.
pid_dir=$(mktemp -d)
export STANDIN_PID_FILE=$pid_dir/standin-sites.pid
stop_sites() {
  "$top/scripts/sites.sh" stop "$native" >/dev/null 2>&1 || true
  rm -rf "$pid_dir"
}
trap stop_sites EXIT
trap 'exit 130' INT TERM
"$top/scripts/sites.sh" start "$native" >/dev/null
status=0
"$@" || status=$?
exit $status
