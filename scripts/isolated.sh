#!/usr/bin/env bash
# Runs a command in a network namespace of its own, with private stand-in sites on the usual
# loopback ports, so that several people's test runs on one machine cannot reset each other's
# knobs or counters. Usage: scripts/isolated.sh NATIVE_BUILD_DIR command [args...]
# e.g. scripts/isolated.sh build/native scripts/e2e.sh build/win -R Search
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 NATIVE_BUILD_DIR command [args...]" >&2; exit 2; }
native=$(cd "$1" && pwd)
shift
[ -f "$native/catalogue.db" ] || "$top/scripts/fetch-catalogue.sh" "$native"
exec unshare -n bash -c '
  set -u
  ip link set lo up
  "$0/scripts/sites.sh" start "$1" >/dev/null
  shift 1
  "$@"
  status=$?
  "'"$top"'/scripts/sites.sh" stop "'"$native"'" >/dev/null 2>&1
  exit $status' "$top" "$native" "$@"
