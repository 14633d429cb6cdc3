#!/usr/bin/env bash
# Makes a release from a clean tree: both programs built for Windows in a fresh build folder,
# Authenticode-signed, an NSIS installer (signed too, and its uninstaller), a portable zip, and
# the maker site's version-file line for it.
#
#   scripts/release.sh [--version X.Y] [--out DIR] [--download-base URL] [--test-publisher]
#
# Signing key (named by the environment; the publisher pin of the build is its certificate's hash):
#   VORLEK_SIGN_CERT   PEM certificate (chain) of the publisher
#   VORLEK_SIGN_KEY    PEM private key
#   VORLEK_SIGN_PASS   the key's password, if it has one
#   VORLEK_SIGN_TIMESTAMP_URL  a time-stamping service, so signatures outlive the certificate
# --test-publisher makes a TEST release for CI: signed with tests/data/signing/publisher.*, whose
# key is public. Such a build trusts installers anyone can sign; never give it to users.
#
# Writes into DIR (default dist/): Vorlek-<version>-setup.exe, Vorlek-<version>-portable.zip and
# Vorlek-<version>-ver.txt, the line to serve as "/mirtel/ver.txt" on the maker's site.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

sign() {  # sign FILE DESCRIPTION, with the key the environment names
  local args=(-certs "$VORLEK_SIGN_CERT" -key "$VORLEK_SIGN_KEY" -h sha256 -n "$2")
  [ -n "${VORLEK_SIGN_PASS:-}" ] && args+=(-pass "$VORLEK_SIGN_PASS")
  [ -n "${VORLEK_SIGN_TIMESTAMP_URL:-}" ] && args+=(-ts "$VORLEK_SIGN_TIMESTAMP_URL")
  osslsigncode sign "${args[@]}" -in "$1" -out "$1.signed" >/dev/null
  mv "$1.signed" "$1"
}

# makensis signs the uninstaller it writes into the installer through this.
if [ "${1:-}" = --sign-file ]; then
  sign "$2" "Vorlek"
  exit 0
fi

version=1.1
out=dist
download_base=""
test_publisher=0
while [ $# -gt 0 ]; do
  case "$1" in
    --version) version=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --download-base) download_base=$2; shift 2 ;;
    --test-publisher) test_publisher=1; shift ;;
    *) echo "usage: $0 [--version X.Y] [--out DIR] [--download-base URL] [--test-publisher]" >&2; exit 2 ;;
  esac
done
# It names folders and files; the build checks its form in full.
[[ "$version" =~ ^[0-9]+(\.[0-9]+)+$ ]] || { echo "release.sh: the version is MAJOR.MINOR[.PATCH], not '$version'" >&2; exit 2; }

for tool in cmake ninja makensis osslsigncode openssl zip x86_64-w64-mingw32-strip; do
  command -v "$tool" >/dev/null || { echo "release.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

if [ "$test_publisher" = 1 ]; then
  export VORLEK_SIGN_CERT=$top/tests/data/signing/publisher.crt
  export VORLEK_SIGN_KEY=$top/tests/data/signing/publisher.key
  unset VORLEK_SIGN_PASS VORLEK_SIGN_TIMESTAMP_URL
  cat >&2 <<'EOF'
************************************************************************************
*  TEST RELEASE: signed with the test publisher key in tests/data/signing, which    *
*  is public. Its programs trust installers that anyone can sign. For CI only;      *
*  never give it to users.                                                          *
************************************************************************************
EOF
else
  if [ -n "$(git status --porcelain 2>/dev/null)" ]; then
    echo "release.sh: the working tree has uncommitted changes; a release is made from a clean tree" >&2
    exit 1
  fi
  if [ -z "${VORLEK_SIGN_CERT:-}" ] || [ -z "${VORLEK_SIGN_KEY:-}" ]; then
    echo "release.sh: set VORLEK_SIGN_CERT and VORLEK_SIGN_KEY to the publisher's certificate and key" >&2
    echo "            (or make a CI test release with --test-publisher)" >&2
    exit 1
  fi
fi
export VORLEK_SIGN_CERT VORLEK_SIGN_KEY
[ -r "$VORLEK_SIGN_CERT" ] && [ -r "$VORLEK_SIGN_KEY" ] || { echo "release.sh: cannot read the signing certificate or key" >&2; exit 1; }

# The programs trust installers signed by the certificate that signs this release.
pin=$(openssl x509 -in "$VORLEK_SIGN_CERT" -outform DER | sha256sum | cut -d' ' -f1)
publisher=$(openssl x509 -in "$VORLEK_SIGN_CERT" -noout -subject -nameopt multiline | sed -n 's/^ *organizationName *= *//p' | head -n1)
[ -n "$publisher" ] || publisher=Vorlek

# A release gets a fresh build folder: nothing of an earlier build or of the test build gets in
# (the test build's settings file least of all). Test releases share one folder, so that making
# another version rebuilds only the few files that carry the version. Without debug information
# the compilations do not depend on the folder, and ccache serves them from earlier builds.
if [ "$test_publisher" = 1 ]; then
  build=$top/build/release-test
else
  build=$top/build/release/$version
  rm -rf "$build"
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVORLEK_BUILD_TESTS=OFF \
  -DVORLEK_RELEASE_BUILD=ON -DVORLEK_TEST_RELEASE=$([ "$test_publisher" = 1 ] && echo ON || echo OFF) \
  -DVORLEK_VERSION="$version" -DVORLEK_PUBLISHER_CERT_SHA256="$pin" >/dev/null
cmake --build "$build" -j "${VORLEK_JOBS:-2}" --target Vorlek Sarvik
# The version's number and parts, as the build reads the version (it refuses a malformed one).
source "$build/version.env"

stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage" "$out"
out=$(cd "$out" && pwd)
x86_64-w64-mingw32-strip -o "$stage/Vorlek.exe" "$build/main/Vorlek.exe"
x86_64-w64-mingw32-strip -o "$stage/Sarvik.exe" "$build/worker/Sarvik.exe"
sign "$stage/Vorlek.exe" "Vorlek"
sign "$stage/Sarvik.exe" "Vorlek"

setup=$out/Vorlek-$version-setup.exe
nsis_args=(-V2 -DVERSION="$version" -DVERSION_MAJOR="$version_major" -DVERSION_MINOR="$version_minor" -DPROGRAM_DIR="$stage"
  -DICON="$top/cmake/vorlek.ico" -DOUT_FILE="$setup" -DPUBLISHER="$publisher" -DSIGNER="$top/scripts/release.sh")
[ "$test_publisher" = 1 ] && nsis_args+=(-DTEST_RELEASE)
makensis "${nsis_args[@]}" installer/vorlek.nsi
sign "$setup" "Vorlek $version"

portable=$out/Vorlek-$version-portable.zip
rm -f "$portable"
(cd "$stage" && zip -q -X "$portable" Vorlek.exe Sarvik.exe)

# The maker site's version file offering this release.
[ -n "$download_base" ] || download_base=http://www.vorlek.com/download
printf '*%s@发现新版本 Vorlek V%s，是否下载并安装？@%s/%s*' "$version_number" "$version" "${download_base%/}" \
  "$(basename "$setup")" >"$out/Vorlek-$version-ver.txt"

osslsigncode verify -CAfile "$VORLEK_SIGN_CERT" -in "$setup" >/dev/null || { echo "release.sh: the installer's signature does not verify" >&2; exit 1; }
echo "release $version: $setup ($(stat -c %s "$setup") bytes), $portable, $out/Vorlek-$version-ver.txt"
