#!/usr/bin/env bash
# Bank transfers from the manager that end early, against a simulated processor (quartz, the
# second generation, or granite, the first), driven through the X server; each ends with words
# that say how it ended, and the bytes say the same:
#  1. a send of bank A whose processor falls silent (the Quartz at its 21st preset, the Granite
#     at the bank's one dump) says where and what that leaves on the processor; what reached the
#     processor is the bank's cache files (the 20 presets before the 21st; the whole dump);
#  2. a download of bank B whose processor falls silent (the Quartz at its 21st preset, the
#     Granite at once) says so, and the cache files of the presets that never came are kept byte
#     for byte;
#  3. a send stopped with the footer's Stop says how it ended (the Quartz: how many presets went
#     and that the bank on the processor is partly written; the Granite: nothing of the bank's
#     one dump reached the processor whole); what went reached the processor whole; and the
#     status line names the processor again rather than the stopped send's last percentage.
#   run_manager_bank_faults_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> [quartz|granite]
set -euo pipefail
exe="$1"
work="$2"
kind="${3:-quartz}"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"
cache="$HOME/Documents/Corvane Audio/Workspace/Kestrix"
if [ "$kind" = granite ]; then
  line='status line "Status : Kestrix : Granite'
  # A bank goes as one dump (function 04) and comes as one answer to one request (function 03):
  # the processor falls silent at the bank's first message.
  send_function=04
  send_answered=0
  send_whole=128
  send_words="MIDI I/O.... Send Bank Failed! The processor did not answer; bank A was not acknowledged."
  download_answered=0
  download_words="MIDI I/O.... Download Bank Failed! The processor did not answer; bank B was not received."
else
  line='status line "Status : Kestrix : Quartz'
  # Each preset ends with function 79 and is asked for with function 03: the processor answers
  # 20 of either and falls silent at the 21st.
  send_function=79
  send_answered=20
  send_whole=21
  send_words="MIDI I/O.... Send Bank Failed! The processor did not answer at preset 21 of bank A; 20 of 128 presets were sent and bank A on the processor is now partly written."
  download_answered=20
  download_words="MIDI I/O.... Download Bank Failed! The processor did not answer at preset 21 of bank B; the bank was not received whole. The presets of bank B that did not arrive are kept as they were and marked unknown."
fi

# speaks_again function: the processor answers again, and the program has seen it.
speaks_again() {
  # The count runs far past any transfer, so that no later message of that function silences it.
  x_ask "peer silent after 1000000 $1" > /dev/null
  x_ask "peer silent off" > /dev/null
  x_wait_answer report "$line" > /dev/null || x_fail "the processor was not seen again"
}

start_on_processor "$exe" "$work" "$kind" "$line"
open_manager_on A

# Bank A's cache, whole, from the processor: what the sends below send.
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the download ended without words"
words=$(alert_text 'MIDI I/O')
[ "$words" = "MIDI I/O.... Download Bank Finished! Bank(s) A arrived whole." ] || x_fail "the download ended with \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_click 'TextButton .* name=OK ' || x_fail "the download's words stayed up"

# 1. The processor acknowledges so many of the send's messages, then none.
peer_clear
x_ask "peer silent after $send_answered $send_function" > /dev/null
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank\.\.\.\. Send the editor.s bank A to bank A of the processor' || x_fail "the send did not ask first"
x_until x_seen 'text=Send Bank\.\.\.\. ' gone -- x_click 'name=Send id=' || x_fail "the send's question stayed up"
x_wait_for 'text=MIDI I/O\.\.\.\. Send Bank' || x_fail "the send ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-send-silent.png"
[ "$(x_ask "peer save $work/received-silent.bin")" = ok ] || x_fail "the processor's messages could not be saved"
x_ask "peer received" > "$work/received-silent.txt"
[ "$words" = "$send_words" ] || x_fail "the silent send ended with \"$words\" (what the processor received: $work/received-silent.txt)"
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_click 'TextButton .* name=OK ' || x_fail "the send's words stayed up"
sent_presets_match "$work/received-silent.bin" "$cache/BankA" "$send_whole" || x_fail "the presets sent before the silence differ from bank A's"
speaks_again "$send_function"

# 2. A download of bank B whose processor answers so many requests, then none.
# Bank A's rows stay up until bank B's list replaces them: wait for its list, not for any row.
x_until shows_bank B -- x_tree_click ' name=Bank B ' || x_fail "the manager never showed bank B's list"
x_wait_answer lists ' name=' > /dev/null || x_fail "bank B's list shows no row"
rm -rf "$work/bankB-before"
cp -a "$cache/BankB" "$work/bankB-before"
x_ask "peer silent after $download_answered 03" > /dev/null
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the silent download ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-download-silent.png"
# Only bank B was asked for: the words name no other bank (bank A's whole download before is
# another batch's). A wrong sentence is told at the end, so that the files and the Stop below
# are still checked.
wrong_words=""
[ "$words" = "$download_words" ] || wrong_words="the silent download ended with \"$words\""
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_click 'TextButton .* name=OK ' || x_fail "the download's words stayed up"
python3 - "$work/bankB-before" "$cache/BankB" "$download_answered" <<'PYTHON' || x_fail "the cache files of presets that never came were changed"
import os, sys
def slots(folder):
    found = {}
    for name in os.listdir(folder):
        blob = open(os.path.join(folder, name), "rb").read()
        if len(blob) == 6487:
            found[blob[7]] = blob   # bank B: the slot within the bank
        elif len(blob) == 2060:
            found[(blob[7] | blob[8] << 4) % 128] = blob
    return found
came = int(sys.argv[3])
before, after = slots(sys.argv[1]), slots(sys.argv[2])
assert sorted(before) == list(range(128)), "cache slots before: %s" % sorted(before)
changed = [s for s in range(came, 128) if after.get(s) != before[s]]
assert not changed, "slots not received whose file changed: %s" % changed
# The fresh workspace's cache of bank B is not the processor's: the presets that came were written.
kept = [s for s in range(came) if after.get(s) == before[s]]
assert not kept, "slots received whose file was not written: %s" % kept
PYTHON
x_ask "peer silent after 1000000 03" > /dev/null
speaks_again "$send_function"
x_quit || x_fail "the program did not quit cleanly"

# 3. Stop. With the pieces of a block at their usual spacing a preset takes seconds to go (the
# Granite's bank dump over a minute), so a click on Stop lands while the bank is still going.
set_setting "$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)" MIDIBufferDelay 90
x_start "$exe" "$work"
x_wait_answer report "$line" > /dev/null || x_fail "the processor never answered"
x_past_load_error
open_manager_on A
peer_clear
processor_command 'Send This Bank'
x_wait_for 'text=Send Bank\.\.\.\. Send the editor.s bank A to bank A of the processor' || x_fail "the send did not ask first"
x_until x_seen 'text=Send Bank\.\.\.\. ' gone -- x_click 'name=Send id=' || x_fail "the send's question stayed up"
if [ "$kind" = granite ]; then
  # The one dump is under way once the status line counts its share.
  x_wait_answer report 'status line "Status : Sysex Send : [1-9]' > /dev/null || x_fail "the bank's dump never started"
else
  x_wait_answer 'peer count 79' '^([2-9]|[1-9][0-9]+)$' > /dev/null || x_fail "the processor did not receive two presets"
fi
x_until x_seen 'text=MIDI I/O\.\.\.\. Send Bank' -- x_click 'juce::ImageButton .*name=Cancel id=' || x_fail "the stopped send ended without words"
words=$(alert_text 'MIDI I/O')
x_snapshot "$work/bank-send-stopped.png"
if [ "$kind" = granite ]; then
  [ "$words" = "MIDI I/O.... Send Bank Stopped! The send of bank A was stopped before the whole bank had gone; bank A on the processor is left as it was." ] \
    || x_fail "the stopped send ended with \"$words\""
  sent=0
  last=-1
else
  pattern='^MIDI I/O\.\.\.\. Send Bank Stopped! The send of bank A was stopped at preset ([0-9]+); ([0-9]+) of 128 presets were sent and bank A on the processor is now partly written\.$'
  [[ "$words" =~ $pattern ]] || x_fail "the stopped send ended with \"$words\""
  at=${BASH_REMATCH[1]}
  sent=${BASH_REMATCH[2]}
  [ "$at" -eq $((sent + 1)) ] && [ "$sent" -ge 2 ] && [ "$sent" -lt 128 ] || x_fail "the stopped send's counts disagree: \"$words\""
  last=$sent
fi
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_click 'TextButton .* name=OK ' || x_fail "the send's words stayed up"
# The status line no longer counts the stopped send.
x_wait_answer report "$line" > /dev/null || x_fail "the status line still speaks of the stopped send"
[ "$(x_ask "peer save $work/received-stopped.bin")" = ok ] || x_fail "the processor's messages could not be saved"
sent_presets_match "$work/received-stopped.bin" "$cache/BankA" "$sent" "$last" || x_fail "the presets sent before Stop differ from bank A's"

x_quit || x_fail "the program did not quit cleanly"
[ -z "$wrong_words" ] || { echo "$kind: $wrong_words"; exit 1; }
echo "$kind: manager bank faults check passed"
