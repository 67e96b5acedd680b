#!/usr/bin/env bash
# Bank transfers from the manager that end early, against the simulated Quartz, driven through the
# X server; each ends with words that say how it ended, and the bytes say the same:
#  1. a send of bank A whose processor falls silent at its 21st preset names that preset and says
#     the bank on the processor is partly written; the 20 presets before it reached the processor
#     as the bank's cache files hold them;
#  2. a download of bank B whose processor falls silent at its 21st preset says so, and the cache
#     files of the presets that never came are kept byte for byte;
#  3. a send stopped with the footer's Stop says how many presets went and that the bank on the
#     processor is partly written; those presets reached the processor whole.
#   run_manager_bank_faults_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix"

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
  x_until x_seen 'title=Processor' -- row_menu || x_fail "the row's menu has no Processor submenu"
  x_until x_seen "title=$1" -- x_choose 'title=Processor' || x_fail "the Processor submenu offers no \"$1\""
  x_choose "title=$1"
}
# open_manager_on letter: the manager window, showing the processor's bank of that letter.
open_manager_on() {
  x_until x_wait_mapped 'Orvo-Manage' -- x_click 'name=OMButton|id=OMButton' || x_fail "the X server never showed the manager window"
  x_wait_tree " name=Bank $1 " || x_fail "the manager's tree shows no bank $1"
  x_until shows_bank "$1" -- x_tree_click " name=Bank $1 " || x_fail "the manager never showed bank $1's list"
  x_wait_answer lists ' name=' > /dev/null || x_fail "bank $1's list shows no row"
}
# shows_bank letter: the manager's list is the processor's bank of that letter.
shows_bank() {
  x_ask lists | grep -Eq -- " location=.*/Bank$1/?\$"
}
# speaks_again: the processor answers again, and the program has seen it.
speaks_again() {
  # The count runs far past any transfer, so that no later message of that function silences it.
  x_ask "peer silent after 1000000 79" > /dev/null
  x_ask "peer silent off" > /dev/null
  x_wait_answer report 'status line "Status : Kestrix : Quartz' > /dev/null || x_fail "the processor was not seen again"
}
# dumps_match received.bin cachedir whole [last]: the presets the processor received whole are
# slots 0..whole-1 (and, when given, none after slot last), each byte for byte the cache file of
# its slot.
dumps_match() {
  python3 - "$@" <<'EOF'
import os, sys
data = open(sys.argv[1], "rb").read()
whole = int(sys.argv[3])
last = int(sys.argv[4]) if len(sys.argv) > 4 else whole - 1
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
missing = [s for s in range(whole) if s not in dumps]
assert not missing, "slots not received whole: %s (received %s)" % (missing, sorted(dumps))
beyond = [s for s in dumps if s > last]
assert not beyond, "slots received after the end: %s" % beyond
bad = [s for s in sorted(dumps) if dumps[s] != files.get(s)]
assert not bad, "slots that differ from the cache: %s" % bad
EOF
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
open_manager_on A

# Bank A's cache, whole, from the processor: what the sends below send.
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the download ended without words"
words=$(alert_text 'MIDI I/O')
[ "$words" = "MIDI I/O.... Download Bank Finished! Bank(s) A arrived whole." ] || x_fail "the download ended with \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_key Return || x_fail "the download's words stayed up"

# 1. The processor acknowledges 20 presets' ends, then none: the send stops at preset 21.
x_ask "peer clear" > /dev/null
x_ask "peer silent after 20 79" > /dev/null
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank\.\.\.\. Send the editor.s bank A to bank A of the processor' || x_fail "the send did not ask first"
x_until x_seen 'text=Send Bank\.\.\.\. ' gone -- x_click 'name=Send id=' || x_fail "the send's question stayed up"
x_wait_for 'text=MIDI I/O\.\.\.\. Send Bank' || x_fail "the send ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-send-silent.png"
[ "$words" = "MIDI I/O.... Send Bank Failed! The processor did not answer at preset 21 of bank A; 20 of 128 presets were sent and bank A on the processor is now partly written." ] \
  || x_fail "the silent send ended with \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_key Return || x_fail "the send's words stayed up"
[ "$(x_ask "peer save $work/received-silent.bin")" = ok ] || x_fail "the processor's messages could not be saved"
dumps_match "$work/received-silent.bin" "$cache/BankA" 21 || x_fail "the presets sent before the silence differ from bank A's"
speaks_again

# 2. A download of bank B whose processor answers 20 preset requests, then none.
# Bank A's rows stay up until bank B's list replaces them: wait for its list, not for any row.
x_until shows_bank B -- x_tree_click ' name=Bank B ' || x_fail "the manager never showed bank B's list"
x_wait_answer lists ' name=' > /dev/null || x_fail "bank B's list shows no row"
rm -rf "$work/bankB-before"
cp -a "$cache/BankB" "$work/bankB-before"
x_ask "peer silent after 20 03" > /dev/null
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the silent download ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-download-silent.png"
# Only bank B was asked for: the words name no other bank (bank A's whole download before is
# another batch's). A wrong sentence is told at the end, so that the files and the Stop below
# are still checked.
wrong_words=""
[ "$words" = "MIDI I/O.... Download Bank Failed! The processor did not answer at preset 21 of bank B; the bank was not received whole. The presets of bank B that did not arrive are kept as they were and marked unknown." ] \
  || wrong_words="the silent download ended with \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_key Return || x_fail "the download's words stayed up"
python3 - "$work/bankB-before" "$cache/BankB" <<'EOF' || x_fail "the cache files of presets that never came were changed"
import os, sys
def slots(folder):
    found = {}
    for name in os.listdir(folder):
        blob = open(os.path.join(folder, name), "rb").read()
        if len(blob) == 6487:
            found[blob[7]] = blob   # bank B: the slot within the bank
    return found
before, after = slots(sys.argv[1]), slots(sys.argv[2])
assert sorted(before) == list(range(128)), "cache slots before: %s" % sorted(before)
changed = [s for s in range(20, 128) if after.get(s) != before[s]]
assert not changed, "slots not received whose file changed: %s" % changed
# The fresh workspace's cache of bank B is not the processor's: the 20 that came were written.
kept = [s for s in range(20) if after.get(s) == before[s]]
assert not kept, "slots received whose file was not written: %s" % kept
EOF
x_ask "peer silent after 1000000 03" > /dev/null
speaks_again
x_quit || x_fail "the program did not quit cleanly"

# 3. Stop. With the pieces of a block at their usual spacing a preset takes seconds to go, so a
# click on Stop lands while the bank is still going.
set_setting "$settings" MIDIBufferDelay 90
x_start "$exe" "$work"
x_wait_answer report 'status line "Status : Kestrix : Quartz' > /dev/null || x_fail "the processor never answered"
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi
open_manager_on A
x_ask "peer clear" > /dev/null
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank\.\.\.\. Send the editor.s bank A to bank A of the processor' || x_fail "the send did not ask first"
x_until x_seen 'text=Send Bank\.\.\.\. ' gone -- x_click 'name=Send id=' || x_fail "the send's question stayed up"
x_wait_answer 'peer count 79' '^([2-9]|[1-9][0-9]+)$' > /dev/null || x_fail "the processor did not receive two presets"
x_until x_seen 'text=MIDI I/O\.\.\.\. Send Bank' -- x_click 'juce::ImageButton .*name=Cancel id=' || x_fail "the stopped send ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-send-stopped.png"
pattern='^MIDI I/O\.\.\.\. Send Bank Stopped! The send of bank A was stopped at preset ([0-9]+); ([0-9]+) of 128 presets were sent and bank A on the processor is now partly written\.$'
[[ "$words" =~ $pattern ]] || x_fail "the stopped send ended with \"$words\""
at=${BASH_REMATCH[1]}
sent=${BASH_REMATCH[2]}
[ "$at" -eq $((sent + 1)) ] && [ "$sent" -ge 2 ] && [ "$sent" -lt 128 ] || x_fail "the stopped send's counts disagree: \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_key Return || x_fail "the send's words stayed up"
[ "$(x_ask "peer save $work/received-stopped.bin")" = ok ] || x_fail "the processor's messages could not be saved"
dumps_match "$work/received-stopped.bin" "$cache/BankA" "$sent" "$sent" || x_fail "the presets sent before Stop differ from bank A's"

x_quit || x_fail "the program did not quit cleanly"
[ -z "$wrong_words" ] || { echo "$wrong_words"; exit 1; }
echo "manager bank faults check passed"
