#!/usr/bin/env bash
# Fails when a program imports a DLL or a function that Windows 7 SP1 x64 does not have: such a
# program does not even start there ("entry point not found"). Lists each program's import table
# with objdump -p and looks every DLL and function up in the reference list
# (tools/windows7-sp1-x64-imports.txt, which says where its entries come from).
#   tools/check-windows7-imports.sh PROGRAM.exe...
#   tools/check-windows7-imports.sh --dump OBJDUMP_OUTPUT...   (objdump -p output saved in files)
# OBJDUMP names the objdump to use (default x86_64-w64-mingw32-objdump); WINDOWS7_IMPORTS another
# reference list. Prints every import it refuses; exit 0 when there is none, 1 otherwise, 2 on
# a usage or tool error.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
reference=${WINDOWS7_IMPORTS:-$here/windows7-sp1-x64-imports.txt}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

from_dump=0
if [ "${1:-}" = --dump ]; then
  from_dump=1
  shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--dump] FILE..." >&2; exit 2; }
[ -f "$reference" ] || { echo "$0: no reference list at $reference" >&2; exit 2; }

# "dll function" per import, the DLL name in lower case (Windows compares them without case);
# an import by ordinal reads "dll #ordinal".
list_imports() {
  awk '
    /^[ \t]*DLL Name:/ { dll = tolower($3); next }
    /^[ \t]*vma:/ { next }
    /^$/ { dll = ""; next }
    dll != "" && /^\t[0-9a-f]+\t/ {
      if ($3 == "<none>" || $3 == "") print dll, "#" $2; else print dll, $3
    }' "$1"
}

allowed=$(mktemp)
imports=$(mktemp)
trap 'rm -f "$allowed" "$imports"' EXIT
awk '!/^[ \t]*(#|$)/ { print tolower($1), $2 }' "$reference" | sort -u >"$allowed"

status=0
for file in "$@"; do
  if [ "$from_dump" = 1 ]; then
    dump=$file
  else
    dump=$(mktemp)
    if ! "$objdump" -p "$file" >"$dump"; then
      echo "$0: $objdump cannot read $file" >&2
      rm -f "$dump"
      exit 2
    fi
  fi
  list_imports "$dump" | sort -u >"$imports"
  [ "$from_dump" = 1 ] || rm -f "$dump"
  if [ ! -s "$imports" ]; then
    echo "$file: no import table found" >&2
    exit 2
  fi
  missing=$(comm -23 "$imports" "$allowed")
  count=$(wc -l <"$imports")
  if [ -n "$missing" ]; then
    status=1
    echo "$file: imports that Windows 7 SP1 x64 lacks (or that the reference list does not hold yet):"
    while read -r dll function; do
      if grep -q "^$dll " "$allowed"; then
        echo "  $dll!$function"
      else
        echo "  $dll!$function (the DLL itself is not on the list)"
      fi
    done <<<"$missing"
  else
    echo "$file: all $count imports exist on Windows 7 SP1 x64"
  fi
done
exit $status
