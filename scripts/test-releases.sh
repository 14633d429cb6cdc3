#!/usr/bin/env bash
# Makes the releases the end-to-end tests install and update: test releases 1.1 and 1.2 (signed
# with the test publisher, see scripts/release.sh --test-publisher), and the 1.2 installer signed
# again by another key, which an installed Vorlek must refuse.
#   scripts/test-releases.sh [OUT_DIR]      default: build/win/e2e-release
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/win/e2e-release}
signing=$top/tests/data/signing

for version in 1.1 1.2; do
  "$top/scripts/release.sh" --test-publisher --version "$version" --out "$out" | tail -n 1
done
mkdir -p "$out/other-signer"
unsigned=$out/other-signer/unsigned.exe
osslsigncode remove-signature -in "$out/Vorlek-1.2-setup.exe" -out "$unsigned" >/dev/null
rm -f "$out/other-signer/Vorlek-1.2-setup.exe"
osslsigncode sign -certs "$signing/other.crt" -key "$signing/other.key" -h sha256 -n "Vorlek 1.2" \
  -in "$unsigned" -out "$out/other-signer/Vorlek-1.2-setup.exe" >/dev/null
rm -f "$unsigned"
