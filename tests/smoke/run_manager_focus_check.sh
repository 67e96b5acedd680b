#!/usr/bin/env bash
# The keyboard focus in the manager's "Send Bank...." question, driven through the X server
# against the simulated Quartz and judged by the pixels drawn and the presets the processor
# received. Bank A downloaded, its row menu > Processor > "Send This Bank" asks with Cancel holding
# the keyboard. Tab moves the keyboard to Send, and the picture shows it: Send gains a ring and
# Cancel loses it, each by hundreds of pixels far apart in grey. Shift+Tab brings it back to
# Cancel, and Return there closes the question with nothing sent.
#   run_manager_focus_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz
line='status line "Status : Kestrix : Quartz'
start_on_processor "$exe" "$work" quartz "$line"
open_manager_on A

# The bank from the processor, so that it holds presets to send.
processor_command 'Download This Bank'
x_wait_for 'text=MIDI I/O\.\.\.\. Download Bank' || x_fail "the download ended without words"
x_until x_seen 'text=MIDI I/O\.\.\.\. ' gone -- x_click 'TextButton .* name=OK ' || x_fail "the download's words stayed up"

x_ask "peer clear" > /dev/null
processor_command 'Send This Bank'
question='AlertWindow .* name=Send Bank\.\.\. '
x_wait_for 'text=Send Bank\.\.\.\. ' || x_fail "\"Send This Bank\" did not ask first"
x_wait_for 'TextButton .* name=Cancel .* focused=1' || x_fail "the question did not give Cancel the keyboard"
send_area=$(x_snapshot_area 'TextButton .* name=Send ')
cancel_area=$(x_snapshot_area 'TextButton .* name=Cancel ')
[ -n "$send_area" ] && [ -n "$cancel_area" ] || x_fail "the question shows no Send and Cancel buttons"
x_snapshot "$work/send-question-cancel.png" || x_fail "no snapshot of the question"
# Keys go to the window under the pointer: it rests on the question's text.
box=$(x_find "^0 .*$question") || x_fail "the question is gone"
# shellcheck disable=SC2046
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + 40, $4 + 30 }' <<< "$box")
x_until x_seen 'TextButton .* name=Send .* focused=1' -- x_key Tab || x_fail "Tab did not move the keyboard to Send"
x_snapshot "$work/send-question-send.png" || x_fail "no snapshot of the question after Tab"
read -r send_pixels send_largest <<< "$(x_pixels_differ "$work/send-question-cancel.png" "$work/send-question-send.png" "$send_area")"
read -r cancel_pixels cancel_largest <<< "$(x_pixels_differ "$work/send-question-cancel.png" "$work/send-question-send.png" "$cancel_area")"
echo "Send: $send_pixels pixels differ by 40 grey levels or more (largest $send_largest); Cancel: $cancel_pixels ($cancel_largest)"
# A ring round a button of w x h touches 2 (w + h) border pixels.
read -r _ _ w h <<< "$send_area"
[ "$send_pixels" -ge $((2 * (w + h))) ] && [ "$send_largest" -ge 80 ] \
  || x_fail "Send taking the keyboard changed $send_pixels of its pixels by 40 grey levels or more (largest $send_largest)"
read -r _ _ w h <<< "$cancel_area"
[ "$cancel_pixels" -ge $((2 * (w + h))) ] || x_fail "Cancel losing the keyboard changed only $cancel_pixels of its pixels by 40 grey levels or more"

# Back to Cancel, where Return closes the question and sends nothing.
x_until x_seen 'TextButton .* name=Cancel .* focused=1' -- x_key shift+Tab || x_fail "shift+Tab did not bring the keyboard back to Cancel"
x_until x_seen "^0 .*$question" gone -- x_key Return || x_fail "Return did not close the question"
x_seen 'text=MIDI I/O\.\.\.\. Send Bank' && x_fail "Return on Cancel started the send"
[ "$(x_ask "peer count 77")" = 0 ] || x_fail "Return on Cancel sent presets"
x_quit

echo "manager focus check passed: Tab to Send changed $send_pixels of its pixels (largest grey difference $send_largest), Return on Cancel sent nothing"
