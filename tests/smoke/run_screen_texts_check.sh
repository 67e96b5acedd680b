#!/usr/bin/env bash
# What the guitarist reads, worked through the X server with a bank file as the preset source
# (preset 7: an amp, a cabinet and a delay): no label, button or caption of the main window, of
# "Application Settings..." (each of its pages) or of "About..." is cut short (the program's check
# channel fits each text into its place in its font, as the look-and-feel draws it); one notch of
# the mouse wheel over the amp's LEVEL knob moves its readout a visible step (at least 0.5 dB of
# its -50..13.5 dB). The settings' Mouse page and the About dialog are snapshotted.
#   run_screen_texts_check.sh <Orvo-Edit> <work folder> [folder for the README's pictures]
set -euo pipefail
exe="$1"
work="$2"
pictures="${3:-}"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Screen Bank.syx"
start_on_bank "$exe" "$work" "$bank"

fail() { echo "screen texts check: $*"; x_snapshot "$work/screen-texts-failed.png" || true; exit 1; }

# none_clipped where: the check channel finds no text cut short in the windows shown.
none_clipped() {
  local clipped
  clipped=$(x_ask clipped)
  [ "$clipped" = none ] || fail "texts cut short in $1:
$clipped"
}

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"
x_wait_mapped Orvo-Edit || fail "the main window is not shown"
none_clipped "the main window"

# One wheel notch up over the amp's LEVEL knob: its readout moves at least 0.5 dB.
x_until x_seen 'KestrixKnob .* name=DISTORT_LEVEL ' -- x_click 'id=block-0-0 ' || fail "the amp's page shows no LEVEL knob"
level_line() { x_ask layout | grep -A 8 -E 'KestrixKnob .* name=DISTORT_LEVEL ' | grep -m 1 -E "$1"; }
before=$(level_line 'KestrixReadout ' | sed 's/.* text=//')
read -r kx ky kw kh <<< "$(level_line 'KestrixKnobRotaryOverlay ' | awk '{ print $3, $4, $5, $6 }')"
[ -n "$before" ] && [ -n "$kx" ] || fail "the LEVEL knob has no readout or no overlay"
xdotool mousemove $((kx + kw / 2)) $((ky + kh / 2))
x_ask sync > /dev/null
xdotool click 4
after="$before"
readout_moved() { after=$(level_line 'KestrixReadout ' | sed 's/.* text=//'); [ "$after" != "$before" ]; }
x_bounded "one wheel notch to move LEVEL from $before dB" -- readout_moved
awk -v a="$before" -v b="$after" 'BEGIN { d = b - a; exit ! (d >= 0.5) }' \
  || fail "one wheel notch moved LEVEL from $before to $after dB, not a visible step up"

# Application Settings: every page of it.
[ "$(x_ask utilities 5)" = ok ] || fail "the check channel refused 'utilities 5'"
x_wait_for '^0 [^ ]*DialogWindow .* name=Application Settings\.\.\. ' || fail "no \"Application Settings...\" dialog"
none_clipped "\"Application Settings...\""
for page in $(x_ask layout | grep -E '^[0-9]+ [^ ]*TabBarButton ' | sed 's/.* name=\([^ ]*\) .*/\1/'); do
  x_click "TabBarButton .* name=$page "
  none_clipped "the \"$page\" page of \"Application Settings...\""
  if [ "$page" = Mouse ]; then
    x_snapshot "$work/mouse-settings.png"
    [ -z "$pictures" ] || cp "$work/mouse-settings.png" "$pictures/mouse-settings.png"
  fi
done
x_click_in_dialog 'Application Settings\.\.\.' '^1 [^ ]*WindowButton .* name=close ' || fail "the settings have no close button"
x_wait_for '^0 [^ ]*DialogWindow .* name=Application Settings\.\.\. ' gone || fail "the settings did not close"

# About, from the help button's menu.
x_until x_seen 'title=About$' -- x_click 'name=helpButton ' || fail "the help menu shows no \"About\""
x_until x_seen '^0 [^ ]*DialogWindow .* name=About\.\.\. ' -- x_choose 'title=About$' || fail "no \"About...\" dialog"
none_clipped "\"About...\""
x_snapshot "$work/about.png"
x_click_in_dialog 'About\.\.\.' '^1 [^ ]*WindowButton .* name=close ' || fail "About has no close button"
x_wait_for '^0 [^ ]*DialogWindow .* name=About\.\.\. ' gone || fail "About did not close"

x_quit
echo "screen texts check passed: no text cut short in the main window, the settings and About; a wheel notch moved LEVEL $before -> $after dB; snapshots in $work"
