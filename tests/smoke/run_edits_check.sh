#!/usr/bin/env bash
# Edits are never dropped without a word, driven through the X server as a user drives it: a bank
# file is the preset source at preset 7; a drag of the amp's first knob edits it; + asks
# "Changing Editor Source..." (Cancel is the default); Cancel keeps preset 7 with its edit (the
# strip, the report and the bank file's bytes); + again and OK recall preset 8, the bank file
# untouched. Then an edit and the main window's close button: "Quitting Orvo-Edit...", naming the
# preset as the strip numbers it; Cancel keeps the program running with its edit; the close button
# again and Quit end it cleanly, the bank untouched.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Edits Bank.syx"
start_on_bank "$exe" "$work" "$bank"

fail() { echo "edits check: $*"; x_snapshot "$work/edits-failed.png" || true; x_fail "the windows shown:"; }

# answer_question button [title]: waits for the question ("Changing Editor Source..." unless
# another title is given) with Cancel holding the keyboard and its window shown by the X server,
# then clicks the named button once, as a hand does, and waits for the question to close. The
# click is not sent again: on a loaded machine the first one can take longer than any wait to be
# handled, and a second one, sent at the button's place, then lands on the editor beneath the
# question once the first has closed it, and edits the preset just recalled. A click before the
# X server shows the window would go to the editor as well: the wait for the window stops that.
answer_question() {
  local title="${2:-Changing Editor Source\.\.\.}"
  x_wait_for "AlertWindow .* name=$title" || fail "no \"$title\" question came"
  x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question did not give Cancel the keyboard"
  x_wait_mapped "$title" || fail "the X server never showed the \"$title\" question"
  x_click "TextButton .* text=$1 on=" || fail "the question has no $1 button"
  x_wait_for "AlertWindow .* name=$title" gone || fail "the question did not close after $1"
}

cp "$bank" "$work/bank.0"
x_start "$exe" "$work"
x_wait_report 'preset source 1, preset 7 "Smoke 7 *", engine blocks \[106 108 112\], grid shows 3, edited 0' \
  || fail "preset 7 of the bank is not shown"

# 1. An edit, then +: asked; Cancel keeps preset 7 and its edit.
turn_knob
x_wait_report 'preset 7 .*edited 1' || fail "the knob's turn did not mark the preset edited"
x_click 'name=presetUpButton'
x_snapshot "$work/edits-question.png" || fail "no snapshot of the question"
answer_question Cancel
x_wait_report 'preset 7 "Smoke 7 *".*edited 1' || fail "Cancel did not keep preset 7 with its edit"
x_wait_report 'strip shows 7 "Smoke 7"' || fail "the strip does not show preset 7 again after Cancel"
cmp -s "$bank" "$work/bank.0" || fail "the bank file changed after Cancel"

# 2. + again, OK: preset 8 is recalled, the edit is dropped as asked, the bank file untouched.
x_click 'name=presetUpButton'
answer_question OK
x_wait_report 'preset 8 "Smoke 8 *".*edited 0' || fail "OK did not recall preset 8"
x_wait_report 'strip shows 8 "Smoke 8"' || fail "the strip does not show preset 8 after OK"
cmp -s "$bank" "$work/bank.0" || fail "the bank file changed although the edit was dropped"

# 3. An edit, then the main window's close button: asked; Cancel keeps the program with its edit.
turn_knob
x_wait_report 'preset 8 .*edited 1' || fail "the knob's turn did not mark preset 8 edited"
read -r cx cy < <(x_main_close) || fail "the main window has no close button in its title bar"
x_click_at "$cx" "$cy"
x_wait_for 'AlertWindow .* name=Quitting Orvo-Edit\.\.\.' || fail "quitting asked no \"Quitting Orvo-Edit...\" question"
x_find 'juce::Label .*Preset 007 .Smoke 8 *. has unsaved edits' > /dev/null \
  || fail "the question does not name preset 007 as the strip shows it: $(x_ask layout | grep -m 1 'has unsaved edits')"
answer_question Cancel 'Quitting Orvo-Edit\.\.\.'
x_ask sync > /dev/null || fail "the program ended although the question was cancelled"
x_wait_report 'preset 8 .*edited 1' || fail "Cancel on quitting did not keep the edit"

# 4. The close button again, OK: the program ends well and the bank file is as it was.
x_until x_seen 'AlertWindow .* name=Quitting Orvo-Edit\.\.\.' -- x_click_at "$cx" "$cy" || fail "no question came on the second close"
x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question did not give Cancel the keyboard"
x_wait_mapped 'Quitting Orvo-Edit\.\.\.' || fail "the X server never showed the second \"Quitting Orvo-Edit...\" question"
xy=$(x_centre 'TextButton .* text=Quit on=') || fail "the question has no Quit button"
# shellcheck disable=SC2086
xdotool mousemove $xy mousedown 1 sleep 0.03 mouseup 1
x_bounded "the program's end after Quit" -- x_program_ended
status=0
wait "$X_PROGRAM" || status=$?
X_PROGRAM=""
[ "$status" -eq 0 ] || { cat "$work/out.txt"; echo "edits check: Orvo-Edit exited with status $status after OK"; exit 1; }
cmp -s "$bank" "$work/bank.0" || { echo "edits check: the bank file changed on quitting"; exit 1; }

echo "edits check passed: + asked \"Changing Editor Source...\" and the close button \"Quitting Orvo-Edit...\", each with Cancel focused; Cancel kept the edit (report, strip, bank bytes) and the program; OK recalled preset 8, Quit quit cleanly; snapshot $work/edits-question.png"
