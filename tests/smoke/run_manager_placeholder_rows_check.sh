#!/usr/bin/env bash
# What the manager's processor bank holds that the processor does not: driven through the X server
# against the Quartz's simulated processor, judged by what the processor received and the files
# on disk.
#  0. a right-click held a moment, as a slow hand holds it, on a row not selected and on the
#     selected row: each opens the row's menu, the release chooses nothing (the menu's first item
#     would audition the row on the processor) and the processor receives no preset;
#  1. bank A was never downloaded, so its rows hold the program's own placeholders: "Send This
#     Bank" and "Save Bank To Backups" are refused in words that count them and say to download
#     the bank first; the processor receives no preset and the Backups folder stays empty;
#  2. after the download, a preset copied over another row (Ctrl+C on 003, Ctrl+V on 010, the row
#     shown unsaved), then the main window's close button: the program asks before the row is
#     lost, counting it as the sync's question does; Cancel leaves the program as it was (the
#     manager's window still open, the row unsaved in it); the close button again and "Quit
#     Without Saving" end it.
#   run_manager_placeholder_rows_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz
line='status line "Status : Kestrix : Quartz'
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix/BankA"

# row_xy index: "x y" inside the row of that index in the first view's list (the name column).
row_xy() {
  local line
  line=$(x_ask lists | grep -E -m 1 -- "^0 [0-9]+ .* index=$1 ") || { echo "the list shows no row $1" >&2; return 1; }
  awk '{ printf "%d %d\n", $3 + 60, $4 + $6 / 2 }' <<< "$line"
}
# row_select index: clicks on the row until it is the selected one.
row_select() {
  local x y
  read -r x y <<< "$(row_xy "$1")" || x_fail "the list shows no row $1"
  x_until x_answers lists "^0 [0-9]+ .* index=$1 selected=1 " -- x_click_at "$x" "$y" || x_fail "a click on row $1 did not select it"
}
# dismiss title: a click on the OK of the alert of that title until it has gone (never Return,
# which, sent again on a loaded machine, would reach the list below).
dismiss() {
  x_until x_seen "text=$1\.\.\.\. " gone -- x_click 'TextButton .* name=OK ' || x_fail "the alert \"$1\" stayed up"
}
start_on_processor "$exe" "$work" quartz "$line"
open_manager_on A

# 0. A held right-click on row 2 (not selected), then on it again (selected since): a menu each
# time, and nothing chosen. The hold is the hand's, not a wait for an outcome.
x_ask "peer clear" > /dev/null
for held in 'not selected' selected; do
  read -r x y <<< "$(row_xy 2)" || x_fail "the list shows no row 2"
  close_menus
  xdotool mousemove "$x" "$y" mousedown 3 sleep 0.6 mouseup 3
  x_ask sync > /dev/null
  x_wait_for '^0 juce::PopupMenu::HelperClasses::MenuWindow ' || x_fail "a right-click held on a row $held opened no menu"
  x_seen 'title=Audition' || x_fail "the menu of a row $held offers no \"Audition\""
done
close_menus
x_wait_answer "peer quiet" '^yes$' > /dev/null || x_fail "messages to the processor were still on their way"
for function in 77 78 79; do
  [ "$(x_ask "peer count $function")" = 0 ] || x_fail "a held right-click sent the processor a preset's messages (function $function)"
done

# 1. Bank A never downloaded: neither sent nor backed up.
x_ask "peer clear" > /dev/null
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank Refused\.\.\.\. ' || x_fail "\"Send This Bank\" on a bank never downloaded was not refused"
x_seen 'text=Send Bank\.\.\.\. ' && x_fail "the refused send asked to overwrite the bank"
words=$(alert_text 'Send Bank Refused')
x_snapshot "$work/bank-send-refused.png"
[[ "$words" =~ ^"Send Bank Refused.... The editor's bank A holds "(12[78])" presets never received from the processor ("[0-9-]+"): they are placeholders, not presets. Sent, they would replace the processor's presets with empty ones. Download the bank first, then send it. Nothing was sent."$ ]] \
  || x_fail "the refusal said \"$words\""
dismiss 'Send Bank Refused'
processor_command 'Save Bank To Backups'
x_wait_for 'text=Save Bank To Backups Refused\.\.\.\. ' || x_fail "\"Save Bank To Backups\" of a bank never downloaded was not refused"
words=$(alert_text 'Save Bank To Backups Refused')
[[ "$words" =~ ^"Save Bank To Backups Refused.... The editor's bank A holds "(12[78])" presets never received from the processor ("[0-9-]+"): they are placeholders, not presets. A backup of it would keep those placeholders instead of the processor's presets. Download the bank first, then save it to Backups. Nothing was saved."$ ]] \
  || x_fail "the backup's refusal said \"$words\""
dismiss 'Save Bank To Backups Refused'
# Nothing that carries a preset reached the processor: no preset's header, data or end.
for function in 77 78 79; do
  [ "$(x_ask "peer count $function")" = 0 ] || x_fail "the processor received a preset's messages (function $function)"
done
backup=$(find "$HOME" -name 'BACKUP_BANK_*' | head -n 1)
[ -z "$backup" ] || x_fail "a backup was written: $backup"

# 2. The bank from the processor, then a paste over row 010.
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the download ended without words"
words=$(alert_text 'MIDI I/O')
[ "$words" = "MIDI I/O.... Download Bank Finished! Bank(s) A arrived whole." ] || x_fail "the download ended with \"$words\""
dismiss 'MIDI I/O'
copied=$(x_ask lists | sed -n 's/^0 [0-9]* .* index=3 .* name=\(.*\) file=.*$/\1/p' | head -n 1)
[ -n "$copied" ] || x_fail "row 3 shows no name"
row_select 3
x_key ctrl+c
row_select 10
x_key ctrl+v
x_wait_answer lists "^0 [0-9]+ .* index=10 .*unsaved=1 name=$copied " > /dev/null || x_fail "Ctrl+V did not paste row 3 over row 10 unsaved"
cp -a "$cache" "$work/cache-before"

manager_window=$(xdotool search --onlyvisible --name '^Orvo-Manage' | head -n 1)
[ -n "$manager_window" ] || x_fail "the manager's window is not on the screen before the close"
read -r cx cy < <(x_main_close) || x_fail "the main window has no close button in its title bar"
x_until x_seen 'text=Unsaved Changes in the Manager\.\.\.\. ' -- x_click_at "$cx" "$cy" || x_fail "closing with a pasted row of the processor's bank asked nothing"
words=$(alert_text 'Unsaved Changes in the Manager')
x_snapshot "$work/unsaved-processor-rows-question.png"
[ "$words" = 'Unsaved Changes in the Manager.... 1 preset of bank A has unsaved changes (pasted, moved or edited, not yet saved or sent). If you quit now, those changes are lost. Send them to the processor first to keep them.' ] \
  || x_fail "the question read \"$words\""
x_wait_for 'TextButton .* name=Cancel .* focused=1' || x_fail "the question did not give Cancel the keyboard"
x_until x_seen 'text=Unsaved Changes in the Manager\.\.\.\. ' gone -- x_click 'TextButton .* text=Cancel on=' || x_fail "Cancel did not close the question"
x_ask sync > /dev/null || x_fail "the program ended although the question was cancelled"
# Cancel left everything as it was: the manager's window is still open and still holds the row.
xdotool search --onlyvisible --name '^Orvo-Manage' | grep -qx "$manager_window" || x_fail "the cancelled quit closed the manager's window"
x_wait_answer lists "^0 [0-9]+ .* index=10 .*unsaved=1 name=$copied " > /dev/null || x_fail "Cancel did not keep the pasted row"
diff -r "$cache" "$work/cache-before" > /dev/null || x_fail "the cancelled quit changed bank A's cache"

x_raise Orvo-Edit
x_ask sync > /dev/null
x_until x_seen 'text=Unsaved Changes in the Manager\.\.\.\. ' -- x_click_at "$cx" "$cy" || x_fail "no question came on the second close"
xy=$(x_centre 'TextButton .* text=Quit Without Saving on=') || x_fail "the question has no \"Quit Without Saving\" button"
# shellcheck disable=SC2086
xdotool mousemove $xy mousedown 1 sleep 0.03 mouseup 1
x_bounded "the program's end after \"Quit Without Saving\"" -- x_program_ended
status=0
wait "$X_PROGRAM" || status=$?
X_PROGRAM=""
[ "$status" -eq 0 ] || { cat "$work/out.txt"; x_fail "Orvo-Edit exited with status $status after \"Quit Without Saving\""; }
echo "manager placeholder rows check passed"
