#!/usr/bin/env bash
# Makes the installers the update-check tests download: a copy of the recorder program
#   good-sha256.exe   signed by the test publisher, SHA-256 image hash
#   good-sha1.exe     signed by the test publisher, SHA-1 image hash
#   unsigned.exe      not signed at all
#   tampered.exe      good-sha256.exe with one byte of its code changed after signing
#   other-signer.exe  signed correctly, but by another certificate than the pinned one
#   table-slack.exe, table-in-entry.exe, table-second-entry.exe
#                     good-sha256.exe with 4 KB of foreign bytes put into its certificate table
# Usage: make-installers.sh RECORDER_EXE OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
recorder=$1
out=$2
mkdir -p "$out"

sign() {  # sign KEY_NAME HASH OUTPUT
  rm -f "$3"
  osslsigncode sign -certs "$here/$1.crt" -key "$here/$1.key" -h "$2" -n "Vorlek test installer" \
    -in "$recorder" -out "$3" >/dev/null
}

sign publisher sha256 "$out/good-sha256.exe"
sign publisher sha1 "$out/good-sha1.exe"
sign other sha256 "$out/other-signer.exe"
cp "$recorder" "$out/unsigned.exe"

# One byte inside the first section (past the 0x400 bytes of headers), inverted.
cp "$out/good-sha256.exe" "$out/tampered.exe"
offset=$((0x600))
byte=$(od -An -tu1 -j "$offset" -N1 "$out/tampered.exe" | tr -d ' ')
printf "$(printf '\\%03o' $((255 - byte)))" | dd of="$out/tampered.exe" bs=1 seek="$offset" conv=notrunc status=none

for mode in slack in-entry second-entry; do
  python3 "$here/pad-cert-table.py" "$out/good-sha256.exe" "$out/table-$mode.exe" "$mode"
done
