#!/usr/bin/env bash
# Starts a Windows program of the end-to-end tests under Wine: ctest's emulator for e2e_tests.exe.
# When scripts/e2e.sh runs the tests on several desktops, ctest hands each test one desktop
# (CTEST_RESOURCE_GROUP_0_DESKTOPS="id:N,slots:1") and this enters that desktop: its X display,
# its Wine prefix and its network namespace with its own stand-in sites. Without a desktop (test
# discovery, ctest run by hand) the program runs in the caller's environment.
set -euo pipefail

desktop=${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}
if [ -n "$desktop" ] && [ -n "${VORLEK_E2E_DESKTOPS_DIR:-}" ]; then
  id=${desktop#id:}
  id=${id%%,*}
  # Sets DISPLAY, WINEPREFIX, VORLEK_E2E_DESKTOP and desktop_netns (empty: the caller's network).
  source "$VORLEK_E2E_DESKTOPS_DIR/$id.env"
  # Which desktop ran what: in the test's own output and, for the run's figures, in one list.
  echo "e2e desktop $id ($DISPLAY)" >&2
  printf '%s\t%s\t%s\n' "$(date +%s)" "$id" "$*" >>"$VORLEK_E2E_DESKTOPS_DIR/tests.log"
  if [ -n "$desktop_netns" ]; then
    exec nsenter --net="$desktop_netns" -- wine "$@"
  fi
fi
exec wine "$@"
