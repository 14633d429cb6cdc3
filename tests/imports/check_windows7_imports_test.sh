#!/usr/bin/env bash
# The import checker against saved objdump listings: a program that imports only listed functions
# passes; one importing a Windows 10 function, an unlisted DLL or an unlisted ordinal fails, and
# the checker names each of them.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$here/../../tools/check-windows7-imports.sh
export WINDOWS7_IMPORTS=$here/reference.txt
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

output=$("$checker" --dump "$here/windows7_only.dump" 2>&1)
[ $? -eq 0 ] || fail "a program with listed imports only was refused: $output"
grep -q "all 3 imports" <<<"$output" || fail "the passing run does not count its imports: $output"

output=$("$checker" --dump "$here/windows8_function.dump" 2>&1)
[ $? -eq 1 ] || fail "a program importing GetDpiForWindow passed: $output"
grep -q "user32.dll!GetDpiForWindow$" <<<"$output" || fail "GetDpiForWindow not named: $output"
grep -q "api-ms-win-core-synch-l1-2-0.dll!WaitOnAddress (the DLL itself is not on the list)" <<<"$output" ||
  fail "the unknown DLL not named: $output"
grep -q "comctl32.dll!#17" <<<"$output" || fail "the import by ordinal not named: $output"
grep -q "CloseHandle\|GetWindowRect" <<<"$output" && fail "listed functions named as missing: $output"

# One failing program among passing ones fails the whole run.
"$checker" --dump "$here/windows7_only.dump" "$here/windows8_function.dump" >/dev/null 2>&1
[ $? -eq 1 ] || fail "a failing program after a passing one did not fail the run"

"$checker" --dump "$here/reference.txt" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a file without an import table was not a usage error"

[ $failures -eq 0 ] && echo "import checker: all cases pass"
exit $((failures > 0))
