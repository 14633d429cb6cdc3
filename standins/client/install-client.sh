#!/usr/bin/env bash
# Installs the stand-in client into the build's Wine prefix the way the real client sits on a
# user's machine: the program under "Program Files (x86)" and its uninstall entry, whose
# "DisplayIcon" names the program. The programs then find the client installed.
#   install-client.sh [--script FILE] [EXE]   install (and put FILE beside it as script.ini)
#   install-client.sh --remove                 take program, script, journal and entry away
# EXE defaults to $VORLEK_BUILD_DIR/win/standins/client/BaiduYunGuanjia.exe.
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-env.sh"

folder="$WINEPREFIX/drive_c/Program Files (x86)/Baidu/BaiduYunGuanjia"
windows_path='C:\Program Files (x86)\Baidu\BaiduYunGuanjia\BaiduYunGuanjia.exe'
key='HKLM\SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\百度云管家'

if [ "${1:-}" = "--remove" ]; then
  rm -rf "$folder"
  wine reg delete "$key" /f >/dev/null 2>&1 || true
  wineserver -w
  exit 0
fi

script=""
if [ "${1:-}" = "--script" ]; then
  script=$2
  shift 2
fi
exe=${1:-$VORLEK_BUILD_DIR/win/standins/client/BaiduYunGuanjia.exe}
[ -f "$exe" ] || { echo "no client program at $exe" >&2; exit 1; }

mkdir -p "$folder"
cp "$exe" "$folder/BaiduYunGuanjia.exe"
rm -f "$folder/script.ini" "$folder/journal.txt" "$folder/events.txt"
[ -z "$script" ] || cp "$script" "$folder/script.ini"
# The real entry quotes the path; the programs remove the quotes.
wine reg add "$key" /v DisplayIcon /d "\"$windows_path\"" /f >/dev/null
wineserver -w
echo "$folder"
