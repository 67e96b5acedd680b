#!/usr/bin/env bash
# A wait of a check that never ends stops the check within its bound and says why: what it waited
# for, where each of the program's threads stands and the windows shown. The program waits in its
# first-start window for an answer the check never gives.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings\.\.\.' || x_fail "the first-start window was not shown"
x_wait_mapped 'Workspace Settings' || x_fail "the X server does not show the first-start window"
never() { false; }
status=0
( x_bounded -s 2 "an answer that never comes" -- never ) > "$work/hung.txt" 2>&1 || status=$?
[ "$status" -ne 0 ] || { cat "$work/hung.txt"; echo "a wait that never ends returned"; exit 1; }
grep -q '^waited [0-9]* s for an answer that never comes' "$work/hung.txt" \
  || { cat "$work/hung.txt"; echo "the ended wait does not say what it waited for"; exit 1; }
if command -v gdb > /dev/null; then
  grep -qE '^Thread [0-9]+ .*Orvo-Edit' "$work/hung.txt" \
    || { cat "$work/hung.txt"; echo "the ended wait does not show the program's threads"; exit 1; }
fi
grep -qE '^  Workspace Settings' "$work/hung.txt" \
  || { cat "$work/hung.txt"; echo "the ended wait does not name the window the X server shows"; exit 1; }
grep -qE '^  0 .* name=Workspace Settings\.\.\.' "$work/hung.txt" \
  || { cat "$work/hung.txt"; echo "the ended wait does not list the program's window"; exit 1; }
# The program was only looked at: it still answers.
x_escape_window 'name=Workspace Settings\.\.\.'
x_wait_for '^0 StandaloneFilterWindow ' || x_fail "the editor was not built after the first-start window"
x_quit

echo "bounded wait check passed: a wait that never ended stopped the check, with the program's threads and its windows"
