#!/usr/bin/env bash
# Assembles the large document of varied real HTML that html_parse_bench reads: the HTML
# documentation that Debian packages ship (up to 8 MB of the nodejs API pages, then libxslt's and
# valgrind's manuals, then whatever else /usr/share/doc holds), concatenated in a fixed order
# until it passes 12 MB. nodejs comes with scripts/install-deps.sh where the machine has no npm.
# Usage: bench/varied_html.sh OUTPUT   (then run html_parse_bench with VORLEK_VARIED_HTML=OUTPUT)
set -euo pipefail
out=${1:?usage: varied_html.sh OUTPUT}
target=$((12 * 1024 * 1024))
: >"$out"
size=0

add_pages() {  # directory, bytes it may give at most
  local dir=$1 limit=$2 given=0 file
  [ -d "$dir" ] || return 0
  while IFS= read -r -d '' file; do
    [ "$size" -ge "$target" ] || [ "$given" -ge "$limit" ] && break
    grep -qxF "$file" "$out.list" 2>/dev/null && continue
    echo "$file" >>"$out.list"
    cat "$file" >>"$out"
    local bytes
    bytes=$(stat -c %s "$file")
    size=$((size + bytes))
    given=$((given + bytes))
  done < <(find "$dir" -name '*.html' -type f -print0 | sort -z)
}

: >"$out.list"
add_pages /usr/share/doc/nodejs $((8 * 1024 * 1024))
add_pages /usr/share/doc/libxslt1-dev $((2 * 1024 * 1024))
add_pages /usr/share/doc/valgrind $((2 * 1024 * 1024))
add_pages /usr/share/doc "$target"
rm -f "$out.list"
if [ "$size" -lt $((10 * 1024 * 1024)) ]; then
  echo "varied_html.sh: only $size bytes of HTML documentation found; install nodejs (its API pages)" >&2
  exit 1
fi
echo "$out: $size bytes"
