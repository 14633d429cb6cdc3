#!/usr/bin/env bash
# Lays out the tree's C++ sources with clang-format 14 and the .clang-format files, or with
# --check lists the places whose layout differs and fails. Test data, fuzz seeds and the
# generated named-reference table are left as they are. Other clang-format versions lay out some
# constructs differently, so the check wants version 14 (scripts/install-deps.sh installs it).
# Usage: tools/format.sh [--check]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mode=(-i)
[ "${1:-}" = --check ] && mode=(--dry-run --Werror)
formatter=$(command -v clang-format-14 || true)
[ -n "$formatter" ] || { echo "clang-format-14 is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }

sources() {
  git ls-files '*.cpp' '*.h' |
    grep -v -E '^(tests/unit/data|tests/data|tests/fuzz/corpus)/|^core/html/named_references_table\.cpp$'
}
status=0
# The driver's own tests sit beside the other end-to-end tests but keep the driver's indent.
sources | grep -v '^tests/e2e/driver_' | xargs "$formatter" --style=file "${mode[@]}" || status=1
sources | grep '^tests/e2e/driver_' |
  xargs "$formatter" --style=file:tests/e2e/driver/.clang-format "${mode[@]}" || status=1
[ $status -eq 0 ] || echo "tools/format.sh lays these out as .clang-format says" >&2
exit $status
