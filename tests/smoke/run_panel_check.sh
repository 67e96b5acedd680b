#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source (preset 7: an amp,
# a cabinet and a delay) and works the effect panel through the X server as a hand does: a click
# on the amp brings up its page; a click on another tab and Return (then Down, Down, Return)
# change nothing, the type menu included: the preset SAVE writes is the same before and after;
# the delay's X/Y switch changes on a click and keeps its state on Return, and its right-click
# menu swaps the sets; a drag turns a knob, and the
# saved preset changes. What the processor receives for a knob turn is checked headless against
# the device peer of each generation.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Panel Bank.syx"
start_on_bank "$exe" "$work" "$bank"
preset=6   # preset 7

fail() { echo "panel check: $*"; x_snapshot "$work/panel-failed.png" || true; exit 1; }
# Only the main window is up: no list or menu opened.
expect_no_popup() {
  local windows
  windows=$(x_ask layout | grep -c '^0 ')
  [ "$windows" -eq 1 ] || { x_ask layout | grep '^0 '; fail "$1 opened a window"; }
}
focused_class() { x_ask layout | sed -n 's/^[0-9]* \([^ ]*\) .* focused=1$/\1/p' | head -n 1; }
xy_state() { x_ask layout | grep -A3 ' name=EFFECTS_XY ' | sed -n 's/.* name=ToggleButton .* on=\([01]\).*/\1/p' | head -n 1; }

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"

x_click 'id=block-0-0 '
x_find ' EditorPageTab .* on=1' > /dev/null || fail "a click on the amp brought up no page"
x_find ' name=EFFECTS_TYPE_DISPLAY ' > /dev/null || fail "the amp's page has no type menu"
first_tab=$(x_find ' EditorPageTab .* on=1' | sed -n 's/.* name=\(.*\) id=.*/\1/p')
x_click 'name=saveButton'
before=$(bank_words "$bank" $preset)

# A tab, then Return: the keyboard stays with the window, on no control of the page (which are
# drawn with no ring and take none), and Return reaches no menu.
x_click ' EditorPageTab .* on=0'
! grep -Eq 'Button|ComboBox|EditorPageTab|Kestrix|Effects' <<< "$(focused_class)" || fail "after a click on a tab the focus is on $(focused_class)"
x_key Return
expect_no_popup "Return after a tab"
x_key Down Down Return
expect_no_popup "Down, Down, Return"
x_click 'name=saveButton'
[ "$(bank_words "$bank" $preset)" = "$before" ] || fail "Return on the amp's page changed the saved preset"

# Back on the first page, an upward drag turns its first knob: the preset is edited and saved so.
x_click " EditorPageTab .* name=$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<< "$first_tab") id="
knob=$(x_centre ' KestrixKnobRotaryOverlay ') || fail "the amp's first page has no knob"
read -r kx ky <<< "$knob"
xdotool mousemove "$kx" "$ky" mousedown 1 mousemove "$kx" $((ky - 15)) mousemove "$kx" $((ky - 30)) \
  mousemove "$kx" $((ky - 45)) mousemove "$kx" $((ky - 60)) mouseup 1
x_wait_report 'grid shows 3, edited 1' || fail "the knob drag did not edit the preset"
x_click 'name=saveButton'
[ "$(bank_words "$bank" $preset)" != "$before" ] || fail "the knob drag did not reach the saved preset"

# The delay's X/Y switch: a click switches the set and a second one switches it back; Return
# reaches no switch; nothing is edited.
x_click 'id=block-0-1 '
x_find ' name=EFFECTS_XY ' > /dev/null || fail "the delay shows no X/Y switch"
xy=$(xy_state)
x_click ' name=EFFECTS_XY '
[ "$(xy_state)" != "$xy" ] || fail "a click left the X/Y switch at $xy"
x_click ' name=EFFECTS_XY '
[ "$(xy_state)" = "$xy" ] || fail "a second click did not bring the X/Y switch back to $xy"
x_key Return
[ "$(xy_state)" = "$xy" ] || fail "Return turned the X/Y switch from $xy"
x_wait_report 'grid shows 3, edited 0' || fail "the preset is marked edited with no change made"
x_snapshot "$work/delay-page.png"

# A right-click on the switch opens the X/Y menu and leaves the set as it is; the swap chosen
# from it edits the preset.
x_until x_seen 'title=X <-> Y \(swap X and Y\)$' -- x_click ' name=EFFECTS_XY ' 3 || fail "a right-click on the X/Y switch opened no menu"
x_find 'title=X  -> Y \(copy X to Y\)$' > /dev/null || fail "the X/Y menu has no \"X  -> Y (copy X to Y)\""
x_find 'title=X <-  \[\] \(paste to X from clipboard \[\]\)$' > /dev/null || fail "the X/Y menu offers no empty paste"
x_snapshot "$work/xy-menu.png"
x_until x_seen 'title=X <-> Y' gone -- x_choose 'title=X <-> Y \(swap X and Y\)$' || fail "the X/Y menu stayed open"
[ "$(xy_state)" = "$xy" ] || fail "the X/Y menu turned the switch from $xy"
x_wait_report 'grid shows 3, edited 1' || fail "the swap did not edit the preset"

x_click 'id=block-0-0 '
x_snapshot "$work/panel.png"
x_quit
echo "panel check passed: the amp's page keeps its type on Return, a knob drag is saved, the X/Y switch follows its clicks and its menu swaps the sets, snapshot $work/panel.png"
