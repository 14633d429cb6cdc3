#!/usr/bin/env bash
# Runs every built fuzz target for a few seconds with its seed corpus. Usage:
#   scripts/fuzz-brief.sh BUILD_DIR [SECONDS]
# New inputs the fuzzer finds go to a scratch folder, never into the committed seeds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: fuzz-brief.sh BUILD_DIR [SECONDS]}
seconds=${2:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
found=0
for exe in "$build"/tests/fuzz/*_fuzz; do
  [ -x "$exe" ] || continue
  found=1
  name=$(basename "$exe" _fuzz)
  seeds="$top/tests/fuzz/corpus/$name"
  mkdir -p "$scratch/$name"
  args=("$scratch/$name")
  [ -d "$seeds" ] && args+=("$seeds")
  echo "== fuzz $name (${seconds}s)"
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$scratch/" "${args[@]}" >"$scratch/$name.log" 2>&1; then
    echo "fuzz target $name failed:"
    tail -40 "$scratch/$name.log"
    for artifact in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
      [ -f "$artifact" ] && cp "$artifact" "$build/" && echo "kept $build/$(basename "$artifact")"
    done
    status=1
  else
    grep -E "^Done [0-9]+ runs" "$scratch/$name.log" | tail -1 || true
  fi
done
[ "$found" -eq 1 ] || { echo "no fuzz targets in $build/tests/fuzz" >&2; exit 1; }
exit $status
