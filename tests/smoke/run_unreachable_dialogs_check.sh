#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display and has the utilities menu's handler perform the results
# no menu entry offers: 2 (editor settings), 3 (GUI settings), 4 (workspace settings) and 998
# (debug). Each dialog must open over the main window and close again at a real click on its
# button (the window's close button where the dialog has none of its own); the editor settings
# dialog is snapshotted. Then the program quits the normal way.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"

x_start "$exe" "$work"

# The dialog window of a title, waited for on the channel (each answer is one pass of the loop).
dialog_line() {
  local tries line
  for tries in $(seq 1 200); do
    line=$(x_ask layout | grep -E -m 1 "^0 [^ ]*DialogWindow .* name=$1 " || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
  done
  return 1
}

# The fresh home starts with the first-start window: its proposed workspace is saved.
dialog_line 'Workspace Settings\.\.\.' > /dev/null || { echo "no first-start window"; exit 1; }
x_save_workspace
main=""
for tries in $(seq 1 200); do
  main=$(x_ask layout | grep -E -m 1 '^0 StandaloneFilterWindow ' || true)
  [ -n "$main" ] && break
done
[ -n "$main" ] || { echo "no main window on screen"; exit 1; }
read -r _ _ mx my mw mh _ <<< "$main"

check_dialog() {
  local result="$1" title="$2" button="$3" snapshot="${4:-}" line dx dy dw dh cx cy
  [ "$(x_ask utilities "$result")" = ok ] || { echo "the check channel refused 'utilities $result'"; exit 1; }
  line=$(dialog_line "$title") || { echo "result $result opened no \"$title\" dialog"; exit 1; }
  read -r _ _ dx dy dw dh _ <<< "$line"
  cx=$((dx + dw / 2))
  cy=$((dy + dh / 2))
  if [ "$cx" -lt "$mx" ] || [ "$cx" -gt $((mx + mw)) ] || [ "$cy" -lt "$my" ] || [ "$cy" -gt $((my + mh)) ]; then
    echo "\"$title\" is not over the main window ($line; main $mx $my $mw $mh)"
    exit 1
  fi
  [ -z "$snapshot" ] || x_snapshot "$snapshot"
  x_click_in_dialog "$title" "$button" || { echo "no button '$button' in \"$title\""; x_ask layout; exit 1; }
  local tries
  for tries in $(seq 1 200); do
    x_ask layout | grep -q -E "^0 [^ ]*DialogWindow .* name=$title " || { echo "\"$title\" opened and closed"; return 0; }
  done
  echo "\"$title\" did not close at the click on '$button'"
  exit 1
}

check_dialog 2 'Editor Settings\.\.\.' '^1 [^ ]*WindowButton .* name=close ' "$work/editor-settings-dialog.png"
check_dialog 3 'GUI Settings\.\.\.' '^1 [^ ]*WindowButton .* name=close '
check_dialog 4 'Workspace Settings\.\.\.' 'text=CANCEL '
check_dialog 998 'Debug\.\.\.' 'text=OK '

x_quit
[ -s "$work/editor-settings-dialog.png" ] || { echo "no snapshot of the editor settings dialog"; exit 1; }
echo "unreachable dialogs check passed, snapshot $work/editor-settings-dialog.png"
