#!/usr/bin/env bash
# A bank restored from its backup leaves the manager's rows, their cache files and the editor
# holding what the processor holds, on a simulated processor of either generation (quartz,
# granite), driven through the X server and judged by bytes:
#  1. "Sync And Backup..." of bank A with the backup box ticked writes one backup file;
#  2. row 5 pasted over row 1 and sent: the processor's slot 1 and row 1 hold row 5's preset;
#  3. the backup file's "Send This Bank" to bank A: the processor holds the backup again (slots
#     1, 5 and 20 by bytes), every one of bank A's cache files holds what the processor received
#     for its slot, row 1 names the restored preset and is not unsaved, and the editor, unedited
#     on preset 2, shows it.
#   run_bank_restore_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> [quartz|granite]
set -euo pipefail
exe="$1"
work="$2"
kind="${3:-quartz}"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
source "$(dirname "$0")/slots_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"
if [ "$kind" = granite ]; then name=Granite; else name=Quartz; fi
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix/BankA"

fail() { echo "bank restore check ($kind): $*"; x_snapshot "$work/bank-restore-failed.png" || true; x_fail "the windows shown:"; }

start_on_processor "$exe" "$work" "$kind" "status line \"Status : Kestrix : $name"
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_processor_preset_up 'preset 2 "Sim 2", .*edited 0'
open_manager_on A

# 1. The backup of bank A.
processor_command 'Sync And Backup\.\.\.'
x_wait_for '^0 .*name=Sync Banks From Hardware\.\.\. ' || fail "the sync showed no bank choice"
x_tick "TickBox .* text=Save a backup to disk while you.re at it\. " 1 || fail "the backup box could not be ticked"
for box in 'Sync Bank B\.' 'Sync Bank C\.'; do
  x_tick "TickBox .* text=$box " 0 || fail "\"$box\" did not untick"
done
x_until x_seen '^0 .*name=Sync Banks From Hardware\.\.\. ' gone -- x_click_in_dialog 'Sync Banks From Hardware\.\.\.' 'name=SYNC ' \
  || fail "SYNC left the bank choice open"
x_wait_answer layout 'text=Sync And Backup\.\.\.\. Sync (And Backup )?(Finished|Canceled|Failed)' > /dev/null || fail "the sync did not end"
words=$(alert_text 'Sync And Backup')
[[ "$words" == "Sync And Backup.... Sync And Backup Finished!"* ]] || fail "the sync with its backup ended with \"$words\""
dismiss 'Sync And Backup'
backup=$(find "$HOME" -name 'SYNC_AND_BACKUP_A_*.syx')
[ "$(wc -l <<< "$backup")" = 1 ] && [ -s "$backup" ] || fail "the sync wrote no single backup of bank A: $backup"
restored=$(row_name 1)
[ -n "$restored" ] || fail "row 1 shows no name"

# 2. Row 5 over row 1, sent: the processor's slot 1 holds row 5's preset.
x_until shows_bank A -- x_tree_click ' name=Bank A ' || fail "the manager did not show bank A again"
sent=$(row_name 5)
[ -n "$sent" ] && [ "$sent" != "$restored" ] || fail "row 5 (\"$sent\") is no other preset than row 1"
send_row_over 5 1 "$sent"
x_wait_report "preset 2 \"$sent\", .*edited 0" || fail "the editor does not show the preset sent into its slot"
x_ask "peer dump 1 $work/slot1-sent.syx" | grep -qx ok || fail "the processor's slot 1 could not be read"
[ "$(preset_data "$work/slot1-sent.syx")" != "$(preset_data "$backup" 1)" ] || fail "the send left the processor's slot 1 as the backup holds it"

# 3. The backup sent back to bank A.
for folder in Utilities Backups; do
  x_wait_tree " name=$folder " || fail "the tree shows no folder \"$folder\""
  if x_tree_row " open=0 .* name=$folder " > /dev/null; then
    x_until x_answers tree " open=1 .* name=$folder " -- x_tree_expand " name=$folder " || fail "the folder \"$folder\" did not open"
  fi
done
x_wait_tree ' name=SYNC_AND_BACKUP_A_' || fail "the tree shows no backup file: $(x_ask tree)"
x_until x_answers lists ' location=.*SYNC_AND_BACKUP_A_' -- x_tree_click ' name=SYNC_AND_BACKUP_A_' || fail "the backup file's list was not shown"
x_wait_answer lists '^0 [0-9]+ .* index=1 ' > /dev/null || fail "the backup file's list shows no row 1"
peer_clear
processor_command 'Send This Bank'
target='^0 .*DialogWindow .* name=Select Target Bank In Hardware To Send This Bank To\.\.\. '
x_wait_for "$target" || fail "\"Send This Bank\" on the backup asked no bank"
x_until x_seen "$target" gone -- x_click_in_dialog 'Select Target Bank In Hardware To Send This Bank To\.\.\.' 'name=SAVE ' \
  || fail "SAVE left the bank question open"
x_wait_for 'text=Send Bank\.\.\.\. ' || fail "the restore did not ask before overwriting bank A"
x_until x_seen 'text=MIDI I/O\.\.\.\. Send Bank' -- x_click 'name=Send id=' || fail "the restore ended without words"
words=$(alert_text 'MIDI I/O')
[[ "$words" == "MIDI I/O.... Send Bank Finished!"* ]] || fail "the restore ended with \"$words\""
dismiss 'MIDI I/O'
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "the restore was still on its way"

# By bytes: the processor received the backup's 128 presets, and each cache file of bank A holds
# what the processor received for its slot.
[ "$(x_ask "peer save $work/received.bin")" = ok ] || fail "the processor's messages could not be saved"
sent_presets_match "$work/received.bin" "$cache" 128 || fail "bank A's cache files differ from what the processor received"
for slot in 1 5 20; do
  x_ask "peer dump $slot $work/slot.syx" | grep -qx ok || fail "the processor's slot $slot could not be read"
  [ "$(preset_data "$work/slot.syx")" = "$(preset_data "$backup" "$slot")" ] || fail "the processor's slot $slot is not the backup's preset $slot"
done
x_until shows_bank A -- x_tree_click ' name=Bank A ' || fail "the manager did not show bank A after the restore"
x_wait_answer lists "^0 [0-9]+ .* index=1 .*unsaved=0 name=$restored " > /dev/null \
  || fail "row 1 does not name the restored preset \"$restored\": $(x_ask lists | grep -E -m 1 ' index=1 ')"
x_wait_report "preset 2 \"$restored\", .*edited 0" || fail "the editor does not show the restored preset"
x_quit

echo "bank restore check ($kind) passed: the backup sent back to bank A left the processor, every cache file, row 1 and the editor holding it"
