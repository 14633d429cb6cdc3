#!/usr/bin/env bash
# The main job: installs what is missing, builds, starts the stand-in sites, prepares the Wine
# prefix and opens Vorlek. On a machine without a display it runs Vorlek in Xvfb, saves a
# screenshot and prints its path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

scripts/install-deps.sh
scripts/build.sh native win
scripts/fetch-catalogue.sh build/native
scripts/sites.sh start build/native

export VORLEK_BUILD_DIR=$top/build/win
source scripts/wine-env.sh
scripts/wine-prefix.sh
# The two programs side by side, as installed, with a settings file that points them at the
# stand-ins.
mkdir -p build/run
cp build/win/main/Vorlek.exe build/win/worker/Sarvik.exe build/run/
cp tests/e2e/Vorlek.ini build/run/Vorlek.ini
vorlek=build/run/Vorlek.exe

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "opening Vorlek on $DISPLAY (close its window to end)"
  exec wine "$vorlek"
fi

source scripts/xvfb.sh
xvfb_start 1280x900x24
cleanup() { wineserver -k 2>/dev/null || true; xvfb_stop; }
trap cleanup EXIT
# A Wine desktop gives the window its title bar, as a user would see it.
wine explorer /desktop=Vorlek,1280x900 "$vorlek" >/dev/null 2>&1 &
for _ in $(seq 1 60); do
  xwininfo -root -tree 2>/dev/null | grep -q 'Vorlek|QQ' && break
  sleep 1
done
sleep 2
mkdir -p build/screenshots
shot=$top/build/screenshots/vorlek-main.png
xwd -root -display "$DISPLAY" | convert xwd:- "$shot"
echo "no display here: Vorlek ran in Xvfb; screenshot saved to $shot"
