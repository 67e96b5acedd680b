#!/usr/bin/env bash
# Shift held through the X server as the program starts: the settings reset is offered. Cancel
# starts the program normally with its settings; OK says the settings were reset, quits without
# showing the main window and leaves no settings file behind.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
start_on_bank "$exe" "$work" "$work/Shift Bank.syx"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"


# The X server lets go of the keys a client held through XTest when that client disconnects: one
# xdotool holds Shift and stays connected until it is ended (the hold is bounded, far above any
# start-up) or Shift is let go.
hold_shift() {
  xdotool keydown shift sleep 300 &
  SHIFT_HOLDER=$!
}
release_shift() {
  xdotool keyup shift
  kill "$SHIFT_HOLDER" 2> /dev/null || true
  x_bounded "the Shift holder's end" -- holder_ended
  wait "$SHIFT_HOLDER" 2> /dev/null || true
}
holder_ended() { ! kill -0 "$SHIFT_HOLDER" 2> /dev/null; }

# held_click: a click on the button under the pointer, pressed and let go while the program's
# message thread waits on the X server, as it does within many of the framework's requests (a
# window brought to the front, the focus asked after): the click then waits in the X library's
# queue with nothing more to come on the connection, and the program must still handle it. The
# program says when to press and when to let go.
held_click() {
  local asker answer="$X_WORK/hold-click.txt"
  rm -f "$X_CHANNEL/holding" "$X_CHANNEL/pressed"
  x_ask hold-click > "$answer" &
  asker=$!
  x_bounded "the program to hold for the click" -- test -e "$X_CHANNEL/holding"
  xdotool mousedown 1
  x_bounded "the X server to hold the button down" -- test -e "$X_CHANNEL/pressed"
  xdotool mouseup 1
  x_bounded "the program's answer to hold-click" -- asker_ended
  wait "$asker" || true
  [ "$(cat "$answer")" = held ] || x_fail "the click was not held: $(cat "$answer")"
}
asker_ended() { ! kill -0 "$asker" 2> /dev/null; }

# start_holding_shift dir: starts the program with Shift held and waits for the reset question.
# An xdotool that could not reach the fresh display (seen once on two loaded cores: "Can't open
# display") ends at once and holds nothing, and the program then starts as without Shift: that
# start says nothing of the program, so it is made again. With the holder running, the question
# must come.
start_holding_shift() {
  local dir="$1" tries
  for tries in 1 2 3; do
    x_start "$exe" "$dir" hold_shift
    x_wait_for 'AlertWindow .* name=Reset Orvo-Edit\?|StandaloneFilterWindow' || return 1
    if x_seen 'AlertWindow .* name=Reset Orvo-Edit\?' || kill -0 "$SHIFT_HOLDER" 2> /dev/null; then
      x_wait_for 'AlertWindow .* name=Reset Orvo-Edit\?'
      return
    fi
    echo "the Shift holder could not reach the display; starting again"
  done
  return 1
}


# Shift held, then Cancel: the program goes on as if Shift had not been held.
start_holding_shift "$work/cancel" || x_fail "Shift held at start did not offer the settings reset"
x_wait_mapped '^Reset Orvo-Edit\?$' || x_fail "the reset question is not shown on screen"
# The question is ready for a hand once it has given its default button (Cancel) the keyboard focus.
x_wait_for 'TextButton .* name=Cancel .* focused=1' || x_fail "the reset question never took the keyboard focus"
release_shift
x_until x_seen 'StandaloneFilterWindow' -- x_click 'text=Cancel on=' || x_fail "the main window was not shown after Cancel"
x_find 'KestrixComponent' > /dev/null || { echo "the editor is not shown after Cancel"; exit 1; }
x_quit
x_stop
[ -s "$settings" ] || { echo "Cancel lost the settings file"; exit 1; }

# Shift held, then OK: the second message, then the program quits and the file is gone.
start_holding_shift "$work/ok" || x_fail "Shift held at the second start did not offer the settings reset"
x_wait_mapped '^Reset Orvo-Edit\?$' || x_fail "the reset question is not shown on screen"
# The question is ready for a hand once it has given its default button (Cancel) the keyboard focus.
x_wait_for 'TextButton .* name=Cancel .* focused=1' || x_fail "the reset question never took the keyboard focus"
release_shift
x_until x_seen 'AlertWindow .* name=Orvo-Edit Settings Have Been Reset!' -- x_click 'text=OK on=' || x_fail "no message said the settings were reset"
x_wait_mapped '^Orvo-Edit Settings Have Been Reset!$' || x_fail "the reset message is not shown on screen"
x_find 'StandaloneFilterWindow' > /dev/null && { echo "the main window was shown after the reset"; exit 1; }
# The message's only button, under a pointer at rest: a click on it that the program took in
# during a request of its own was once left waiting for ever.
ok=$(x_centre 'text=OK on=') || x_fail "the reset message has no OK button"
# shellcheck disable=SC2086
xdotool mousemove $ok
x_ask sync > /dev/null
held_click
x_bounded "the program's end after OK in the reset message" -- x_program_ended
status=0
wait "$X_PROGRAM" || status=$?
X_PROGRAM=""
[ "$status" -eq 0 ] || { cat "$work/ok/out.txt"; echo "Orvo-Edit exited with status $status after the reset"; exit 1; }
[ ! -e "$settings" ] || { echo "the settings file is still there after the reset: $settings"; exit 1; }

echo "shift check passed: Shift held through the X server offered the reset; Cancel kept the settings, OK removed them"
