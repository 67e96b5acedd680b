#!/usr/bin/env bash
# A whole bank sent from the manager to a simulated processor (quartz, the second generation, or
# granite, the first), driven through the X server: the manager opens the processor's bank A from
# its tree; a row's menu > Processor > "Download This Bank" fills the bank's cache and says so;
# "Send This Bank" asks first (the question is snapshotted), "Send" sends it, and the end is said
# in words. The processor then holds all 128 presets: what it received (128 presets one by one,
# or the first generation's one bank dump) is compared, preset by preset, with the bank's cache
# files, by bytes.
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

x_quit || x_fail "the program did not quit cleanly"
echo "$kind: manager bank send check passed"
