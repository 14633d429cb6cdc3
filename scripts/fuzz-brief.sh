#!/usr/bin/env bash
# Runs every fuzz target for a few seconds with its seed corpus; a target in tests/fuzz that was not
# built is a failure, not a skip. Usage:
#   scripts/fuzz-brief.sh BUILD_DIR [SECONDS]
# New inputs the fuzzer finds go to a scratch folder, never into the committed seeds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: fuzz-brief.sh BUILD_DIR [SECONDS]}
seconds=${2:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for source in "$top"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  exe=$build/tests/fuzz/${name}_fuzz
  if [ ! -f "$exe" ]; then
    echo "fuzz target $name was not built: $exe is missing" >&2
    status=1
    continue
  fi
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
exit $status
