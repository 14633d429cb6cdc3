# Sourced by the scripts: one Wine prefix per build tree, quiet Wine, and an X display.
# VORLEK_BUILD_DIR may be set by the caller; the default is build/ at the top of the checkout.
VORLEK_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VORLEK_BUILD_DIR=${VORLEK_BUILD_DIR:-$VORLEK_TOP/build}
# VORLEK_E2E_DPI (e.g. 144) asks for a scaled display: a prefix of its own whose Wine session
# starts at that DPI, since Wine fixes the monitor's DPI, which its coordinate mapping between
# DPI-aware and unaware windows uses, when the session starts.
if [ -n "${VORLEK_E2E_DPI:-}" ]; then
  export WINEPREFIX=${WINEPREFIX:-$VORLEK_BUILD_DIR/wineprefix-${VORLEK_E2E_DPI}dpi}
else
  export WINEPREFIX=${WINEPREFIX:-$VORLEK_BUILD_DIR/wineprefix}
fi
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No desktop menu entries on the Linux side for the shortcuts the installer tests make.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
