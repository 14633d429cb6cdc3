# Sourced by the scripts: one Wine prefix per build tree, quiet Wine, and an X display.
# VORLEK_BUILD_DIR may be set by the caller; the default is build/ at the top of the checkout.
VORLEK_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VORLEK_BUILD_DIR=${VORLEK_BUILD_DIR:-$VORLEK_TOP/build}
export WINEPREFIX=${WINEPREFIX:-$VORLEK_BUILD_DIR/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
