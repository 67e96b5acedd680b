#!/usr/bin/env bash
# Return on the questions that would send a firmware sends nothing, driven through the X server
# against the simulated Quartz. SETUP > "Update Firmware", a whole Quartz firmware typed into the
# chooser: "Ready to send firmware..." opens with Cancel holding the keyboard, and Return (then, a
# second time, Escape) closes it with not one firmware message at the processor, the update over
# (the version query that follows it arrives). The processor then silent, the same file: "No
# hardware detected!" opens with No holding the keyboard, and Return there sends nothing either.
#   run_firmware_keys_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

fail() {
  echo "firmware keys check: $*"
  x_snapshot "$work/firmware-keys-failed.png" || true
  echo "the processor received:"; x_ask "peer received" 2> /dev/null | cut -c 1-60 | tail -n 20 | sed 's/^/  /' || true
  x_fail "the windows shown:"
}

# A whole firmware of the Quartz: its start message, 40 data messages and its end.
firmware="$HOME/quartz_fw.syx"
perl -e '
  sub message { my ($function, $length) = @_;
    return pack ("C*", 0xf0, 0x00, 0x2d, 0x49, 3, $function, map ({ ($_ * 7 + $function) & 0x7f } 0 .. $length - 1), 0xf7); }
  print message (0x7d, 8), (map { message (0x7e, 200) } 1 .. 40), message (0x7f, 4);
' > "$firmware"

x_start "$exe" "$work"
x_wait_answer layout 'id=save ' > /dev/null || fail "no first-start window"
x_until x_seen 'id=quartz .*on=1' -- x_click 'id=quartz' || fail "the quartz choice did not light"
x_save_workspace || fail "the first-start window stayed up"
x_wait_answer report 'status line "Status : Kestrix : Quartz' > /dev/null || fail "the simulated processor did not answer"

# firmware_question title button key: SETUP > "Update Firmware", the firmware typed into the
# chooser, then the key with the pointer on the question of that title (keys go to the window
# under the pointer); the question must have given the button named the keyboard, and the
# processor must receive no firmware message by the time the update is over.
firmware_question() {
  local title="$1" button="$2" key="$3" line x y focused=1 function count
  x_ask "peer clear" > /dev/null
  x_until x_seen 'title=Update Firmware$' -- x_click 'name=settingsButton|id=settingsButton' || fail "the utilities menu shows no \"Update Firmware\""
  x_until x_seen 'name=Select a Firmware File\.\.\.' -- x_choose 'title=Update Firmware$' || fail "\"Update Firmware\" opened no file chooser"
  # The update asks the processor who is there as the chooser opens.
  x_wait_answer "peer count 08" '^[1-9]' > /dev/null || fail "the update asked the processor for no version"
  x_chooser_type 'Select a Firmware File' "$firmware" || fail "the firmware chooser shows no file name box"
  x_until x_seen 'name=Select a Firmware File\.\.\.' gone -- x_key Return || fail "Return did not take the firmware file"
  x_wait_for "^0 .*AlertWindow .* name=$title" || fail "no \"$title\" question came"
  x_wait_for "TextButton .* name=$button .* focused=1" || focused=0
  x_snapshot "$work/$button-$key-question.png" || fail "no snapshot of the question"
  x_ask "peer clear" > /dev/null
  line=$(x_find "^0 .*AlertWindow .* name=$title") || fail "the question is gone"
  read -r x y < <(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 12 }' <<< "$line")
  xdotool mousemove "$x" "$y"
  x_ask sync > /dev/null
  x_until x_seen "AlertWindow .* name=$title" gone -- x_key "$key" || fail "$key did not close \"$title\""
  # The update is over once the utilities menu asks the processor for its version again.
  x_wait_answer "peer count 08" '^[1-9]' > /dev/null || fail "the update did not end after $key on \"$title\""
  for function in 7D 7E 7F; do
    count=$(x_ask "peer count $function")
    [ "$count" = 0 ] || fail "$key on \"$title\" sent the firmware: the processor received $count messages of kind $function"
  done
  x_seen 'name=Updating Firmware' && fail "$key on \"$title\" started the update"
  [ "$focused" = 1 ] || fail "\"$title\" did not give $button the keyboard"
}

# 1. The processor answers: the question that offers Send, answered by Return, then by Escape.
firmware_question 'Ready to send firmware\.\.\.' Cancel Return
firmware_question 'Ready to send firmware\.\.\.' Cancel Escape

# 2. The processor silent: the question whether to send without one.
x_ask "peer silent on" > /dev/null
firmware_question 'No hardware detected!' No Return
x_ask "peer silent off" > /dev/null

x_quit || fail "the program did not quit cleanly"
echo "firmware keys check passed: Return and Escape on \"Ready to send firmware...\" and Return on \"No hardware detected!\" pressed Cancel and No, and the processor received no firmware message"
