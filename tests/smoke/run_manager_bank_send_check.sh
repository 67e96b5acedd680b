#!/usr/bin/env bash
# A whole bank sent from the manager to the simulated Quartz, driven through the X server: the
# manager opens the processor's bank A from its tree; a row's menu > Processor > "Download This
# Bank" fills the bank's cache and says so; "Send This Bank" asks first (the question is
# snapshotted), "Send" sends it, and the end is said in words. The processor then holds all 128
# presets: what it received is compared, preset by preset, with the bank's cache files, by bytes.
#   run_manager_bank_send_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

# The alert's message, as its label carries it: "<title>. <message>" on one line.
alert_text() {
  x_ask layout | sed -n "s|^.*juce::Label .* text=\\($1\\.\\.\\.\\. .*\\)\$|\\1|p" | head -n 1
}
# row_menu: a right-click on the first row of the list, as a hand gives it.
row_menu() {
  local line x y h
  line=$(x_ask lists | grep -E -m 1 -- ' name=') || x_fail "the list shows no row"
  read -r _ _ x y _ h _ <<< "$line"
  x_click_at $((x + 60)) $((y + h / 2)) 3
}
# processor_command title: the row's menu, its "Processor" submenu, then the command.
processor_command() {
  row_menu
  x_wait_for 'title=Processor' || x_fail "the row's menu has no Processor submenu"
  x_until x_seen "title=$1" -- x_choose 'title=Processor' || x_fail "the Processor submenu offers no \"$1\""
  x_choose "title=$1"
}

# The first start chooses the processor; the next runs with the pieces of a block 1 ms apart
# (90 by default), so that a whole bank goes in seconds rather than minutes.
x_start "$exe" "$work/first-start"
x_wait_answer layout 'id=save ' > /dev/null || x_fail "no first-start window"
x_click 'id=quartz'
x_click 'id=save'
x_wait_answer report 'status line "Status : Kestrix : Quartz' > /dev/null || x_fail "the processor never answered"
x_quit || exit 1
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
[ -n "$settings" ] || x_fail "the first start wrote no settings"
set_setting "$settings" MIDIBufferDelay 1

x_start "$exe" "$work"
x_wait_answer report 'status line "Status : Kestrix : Quartz' > /dev/null || x_fail "the processor never answered"
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi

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
[ "$(x_ask 'peer count 79')" = 128 ] || x_fail "the processor did not receive 128 presets' ends"
[ "$(x_ask "peer save $work/received.bin")" = ok ] || x_fail "the processor's messages could not be saved"
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix/BankA"
python3 - "$work/received.bin" "$cache" <<'EOF' || x_fail "the presets the processor received differ from bank A's cache"
import os, sys
data = open(sys.argv[1], "rb").read()
messages, start = [], 0
while start < len(data):
    end = data.index(0xF7, start)
    messages.append(data[start:end + 1])
    start = end + 1
dumps, current = {}, None
for m in messages:
    if len(m) > 7 and m[5] == 0x77:
        current, slot = bytearray(m), m[6] * 128 + m[7]
    elif current is not None and len(m) > 5 and m[5] in (0x78, 0x79):
        current += m
        if m[5] == 0x79:
            dumps[slot], current = bytes(current), None
files = {}
for name in os.listdir(sys.argv[2]):
    blob = open(os.path.join(sys.argv[2], name), "rb").read()
    if len(blob) == 6487:
        files[blob[6] * 128 + blob[7]] = blob
assert sorted(dumps) == list(range(128)), "slots received: %s" % sorted(dumps)
assert sorted(files) == list(range(128)), "cache slots: %s" % sorted(files)
bad = [s for s in range(128) if dumps[s] != files[s]]
assert not bad, "slots that differ: %s" % bad
EOF

x_quit || x_fail "the program did not quit cleanly"
echo "manager bank send check passed"
