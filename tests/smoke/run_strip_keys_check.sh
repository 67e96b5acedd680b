#!/usr/bin/env bash
# Keys in the strip's windows, driven through the X server against the simulated Quartz, judged by
# the pixels drawn, the presets the processor received and the files written. A bank file is the
# source at preset 7.
# - SAVE AS > "Send Bank To Hardware..." asks for the bank with CANCEL holding the keyboard;
#   shift+Tab moves the keyboard to SAVE, and the picture shows it: SAVE gains a ring and CANCEL
#   loses it, each by hundreds of pixels far apart in grey.
# - SAVE starts the bank send; Return and Space, over its progress window and over the strip, do
#   not stop it: all 128 presets reach the processor and the end says so.
# - SAVE AS > "Export To Preset File": "My Crunch" typed at once (no click) writes
#   "My Crunch.syx"; a whole path typed into the home's Music folder writes that file there,
#   asked nothing, and so does the CSV export's.
#   run_strip_keys_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
export ORVO_SIMULATED_PROCESSOR=quartz
bank="$work/Keys Bank.syx"
start_on_bank "$exe" "$work" "$bank"
# A send slow enough that the keys below come while it runs (the pieces of a preset 5 ms apart).
set_setting "$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)" MIDIBufferDelay 5

fail() { echo "strip keys check: $*"; x_snapshot "$work/strip-keys-failed.png" || true; x_fail "the windows shown:"; }

# pointer_over pattern: rests the pointer on the top-level window the pattern finds (keys go to
# the window under the pointer), just below its top edge.
pointer_over() {
  local line
  line=$(x_find "^0 .*$1") || return 1
  # shellcheck disable=SC2046
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + 40, $4 + 30 }' <<< "$line")
  x_ask sync > /dev/null
}

# stored_slots: the slots of bank A the processor received a whole preset for (its header of
# function 77, its data and its end), counted.
stored_slots() {
  [ "$(x_ask "peer save $work/received.bin")" = ok ] || { echo "the processor's messages could not be saved" >&2; return 1; }
  python3 - "$work/received.bin" <<'PYTHON'
import sys
data, start, slots, current = open(sys.argv[1], "rb").read(), 0, set(), None
while start < len(data):
    end = data.index(0xF7, start)
    m = data[start:end + 1]
    if len(m) > 7 and m[5] == 0x77 and m[6] != 0x7F:
        current = m[6] * 128 + m[7]
    elif current is not None and len(m) > 5 and m[5] == 0x79:
        slots.add(current)
        current = None
    start = end + 1
print(len(slots))
PYTHON
}

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"
x_wait_report 'status line "Status : Kestrix : Quartz' || fail "the simulated processor did not answer"

# 1. The bank question: shift+Tab from CANCEL to SAVE shows on the screen.
question='DialogWindow .* name=Select Bank For Bank File\.\.\. '
x_until x_seen 'title=Send Bank To Hardware\.\.\.$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Send Bank To Hardware...\""
x_until x_seen "^0 .*$question" -- x_choose 'title=Send Bank To Hardware\.\.\.$' || fail "\"Send Bank To Hardware...\" asked no bank"
x_wait_for 'TextButton .* name=CANCEL .* focused=1' || fail "the bank question did not give CANCEL the keyboard"
save_area=$(x_snapshot_area 'TextButton .* name=SAVE ')
cancel_area=$(x_snapshot_area 'TextButton .* name=CANCEL ')
x_snapshot "$work/question-cancel.png" || fail "no snapshot of the bank question"
pointer_over "$question" || fail "the bank question is gone"
x_until x_seen 'TextButton .* name=SAVE .* focused=1' -- x_key shift+Tab || fail "shift+Tab did not move the keyboard to SAVE"
x_snapshot "$work/question-save.png" || fail "no snapshot of the bank question after shift+Tab"
read -r save_pixels save_largest <<< "$(x_pixels_differ "$work/question-cancel.png" "$work/question-save.png" "$save_area")"
read -r cancel_pixels cancel_largest <<< "$(x_pixels_differ "$work/question-cancel.png" "$work/question-save.png" "$cancel_area")"
echo "SAVE: $save_pixels pixels differ by 40 grey levels or more (largest $save_largest); CANCEL: $cancel_pixels ($cancel_largest)"
# A ring round an 80 x 24 button touches 208 border pixels.
[ "$save_pixels" -ge 208 ] && [ "$save_largest" -ge 80 ] \
  || fail "SAVE taking the keyboard changed $save_pixels of its pixels by 40 grey levels or more (largest $save_largest)"
[ "$cancel_pixels" -ge 208 ] || fail "CANCEL losing the keyboard changed only $cancel_pixels of its pixels by 40 grey levels or more"
x_until x_seen "^0 .*$question" gone -- x_click 'TextButton .* name=CANCEL ' || fail "CANCEL did not close the bank question"
[ "$(stored_slots)" = 0 ] || fail "the cancelled question sent presets"

# 2. The bank send: Return and Space during it stop nothing.
x_ask "peer clear" > /dev/null
x_until x_seen 'title=Send Bank To Hardware\.\.\.$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Send Bank To Hardware...\" again"
x_until x_seen "^0 .*$question" -- x_choose 'title=Send Bank To Hardware\.\.\.$' || fail "\"Send Bank To Hardware...\" asked no bank again"
x_until x_seen 'Sending Bank to Hardware Bank A' -- x_click 'TextButton .* name=SAVE ' || fail "SAVE did not start the bank send"
progress='AlertWindow .* name=MIDI I/O\.\.\. '
pointer_over "$progress" || fail "the bank send's window went before any key"
x_key Return space Return
main=$(x_find '^0 [^ ]*StandaloneFilterWindow') || fail "the strip's window is gone"
# shellcheck disable=SC2046
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 - 20 }' <<< "$main")
x_key Return
# The strip's window takes the key itself, and no strip button holds the keyboard (none draws it):
# the SAVE AS clicked before opens no menu.
x_seen 'MenuWindow' && fail "Return over the strip opened a menu"
x_seen 'Sending Bank to Hardware Bank A' || echo "note: the send ended before the keys over the strip"
# The send takes a while (128 presets, 34 messages each): waited for as long as it runs, within a
# bound far above a send's length on loaded cores.
send_ended() {
  x_seen 'text=MIDI I/O\.\.\.\. Send Bank .*(Finished|Stopped|Failed)' && return 0
  x_seen "$progress" || fail "the bank send's window went without words (a key may have answered them): the processor received $(stored_slots) of 128 presets"
  return 1
}
x_bounded -s 360 "the end of the bank send" -- send_ended
words=$(alert_text 'MIDI I/O')
[[ "$words" == "MIDI I/O.... Send Bank Finished!"* ]] || fail "the bank send ended with \"$words\""
received=$(stored_slots)
[ "$received" = 128 ] || fail "the processor received $received presets of the bank, not 128"
x_until x_seen "$progress" gone -- x_click 'TextButton .* text=OK on=' || fail "the end of the send did not close"

# 3. The export chooser takes "My Crunch" typed at once.
x_until x_seen 'title=Export To Preset File$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Export To Preset File\""
chooser='DialogWindow .* name=Select File To Export Preset\.\.\. '
x_until x_seen "^0 .*$chooser" -- x_choose 'title=Export To Preset File$' || fail "no export chooser opened"
x_wait_for 'TextEditor .* focused=1' || fail "the export chooser opened without the keyboard in its name box"
x_snapshot "$work/export-chooser.png" || fail "no snapshot of the export chooser"
pointer_over "$chooser" || fail "the export chooser is gone"
# No click and no Ctrl+A: what is typed replaces the name offered.
x_type "My Crunch"
x_wait_for 'TextEditor .* text=My Crunch( focused=1)?$' || fail "the typed name did not reach the name box: $(x_find 'TextEditor .* focused=1')"
x_until x_seen "^0 .*$chooser" gone -- x_key Return || fail "Return did not close the export chooser"
x_find 'AlertWindow' > /dev/null && fail "the export said: $(x_ask layout | grep -m 1 'juce::Label')"
crunch=$(find "$HOME" -name 'My Crunch.syx' -type f | head -n 1)
[ -n "$crunch" ] || fail "typing \"My Crunch\" at once wrote no \"My Crunch.syx\""
# The export names the preset after its file.
[ "$(dump_name "$crunch" 0)" = "My Crunch" ] || fail "\"My Crunch.syx\" holds \"$(dump_name "$crunch" 0)\""

# 4. A whole path into the home's Music folder is that file, asked nothing.
full="$HOME/Music/Full Path Tone.syx"
x_until x_seen 'title=Export To Preset File$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Export To Preset File\" the second time"
x_until x_seen "^0 .*$chooser" -- x_choose 'title=Export To Preset File$' || fail "no export chooser opened the second time"
x_chooser_type 'Select File To Export Preset' "$full" || fail "the export chooser shows no file name box"
# Return closes the chooser, or asks about the name: the first that comes.
chooser_answered() { x_seen "^0 .*$chooser" gone || x_seen 'AlertWindow'; }
x_until chooser_answered -- x_key Return || fail "Return did not close the export chooser"
x_find 'AlertWindow' > /dev/null && fail "the typed path was asked about: $(alert_text 'File Name Changed')"
[ -f "$full" ] || fail "the typed path wrote no \"$full\": $(find "$HOME" -name '*Full Path Tone*' | head -n 3)"
[ "$(dump_name "$full" 0)" = "Full Path Tone" ] || fail "\"$full\" holds \"$(dump_name "$full" 0)\""

# The CSV export's chooser is the same chooser: a whole path typed without its extension is that
# CSV file.
csv_chooser='DialogWindow .* name=Export Preset as CSV\.\.\. '
x_until x_seen 'title=Export To CSV File$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Export To CSV File\""
x_until x_seen "^0 .*$csv_chooser" -- x_choose 'title=Export To CSV File$' || fail "no CSV chooser opened"
x_chooser_type 'Export Preset as CSV' "$HOME/Music/Full Path Tone" || fail "the CSV chooser shows no file name box"
csv_answered() { x_seen "^0 .*$csv_chooser" gone || x_seen 'AlertWindow'; }
x_until csv_answered -- x_key Return || fail "Return did not close the CSV chooser"
x_find 'AlertWindow' > /dev/null && fail "the CSV export said: $(x_ask layout | grep -m 1 'juce::Label .*text=[A-Z]')"
[ -s "$HOME/Music/Full Path Tone.csv" ] || fail "the typed path wrote no \"Full Path Tone.csv\" in Music: $(find "$HOME" -name '*Full Path Tone*' | head -n 3)"
x_quit

echo "strip keys check passed: shift+Tab to SAVE changed $save_pixels of its pixels (largest grey difference $save_largest), Return and Space left the bank send whole (128 presets), the export took \"My Crunch\" at once and a whole path into Music"
