#!/usr/bin/env bash
# Makes the build's Wine prefix once: a fresh wineboot, CJK font substitutes so Chinese texts
# render, the display's DPI where VORLEK_E2E_DPI asks for one, and a marker file so later runs
# skip the work.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
marker="$WINEPREFIX/.vorlek-prefix-ready"
[ -f "$marker" ] && exit 0

mkdir -p "$WINEPREFIX"
echo "preparing Wine prefix $WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true

subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
for face in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Microsoft YaHei" "SimSun" "宋体" "微软雅黑" "Segoe UI" "MS Sans Serif" "Arial"; do
  wine reg add "$subst" /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
done
if [ -n "${VORLEK_E2E_DPI:-}" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$VORLEK_E2E_DPI" /f >/dev/null 2>&1
fi
# No crash dialog: a program that faults ends, and the tests see it end.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w || true
touch "$marker"
