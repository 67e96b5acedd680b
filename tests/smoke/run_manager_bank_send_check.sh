#!/usr/bin/env bash
# A whole bank sent from the manager to a simulated processor (quartz, the second generation, or
# granite, the first), driven through the X server: the manager opens the processor's bank A from
# its tree; a row's menu > Processor > "Download This Bank" fills the bank's cache and says so;
# "Send This Bank" asks first (the question is snapshotted), "Send" sends it, and the end is said
# in words. The processor then holds all 128 presets: what it received (128 presets one by one,
# or the first generation's one bank dump) is compared, preset by preset, with the bank's cache
# files, by bytes. Then a preset copied over another row of the bank (the row shown unsaved) and
# "Sync And Backup...": before the processor's bank replaces the row the sync asks, naming one
# unsaved preset, with Cancel holding the keyboard; Cancel keeps the pasted row, nothing is asked
# of the processor and the row's cache file keeps its bytes (the sync had replaced the row
# without a word, for good).
#   run_manager_bank_send_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> [quartz|granite]
set -euo pipefail
exe="$1"
work="$2"
kind="${3:-quartz}"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"
if [ "$kind" = granite ]; then
  line='status line "Status : Kestrix : Granite'
  # The whole bank goes as one dump (function 04).
  ends='04'
  ends_count=1
else
  line='status line "Status : Kestrix : Quartz'
  # Each preset ends with function 79.
  ends='79'
  ends_count=128
fi

start_on_processor "$exe" "$work" "$kind" "$line"

x_click 'name=OMButton|id=OMButton'
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the manager window"
x_wait_tree ' name=Bank A ' || x_fail "the manager's tree shows no bank A"
x_tree_click ' name=Bank A '
x_wait_answer lists ' name=' > /dev/null || x_fail "bank A's list shows no row"

# 1. The bank's cache from the processor.
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the download ended without words"
words=$(alert_text 'MIDI I/O')
[ "$words" = "MIDI I/O.... Download Bank Finished! Bank(s) A arrived whole." ] || x_fail "the download ended with \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_key Return || x_fail "the download's words stayed up"

# 2. Send This Bank: the question names the bank; Send sends it.
x_ask "peer clear" > /dev/null
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank\.\.\.\. Send the editor.s bank A to bank A of the processor' || x_fail "the send did not ask first"
x_snapshot "$work/bank-send-question.png"
x_find 'name=Send id=.* focused=1' > /dev/null && x_fail "the Send button has the focus: Return would send"
x_until x_seen 'text=MIDI I/O\.\.\.\. Send Bank' -- x_click 'name=Send id=' || x_fail "the send ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-send-finished.png"
[ "$words" = "MIDI I/O.... Send Bank Finished! Bank A was sent and acknowledged." ] || x_fail "the send ended with \"$words\""
x_key Return

# 3. By bytes: each preset the processor received is the cache file of its slot.
[ "$(x_ask "peer count $ends")" = "$ends_count" ] || x_fail "the processor did not receive 128 presets' ends"
[ "$(x_ask "peer save $work/received.bin")" = ok ] || x_fail "the processor's messages could not be saved"
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix/BankA"
sent_presets_match "$work/received.bin" "$cache" 128 || x_fail "the presets the processor received differ from bank A's cache"

# 4. An unsaved paste in the bank, then a sync of it: asked first, and Cancel keeps the row.
# row_click index: a click on the first cell of the list row with that index.
row_click() {
  local line
  line=$(x_ask lists | grep -E -m 1 -- "^0 [0-9]+ .* index=$1 ") || x_fail "the list shows no row $1"
  x_click_at "$(awk '{ print $3 + 30 }' <<< "$line")" "$(awk '{ print $4 + $6 / 2 }' <<< "$line")"
}
copied=$(x_ask lists | sed -n 's/^0 [0-9]* .* index=1 .* name=\(.*\) file=.*$/\1/p' | head -n 1)
[ -n "$copied" ] || x_fail "row 1 shows no name"
# The cache file of slot 5, known by the slot number it carries.
slot5=$(python3 - "$cache" <<'PYTHON'
import os, sys
for name in sorted(os.listdir(sys.argv[1])):
    blob = open(os.path.join(sys.argv[1], name), "rb").read()
    if (len(blob) == 6487 and blob[7] == 5) or (len(blob) == 2060 and (blob[7] | blob[8] << 4) % 128 == 5):
        print(name)
        break
PYTHON
)
[ -n "$slot5" ] || x_fail "bank A's cache holds no file of slot 5"
cp "$cache/$slot5" "$work/slot5.before"
row_click 3
row_click 1
x_wait_answer lists '^0 [0-9]+ .* index=1 selected=1 ' > /dev/null || x_fail "a click on row 1 did not select it"
x_key ctrl+c
row_click 5
x_wait_answer lists '^0 [0-9]+ .* index=5 selected=1 ' > /dev/null || x_fail "a click on row 5 did not select it"
x_key ctrl+v
x_wait_answer lists "^0 [0-9]+ .* index=5 .*unsaved=1 name=$copied " > /dev/null || x_fail "Ctrl+V did not paste row 1 over row 5 unsaved"
x_ask "peer clear" > /dev/null
x_wait_answer report "$line" > /dev/null || x_fail "the status line does not show the processor before the sync"
processor_command 'Sync And Backup\.\.\.'
x_wait_for '^0 .*name=Sync Banks From Hardware\.\.\. ' || x_fail "the sync showed no bank choice"
x_until x_seen '^0 .*name=Sync Banks From Hardware\.\.\. ' gone -- x_click_in_dialog 'Sync Banks From Hardware\.\.\.' 'name=SYNC ' \
  || x_fail "SYNC left the bank choice open"
x_wait_for 'AlertWindow .* name=Sync And Backup\.\.\. ' || x_fail "the sync did not ask before replacing the unsaved row"
words=$(alert_text 'Sync And Backup')
[[ "$words" == "Sync And Backup.... 1 preset of bank A has unsaved changes"* ]] || x_fail "the sync's question says \"$words\""
x_wait_for 'TextButton .* name=Cancel .* focused=1' || x_fail "the question did not give Cancel the keyboard"
x_until x_seen 'AlertWindow .* name=Sync And Backup\.\.\. ' gone -- x_click 'TextButton .* name=Cancel ' || x_fail "Cancel left the question open"
x_wait_answer lists "^0 [0-9]+ .* index=5 .*unsaved=1 name=$copied " > /dev/null || x_fail "Cancel did not keep the pasted row"
[ "$(x_ask "peer count 03")" = 0 ] || x_fail "the cancelled sync asked the processor for presets"
cmp -s "$cache/$slot5" "$work/slot5.before" || x_fail "the cancelled sync wrote the row's cache file"

x_quit || x_fail "the program did not quit cleanly"
echo "$kind: manager bank send check passed"
