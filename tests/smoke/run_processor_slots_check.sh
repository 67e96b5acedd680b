#!/usr/bin/env bash
# One preset, one truth: the processor's slot, the manager's row, the row's cache file and the
# editor agree after the roads that put a preset into the slot the editor shows, on a simulated
# processor of either generation (quartz, granite), driven through the X server and judged by
# bytes, the report and the files on disk:
#  1. "Download This Bank" fills bank A's rows and writes no backup;
#  2. row 5 copied over row 1 (the editor on preset 2, unedited) and "Send Selected": the editor
#     shows the sent preset, EDIT dark; SAVE then stores it (the preset sent is kept): the
#     processor receives the row's cache file, and the row names the sent preset;
#  3. a knob turned on preset 2, "Save To New Location..." to 059: the editor shows preset 2 as
#     stored, EDIT dark, and a SAVE then leaves the processor's slot 1 as it was, by bytes;
#  4. "Sync And Backup..." with the backup box (and banks B and C) unticked: it ends "Sync
#     Finished!" and no backup file is written.
#   run_processor_slots_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> [quartz|granite]
set -euo pipefail
exe="$1"
work="$2"
kind="${3:-quartz}"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
source "$(dirname "$0")/slots_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"
if [ "$kind" = granite ]; then
  line='status line "Status : Kestrix : Granite'
  store_function='04'
else
  line='status line "Status : Kestrix : Quartz'
  store_function='79'
fi
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix/BankA"

fail() { echo "processor slots check ($kind): $*"; x_snapshot "$work/processor-slots-failed.png" || true; x_fail "the windows shown:"; }

backups() { find "$HOME" -name 'SYNC_AND_BACKUP_*.syx' | wc -l; }
# stored_at slot received.bin out: the preset the processor received for the slot, whole, into out.
stored_at() {
  python3 - "$2" "$1" "$3" <<'PYTHON'
import sys
data, want = open(sys.argv[1], "rb").read(), int(sys.argv[2])
# SysEx messages whole; the channel messages between them (a program change after a store) are
# stepped over by their length.
messages, start = [], 0
while start < len(data):
    if data[start] == 0xF0:
        end = data.index(0xF7, start)
        messages.append(data[start:end + 1])
        start = end + 1
    else:
        start += 2 if data[start] & 0xF0 in (0xC0, 0xD0) else 3
found, current = None, None
for m in messages:
    if len(m) == 2060 and m[5] == 0x04 and (m[7] | m[8] << 4) == want:
        found = m
    elif len(m) > 7 and m[5] == 0x77:
        current, slot = bytearray(m), m[6] * 128 + m[7]
    elif current is not None and len(m) > 5 and m[5] in (0x78, 0x79):
        current += m
        if m[5] == 0x79:
            if slot == want:
                found = bytes(current)
            current = None
if found is None:
    sys.exit(1)
open(sys.argv[3], "wb").write(found)
PYTHON
}

start_on_processor "$exe" "$work" "$kind" "$line"
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_processor_preset_up 'preset 2 "Sim 2", .*edited 0'

# 1. The bank's rows from the processor; no backup.
open_manager_on A
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || fail "the download ended without words"
dismiss 'MIDI I/O'
[ "$(backups)" = 0 ] || fail "\"Download This Bank\" wrote $(backups) backup file(s)"

# 2. Row 5 over row 1, sent: the editor shows it; SAVE keeps it.
sent=$(row_name 5)
[ -n "$sent" ] || fail "row 5 shows no name"
send_row_over 5 1 "$sent"
x_wait_answer lists "^0 [0-9]+ .* index=1 .*unsaved=0 name=$sent " > /dev/null || fail "row 1 was left unsaved after it was sent"
x_wait_report "preset 2 \"$sent\", .*edited 0" || fail "the editor does not show the preset sent into its slot"
# The manager's window lies over the strip.
x_raise Orvo-Edit
peer_clear
x_click 'name=saveButton'
x_wait_answer "peer count $store_function" '^[1-9]' > /dev/null || fail "SAVE stored nothing"
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "the store was still on its way"
x_wait_report "preset 2 \"$sent\", .*edited 0" || fail "the store was not confirmed"
[ "$(x_ask "peer save $work/saved.bin")" = ok ] || fail "the processor's messages could not be saved"
stored_at 1 "$work/saved.bin" "$work/saved-1.syx" || fail "the processor received no store of slot 1"
row1=$(cache_file 1)
[ -n "$row1" ] || fail "bank A's cache holds no file of slot 1"
same_preset "$work/saved-1.syx" "$row1" || fail "the processor stored other bytes than row 1's cache file holds"
x_wait_answer lists "^0 [0-9]+ .* index=1 .*unsaved=0 name=$sent " > /dev/null || fail "row 1 no longer names the preset sent"

# 3. "Save To New Location..." leaves slot 1 as stored; a SAVE afterwards changes nothing there.
x_ask "peer dump 1 $work/left-before.syx" | grep -qx ok || fail "the processor's slot 1 could not be read"
turn_knob
x_wait_report 'preset 2 .*edited 1' || fail "the knob did not mark preset 2 edited"
save_to_new_location
type_over 'SavePresetDialog::PresetSelector' 'TextEditor .* text=001 .* focused=1' "059"
x_until x_seen 'PresetSelector .* title=059 ' -- x_key Return || fail "the typed number 059 was not chosen"
type_over 'name=nameField' 'TextEditor .*name=nameField .* focused=1' "Q Verb"
x_until x_seen 'name=Save Preset\.\.\.' gone -- x_click 'TextButton .* name=SAVE ' || fail "SAVE did not close the save dialog"
x_wait_report "preset 2 \"$sent\", .*edited 0" || fail "the editor does not show preset 2 as stored after the save"
# The editor fetches the stored preset after the confirmation and shows EDIT dark as it asks: the
# SAVE below is meant for the preset once it is back, so the check waits for the answer.
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "the stored preset was still on its way back"
peer_clear
x_click 'name=saveButton'
x_wait_answer "peer count $store_function" '^[1-9]' > /dev/null || fail "SAVE stored nothing"
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "the store was still on its way"
x_ask "peer dump 1 $work/left-after.syx" | grep -qx ok || fail "the processor's slot 1 could not be read"
same_preset "$work/left-before.syx" "$work/left-after.syx" || fail "SAVE after \"Save To New Location...\" wrote the edit over the preset left"

# 4. A sync without the backup box: no backup file.
x_raise Orvo-Manage
processor_command 'Sync And Backup\.\.\.'
x_wait_for '^0 .*name=Sync Banks From Hardware\.\.\. ' || fail "the sync showed no bank choice"
for box in 'Save a backup to disk while you.re at it\.' 'Sync Bank B\.' 'Sync Bank C\.'; do
  x_tick "TickBox .* text=$box " 0 || fail "\"$box\" did not untick"
done
x_until x_seen '^0 .*name=Sync Banks From Hardware\.\.\. ' gone -- x_click_in_dialog 'Sync Banks From Hardware\.\.\.' 'name=SYNC ' \
  || fail "SYNC left the bank choice open"
x_wait_answer layout 'text=Sync And Backup\.\.\.\. Sync (And Backup )?(Finished|Canceled|Failed)' > /dev/null || fail "the sync did not end"
words=$(alert_text 'Sync And Backup')
[[ "$words" == "Sync And Backup.... Sync Finished! Bank(s) A were synced."* ]] || fail "the sync without backup ended with \"$words\""
dismiss 'Sync And Backup'
[ "$(backups)" = 0 ] || fail "the sync without its backup box wrote $(backups) backup file(s)"
x_quit

echo "processor slots check ($kind) passed: a download wrote no backup; a preset sent into the editor's slot was shown and kept by SAVE; SAVE after \"Save To New Location...\" left the slot as stored; a sync without backup wrote no file"
