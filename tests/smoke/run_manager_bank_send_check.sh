#!/usr/bin/env bash
# The manager's transfers with a simulated processor (quartz, the second generation, or granite,
# the first), driven through the X server and judged by what the processor received and the files
# on disk:
#  0. bank A was never downloaded, so its rows hold placeholders: "Send Selected" on three of them
#     is refused in words and the processor receives nothing;
#  1. a row's menu > Processor > "Download This Bank" fills the bank's cache and says so;
#  2. "Send This Bank" asks first (the question is snapshotted), "Send" sends it, and the end is
#     said in words; the processor then holds all 128 presets: what it received (128 presets one
#     by one, or the first generation's one bank dump) is compared, preset by preset, with the
#     bank's cache files, by bytes;
#  2b. a preset copied over another row of the bank (the row shown unsaved), then "Sync And
#     Backup...": before the processor's bank replaces the row the sync asks, naming one unsaved
#     preset, with Cancel holding the keyboard; Cancel keeps the pasted row, nothing is asked of
#     the processor and the row's cache file keeps its bytes;
#  3. "Send Selected" from a folder of two preset files (made for slots 5 and 9) asks, naming the
#     bank and the slots, with Cancel focused; "Send" sends those two files to those two slots and
#     nothing else;
#  3b. the Quartz: Ctrl and a double click (Edit via Import) on a preset file of the Quartz's size
#     marked as a Zolt preset is refused in words that say why, nothing reaches the processor and
#     the editor keeps its preset;
# then, started again with the pieces of a block 90 ms apart (a bank send takes a minute):
#  4. while a bank send runs, the processor node's "Send All Cabs" is refused in words naming the
#     send, which a Stop then ends with its own words; no cabinet reached the processor;
#  5a. "Send This Bank" on a bank file: its bank question gives CANCEL the keyboard, and Return
#     sends nothing;
#  5. 20 presets pasted into a bank file, then the main window's close button: the program asks
#     before the unsaved rows are lost; Cancel keeps it running and the file as it was; the close
#     button again and "Save" quit, and the bank file holds the pasted presets.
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
  # The whole bank goes as one dump (function 04), and so does each single preset.
  ends='04'
  ends_count=1
  preset_function='04'
  cab_function='0a'
else
  line='status line "Status : Kestrix : Quartz'
  # Each preset ends with function 79.
  ends='79'
  ends_count=128
  preset_function='77'
  cab_function='7a'
fi
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix/BankA"
presets="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Presets"
banks="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks"

# row_xy index: "x y" inside the row of that index in the first view's list (the name column).
row_xy() {
  local line
  line=$(x_ask lists | grep -E -m 1 -- "^0 [0-9]+ .* index=$1 ") || { echo "the list shows no row $1" >&2; return 1; }
  awk '{ printf "%d %d\n", $3 + 60, $4 + $6 / 2 }' <<< "$line"
}
# select_rows first last: a click on the first row, Shift and a click on the last.
select_rows() {
  local x0 y0 x1 y1
  read -r x0 y0 <<< "$(row_xy "$1")" || return 1
  read -r x1 y1 <<< "$(row_xy "$2")" || return 1
  x_click_at "$x0" "$y0"
  xdotool keydown shift mousemove "$x1" "$y1" mousedown 1 sleep 0.03 mouseup 1 keyup shift
  x_ask sync > /dev/null
  x_wait_answer lists "^0 [0-9]+ .* index=$2 selected=1 " > /dev/null || x_fail "a Shift click on row $2 did not select it"
}
# dismiss title: a click on the OK of the alert of that title until it has gone. Not Return: a
# Return sent again because the first was slow on a loaded machine would reach the list below
# once the alert has gone, where it auditions the selected preset on the processor.
dismiss() {
  x_until x_seen "text=$1\.\.\.\. " gone -- x_click 'TextButton .* name=OK ' || x_fail "the alert \"$1\" stayed up"
}

mkdir -p "$presets/Mine"
# For step 3b: a preset of the Quartz's size under the Zolt's mark (model 2 in every message, each
# message's checksum whole).
if [ "$kind" = quartz ]; then
  make_presets "$work/marked" 1 Marked
  mkdir -p "$presets/Marked"
  python3 - "$work/marked/Marked 00001.syx" "$presets/Marked/Zolt Tone.syx" <<'PYTHON'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
assert len(data) == 6487
start = 0
while start < len(data):
    end = data.index(0xF7, start)
    data[start + 4] = 2
    x = 0
    for b in data[start:end - 1]:
        x ^= b
    data[end - 1] = x & 0x7F
    start = end + 1
open(sys.argv[2], "wb").write(data)
PYTHON
fi
start_on_processor "$exe" "$work" "$kind" "$line"

open_manager_on A

# 0. Bank A was never downloaded: its rows are placeholders, and none of them is sent.
peer_clear
select_rows 0 2
processor_command 'Send Selected'
x_wait_for 'text=Send Selected Presets Refused\.\.\.\. ' || x_fail "\"Send Selected\" on slots never received was not refused"
words=$(alert_text 'Send Selected Presets Refused')
[ "$words" = "Send Selected Presets Refused.... Preset 000 of bank A was never received from the processor: it is a placeholder, not a preset. Download the bank first, or choose presets the editor holds. Nothing was sent." ] \
  || x_fail "the refusal said \"$words\""
dismiss 'Send Selected Presets Refused'
[ "$(x_ask "peer count $preset_function")" = 0 ] || x_fail "the processor received a placeholder"

# 1. The bank's cache from the processor.
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the download ended without words"
words=$(alert_text 'MIDI I/O')
[ "$words" = "MIDI I/O.... Download Bank Finished! Bank(s) A arrived whole." ] || x_fail "the download ended with \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_click 'TextButton .* name=OK ' || x_fail "the download's words stayed up"

# 2. Send This Bank: the question names the bank; Send sends it.
peer_clear
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank\.\.\.\. Send the editor.s bank A to bank A of the processor' || x_fail "the send did not ask first"
x_snapshot "$work/bank-send-question.png"
x_find 'name=Send id=.* focused=1' > /dev/null && x_fail "the Send button has the focus: Return would send"
x_until x_seen 'text=MIDI I/O\.\.\.\. Send Bank' -- x_click 'name=Send id=' || x_fail "the send ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-send-finished.png"
[ "$words" = "MIDI I/O.... Send Bank Finished! Bank A was sent and acknowledged." ] || x_fail "the send ended with \"$words\""
dismiss 'MIDI I/O'

# 3. By bytes: each preset the processor received is the cache file of its slot.
ended=$(x_ask "peer count $ends")
[ "$ended" = "$ends_count" ] || { x_ask "peer received" | cut -c1-40 | uniq -c | head -n 40; x_fail "the processor received $ended messages of function $ends, not $ends_count"; }
[ "$(x_ask "peer save $work/received.bin")" = ok ] || x_fail "the processor's messages could not be saved"
sent_presets_match "$work/received.bin" "$cache" 128 || x_fail "the presets the processor received differ from bank A's cache"

# 2b. An unsaved paste in the bank, then a sync of it: asked first, and Cancel keeps the row.
# row_click index: a click on the list row with that index.
row_click() {
  local x y
  read -r x y <<< "$(row_xy "$1")" || x_fail "the list shows no row $1"
  x_click_at "$x" "$y"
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
peer_clear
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

# 3. "Send Selected" from a folder sends the folder's two presets to the slots they were made for.
python3 - "$cache" "$presets/Mine" <<'PYTHON'
import os, shutil, sys
for name in os.listdir(sys.argv[1]):
    blob = open(os.path.join(sys.argv[1], name), "rb").read()
    slot = blob[7] if len(blob) == 6487 else (blob[7] | blob[8] << 4) % 128
    if slot in (5, 9):
        shutil.copyfile(os.path.join(sys.argv[1], name), os.path.join(sys.argv[2], "Mine %d.syx" % slot))
PYTHON
[ "$(ls "$presets/Mine" | wc -l)" = 2 ] || x_fail "the cache holds no files for slots 5 and 9"
if x_tree_row ' open=0 .* name=Presets ' > /dev/null; then
  x_tree_expand ' name=Presets '
fi
x_wait_tree ' name=Mine ' || x_fail "the tree shows no folder \"Mine\""
x_until x_answers lists '^0 [0-9]+ .* index=1 ' -- x_tree_click ' name=Mine ' || x_fail "the folder's list shows no two rows"
select_rows 0 1
peer_clear
processor_command 'Send Selected'
x_wait_for 'text=Send Selected Presets\.\.\.\. ' || x_fail "the send from a folder did not ask first"
words=$(alert_text 'Send Selected Presets')
[ "$words" = 'Send Selected Presets.... Send 2 presets of the folder "Mine" to bank A of the processor? This overwrites presets 005 and 009 of bank A on the processor.' ] \
  || x_fail "the question read \"$words\""
x_find 'name=Send id=.* focused=1' > /dev/null && x_fail "the Send button has the focus: Return would send"
x_until x_seen 'text=MIDI I/O\.\.\.\. Send Selected' -- x_click 'name=Send id=' || x_fail "the send from a folder ended without words"
words=$(alert_text 'MIDI I/O')
[ "$words" = "MIDI I/O.... Send Selected Presets Finished! 2 of 2 presets were sent." ] || x_fail "the send from a folder ended with \"$words\""
dismiss 'MIDI I/O'
[ "$(x_ask "peer save $work/received-folder.bin")" = ok ] || x_fail "the processor's messages could not be saved"
python3 - "$work/received-folder.bin" "$presets/Mine" <<'PYTHON' || x_fail "the processor did not receive exactly the folder's presets in their slots"
import os, sys
data = open(sys.argv[1], "rb").read()
messages, start = [], 0
while start < len(data):
    end = data.index(0xF7, start)
    messages.append(data[start:end + 1])
    start = end + 1
received, current = {}, None
for m in messages:
    if len(m) == 2060 and m[5] == 0x04:
        received[(m[6 + 1] | m[8] << 4)] = m[9:2057]
    elif len(m) > 7 and m[5] == 0x77:
        current, slot = bytearray(m), m[6] * 128 + m[7]
    elif current is not None and len(m) > 5 and m[5] in (0x78, 0x79):
        current += m
        if m[5] == 0x79:
            received[slot], current = bytes(current), None
files = {}
for slot in (5, 9):
    blob = open(os.path.join(sys.argv[2], "Mine %d.syx" % slot), "rb").read()
    files[slot] = blob if len(blob) == 6487 else blob[9:2057]
assert sorted(received) == [5, 9], "slots received: %s" % sorted(received)
bad = [s for s in received if received[s] != files[s]]
assert not bad, "slots that differ from the folder's files: %s" % bad
PYTHON

# 3b. The Quartz: Ctrl and a double click (Edit via Import) on the preset of its size marked as a
# Zolt preset is refused in words that say why; nothing reaches the processor and the editor
# keeps its preset.
if [ "$kind" = quartz ]; then
  x_wait_tree ' name=Marked ' || x_fail "the tree shows no folder \"Marked\""
  x_until x_answers lists '^0 [0-9]+ .* index=0 ' -- x_tree_click ' name=Marked ' || x_fail "the folder \"Marked\" lists no row"
  held=$(x_ask report | grep -o -e 'preset [0-9]* "[^"]*"' -e 'edited [01]' | tr '\n' ' ')
  peer_clear
  read -r x y <<< "$(row_xy 0)" || x_fail "the folder \"Marked\" lists no row"
  xdotool mousemove "$x" "$y" keydown ctrl click --repeat 2 --delay 60 1 keyup ctrl
  x_ask sync > /dev/null
  x_wait_for 'text=Error whilst loading\.\.\.\. ' || x_fail "Edit via Import of the marked preset said nothing"
  words=$(alert_text 'Error whilst loading')
  [[ "$words" == *"can't be loaded: its file has the size of a Quartz preset but is marked as a Zolt preset (model 2), so it can neither be loaded as it is nor converted for the Quartz."*"Nothing was loaded or sent." ]] \
    || x_fail "the refusal said \"$words\""
  dismiss 'Error whilst loading'
  for function in 77 78 79; do
    [ "$(x_ask "peer count $function")" = 0 ] || x_fail "the processor received a preset's messages (function $function)"
  done
  [ "$(x_ask report | grep -o -e 'preset [0-9]* "[^"]*"' -e 'edited [01]' | tr '\n' ' ')" = "$held" ] \
    || x_fail "the editor no longer holds $held: $(x_ask report | head -n 3)"
fi

# A bank file for step 5: the generation's own (the Granite's is the dump the processor was sent).
mkdir -p "$banks"
if [ "$kind" = granite ]; then
  python3 - "$work/received.bin" "$banks/Mine.syx" <<'PYTHON'
import sys
data = open(sys.argv[1], "rb").read()
start = 0
while start < len(data):
    end = data.index(0xF7, start)
    if end + 1 - start == 262156:
        open(sys.argv[2], "wb").write(data[start:end + 1])
        break
    start = end + 1
PYTHON
else
  make_bank "$banks/Mine.syx" Mine
fi
[ -s "$banks/Mine.syx" ] || x_fail "no bank file could be made"
cp "$banks/Mine.syx" "$work/mine-original.syx"
x_quit || x_fail "the program did not quit cleanly"

# 4. Started again, with the pieces of a block 90 ms apart: a bank send takes a minute.
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
set_setting "$settings" MIDIBufferDelay 90
x_start "$exe" "$work"
x_wait_answer report "$line" > /dev/null || x_fail "the processor never answered the second start"
x_past_load_error
x_until x_wait_mapped 'Orvo-Manage' -- x_click 'name=OMButton|id=OMButton' || x_fail "the X server never showed the manager window again"
x_wait_tree ' name=Bank A ' || x_fail "the manager's tree shows no bank A"
x_until x_answers lists '^0 [0-9]+ .* index=20 ' -- x_tree_click ' name=Bank A ' || x_fail "bank A's list shows no row 20"
peer_clear
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank\.\.\.\. ' || x_fail "the second send did not ask first"
x_until x_seen 'text=Send Bank\.\.\.\. ' gone -- x_click 'name=Send id=' || x_fail "the second send's question stayed up"
x_until x_seen 'title=Send All Cabs' -- x_tree_click ' name=Kestrix ' 3 || x_fail "the processor node's menu offers no \"Send All Cabs\""
x_choose 'title=Send All Cabs'
x_wait_for 'text=Transfer Still Running\.\.\.\. ' || x_fail "a second batch while the bank send runs was not refused"
words=$(alert_text 'Transfer Still Running')
[ "$words" = 'Transfer Still Running.... "Send Bank" is still running. Wait for it to end (or stop it) before starting another transfer; nothing else was started.' ] \
  || x_fail "the refusal said \"$words\""
dismiss 'Transfer Still Running'
processor_command 'Stop Transfers'
x_wait_for 'text=MIDI I/O\.\.\.\. Send Bank ' || x_fail "the stopped bank send ended without words"
words=$(alert_text 'MIDI I/O')
case "$words" in
  "MIDI I/O.... Send Bank Stopped! "*) ;;
  *) x_fail "the stopped bank send ended with \"$words\"" ;;
esac
dismiss 'MIDI I/O'
[ "$(x_ask "peer count $cab_function")" = 0 ] || x_fail "a cabinet reached the processor beside the bank send"

# 5. 20 of bank A's presets (slots 1-20) copied and pasted into the bank file at its first slot;
#    the close button asks.
select_rows 1 20
x_key ctrl+c
if x_tree_row ' open=0 .* name=Banks ' > /dev/null; then
  x_tree_expand ' name=Banks '
fi
x_wait_tree ' name=Mine\.syx ' || x_fail "the tree shows no bank file \"Mine.syx\""
x_until x_answers lists '^0 [0-9]+ .* index=19 ' -- x_tree_click ' name=Mine\.syx ' || x_fail "the bank file's list shows no row 19"
# 5a. "Send This Bank" on the bank file asks for the processor's bank with CANCEL holding the
#     keyboard: Return closes it, asks nothing more and sends nothing. The count starts once the
#     stopped send has ended and all it sent has arrived.
x_wait_answer report "$line" > /dev/null || x_fail "the status line still speaks of the stopped send"
peer_clear
question='^0 .*DialogWindow .* name=Select Target Bank In Hardware To Send This Bank To\.\.\. '
processor_command 'Send This Bank'
x_wait_for "$question" || x_fail "\"Send This Bank\" on the bank file asked no bank"
x_wait_for 'TextButton .* name=CANCEL .* focused=1' || x_fail "the bank question did not give CANCEL the keyboard"
line=$(x_find "$question") || x_fail "the bank question is gone"
# shellcheck disable=SC2086
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + 40, $4 + 50 }' <<< "$line")
x_until x_seen "$question" gone -- x_key Return || x_fail "Return did not close the bank question"
x_seen 'text=Send Bank\.\.\.\. ' && x_fail "Return on the bank question went on to the send"
sent=$(x_ask "peer count $preset_function") || x_fail "the processor's count could not be read"
[ "$sent" = 0 ] || { x_ask "peer received" | cut -c1-60 | uniq -c | head -n 20; x_fail "Return on the bank question sent presets"; }
read -r x y <<< "$(row_xy 0)"
x_click_at "$x" "$y"
x_key ctrl+v
x_wait_answer lists '^0 [0-9]+ .* index=19 .* unsaved=1 ' > /dev/null || x_fail "the paste did not mark the bank file's rows unsaved"
read -r cx cy < <(x_main_close) || x_fail "the main window has no close button in its title bar"
x_until x_seen 'text=Unsaved Changes in the Manager\.\.\.\. ' -- x_click_at "$cx" "$cy" || x_fail "closing with unsaved rows asked nothing"
words=$(alert_text 'Unsaved Changes in the Manager')
[ "$words" = 'Unsaved Changes in the Manager.... 20 presets of "Mine.syx" have unsaved changes (pasted, moved or edited, not yet saved or sent). If you quit now, those changes are lost.' ] \
  || x_fail "the question read \"$words\""
x_snapshot "$work/unsaved-rows-question.png"
x_until x_seen 'text=Unsaved Changes in the Manager\.\.\.\. ' gone -- x_click 'TextButton .* text=Cancel on=' || x_fail "Cancel did not close the question"
x_ask sync > /dev/null || x_fail "the program ended although the question was cancelled"
cmp -s "$banks/Mine.syx" "$work/mine-original.syx" || x_fail "the bank file changed although the quit was cancelled"
x_until x_seen 'text=Unsaved Changes in the Manager\.\.\.\. ' -- x_click_at "$cx" "$cy" || x_fail "no question came on the second close"
xy=$(x_centre 'TextButton .* text=Save on=') || x_fail "the question has no Save button"
# shellcheck disable=SC2086
xdotool mousemove $xy mousedown 1 sleep 0.03 mouseup 1
x_bounded "the program's end after Save" -- x_program_ended
status=0
wait "$X_PROGRAM" || status=$?
X_PROGRAM=""
[ "$status" -eq 0 ] || { cat "$work/out.txt"; x_fail "Orvo-Edit exited with status $status after Save"; }
python3 - "$banks/Mine.syx" "$work/mine-original.syx" "$cache" <<'PYTHON' || { echo "the bank file saved at quit does not hold the pasted presets"; exit 1; }
import os, sys
saved, original = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
# A preset's data without its slot number: the second generation's 32 data messages, the first
# generation's data nibbles.
def data(image, k):
    if len(image) == 262156:
        return image[9 + k * 2048:9 + (k + 1) * 2048]
    return image[k * 6487 + 12:k * 6487 + 12 + 6464]
cache = {}
for name in os.listdir(sys.argv[3]):
    blob = open(os.path.join(sys.argv[3], name), "rb").read()
    if len(blob) == 6487:
        cache[blob[7]] = blob[12:12 + 6464]
    elif len(blob) == 2060:
        cache[(blob[7] | blob[8] << 4) % 128] = blob[9:2057]
assert len(saved) == len(original), "the saved bank has %d bytes" % len(saved)
# The paste's order follows the clipboard files' times: the first 20 slots hold bank A's
# presets 1-20, whatever their order.
assert sorted(data(saved, k) for k in range(20)) == sorted(cache[k] for k in range(1, 21)), \
    "slots 0-19 do not hold bank A's presets 1-20"
changed = [k for k in range(20, 128) if data(saved, k) != data(original, k)]
assert not changed, "slots 20-127 changed: %s" % changed
assert any(data(original, k) != cache[k + 1] for k in range(20)), "the paste changed nothing"
PYTHON
echo "$kind: manager bank send check passed"
