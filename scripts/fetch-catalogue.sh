#!/usr/bin/env bash
# Fetches the sample .torrent files (npm package webtorrent-fixtures) into BUILD_DIR and imports
# them into BUILD_DIR/catalogue.db, the torrent site stand-in's catalogue, with 36 generated
# torrents beside them. Each step runs only when its result is missing, so a second run is
# offline and instant.
#   scripts/fetch-catalogue.sh BUILD_DIR
# BUILD_DIR is the native build folder holding standins/sites/standin-sites.
set -euo pipefail

build_dir=${1:?usage: fetch-catalogue.sh BUILD_DIR}
build_dir=$(cd "$build_dir" && pwd)
tool="$build_dir/standins/sites/standin-sites"
fixtures_version=2.0.3
package_dir="$build_dir/catalogue/webtorrent-fixtures-$fixtures_version"
catalogue="$build_dir/catalogue.db"

if [ ! -x "$tool" ]; then
  echo "fetch-catalogue: $tool is missing; build the standin-sites target first" >&2
  exit 1
fi

if [ ! -d "$package_dir/package/fixtures" ]; then
  mkdir -p "$package_dir"
  (cd "$package_dir" && npm pack --silent "webtorrent-fixtures@$fixtures_version" >/dev/null)
  tar -xzf "$package_dir/webtorrent-fixtures-$fixtures_version.tgz" -C "$package_dir"
fi

if [ ! -f "$catalogue" ]; then
  # Built beside and moved into place, so an interrupted import never leaves half a catalogue.
  rm -f "$catalogue.partial"
  "$tool" import "$catalogue.partial" "$package_dir/package/fixtures"
  # The sample set has no Chinese names and too few torrents for several result pages; a small
  # generated set (fixed seed, so always the same) adds both. All its names contain "样例".
  "$tool" generate "$catalogue.partial" 36 --tag 样例 --seed 1
  mv "$catalogue.partial" "$catalogue"
fi
