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
# The workspace the first start made is the one in use: no first-start window this time.
set_setting "$settings" defaultWorkspaceFolder "$HOME/Documents/Corvane Audio/Workspace"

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
  wait "$SHIFT_HOLDER" 2> /dev/null || true
}

# The question is an alert window named by its title; it may take a moment to be shown.
wait_for() {
  local tries
  for tries in $(seq 1 600); do
    x_find "$1" > /dev/null && return 0
    sleep 0.05
  done
  echo "$2"
  x_ask layout
  exit 1
}

# Shift held, then Cancel: the program goes on as if Shift had not been held.
x_start "$exe" "$work/cancel" hold_shift
wait_for 'AlertWindow .* name=Reset Orvo-Edit\?' "Shift held at start did not offer the settings reset"
release_shift
x_click 'text=Cancel on='
wait_for 'StandaloneFilterWindow' "the main window was not shown after Cancel"
x_find 'KestrixComponent' > /dev/null || { echo "the editor is not shown after Cancel"; exit 1; }
x_quit
x_stop
[ -s "$settings" ] || { echo "Cancel lost the settings file"; exit 1; }

# Shift held, then OK: the second message, then the program quits and the file is gone.
x_start "$exe" "$work/ok" hold_shift
wait_for 'AlertWindow .* name=Reset Orvo-Edit\?' "Shift held at the second start did not offer the settings reset"
release_shift
x_click 'text=OK on='
wait_for 'AlertWindow .* name=Orvo-Edit Settings Have Been Reset!' "no message said the settings were reset"
x_find 'StandaloneFilterWindow' > /dev/null && { echo "the main window was shown after the reset"; exit 1; }
x_click 'text=OK on=' || true
status=0
wait "$X_PROGRAM" || status=$?
X_PROGRAM=""
[ "$status" -eq 0 ] || { cat "$work/ok/out.txt"; echo "Orvo-Edit exited with status $status after the reset"; exit 1; }
[ ! -e "$settings" ] || { echo "the settings file is still there after the reset: $settings"; exit 1; }

echo "shift check passed: Shift held through the X server offered the reset; Cancel kept the settings, OK removed them"
