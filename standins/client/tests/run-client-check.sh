#!/usr/bin/env bash
# Runs client-check under Wine in a fresh Xvfb display, with the build's Wine prefix.
#   VORLEK_BUILD_DIR=build-client standins/client/tests/run-client-check.sh [/shots=Z:\path] [/only=TEXT]
# The programs are looked for in $VORLEK_BUILD_DIR/win/standins/client.
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
source "$top/scripts/wine-env.sh"
"$top/scripts/wine-prefix.sh"
cd "$VORLEK_BUILD_DIR/win/standins/client"
source "$top/scripts/xvfb.sh"
trap xvfb_stop EXIT
xvfb_start
wine client-check.exe "$@"
