#!/usr/bin/env bash
# The asset manager's toolbars, driven through the X server: the strip's manager button shows the
# manager; a click on the list/table toggle switches the list's mode (its table header appears or
# goes) and lights or darkens the toggle; a right-click on a toolbar button offers "Customize",
# whose palette holds the widgets; one dragged from the palette onto the toolbar is added there
# (snapshotted with the panel open, the picture the README shows), dragged along the toolbar
# moves, and dragged onto the palette leaves the toolbar again; closing the panel ends it.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Toolbar Bank.syx"
start_on_bank "$exe" "$work" "$bank"

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings|name=saveButton' || x_fail "no component matching 'name=Workspace Settings|name=saveButton' appeared"
if x_find 'name=Workspace Settings' > /dev/null; then x_save_workspace; fi
x_wait_for 'name=saveButton' || x_fail "no component matching 'name=saveButton' appeared"

x_until x_seen 'name=MODE_BUTTON' -- x_click 'name=OMButton' || x_fail "the manager shows no list/table toggle"

# The sixth field of a layout line is the height; a toggle's state is its "on=" word. The
# table's header is 0 high in the list mode.
header_height() { x_find 'TableListBox::Header' | awk '{ print $6 }'; }

# The view starts as a table with its tree shown, and its toggles say so before any click.
x_find 'name=TREE_BUTTON .*on=1' > /dev/null || x_fail "the tree is shown, yet its toggle is dark"
x_find 'name=MODE_BUTTON .*on=1' > /dev/null || x_fail "the table is shown, yet its toggle is dark"
header=$(header_height)
[ "$header" -gt 0 ] || x_fail "the view does not start as a table"

# A click turns the table into the list (its header goes) and darkens the toggle ...
x_until x_seen 'name=MODE_BUTTON .*on=0' -- x_click 'name=MODE_BUTTON' || x_fail "the toggle stayed lit after its click"
[ "$(header_height)" -eq 0 ] || x_fail "the list kept the table's header"
# ... and a second one puts the table back.
x_until x_seen 'name=MODE_BUTTON .*on=1' -- x_click 'name=MODE_BUTTON' || x_fail "the toggle did not light again"
[ "$(header_height)" -eq "$header" ] || x_fail "the table did not come back: header $(header_height), $header at first"

# Customising the navigation bar: its right-click menu, then the palette.
x_until x_seen 'title=Customize' -- x_click 'name=BACK_BUTTON' 3 || x_fail "no customise menu on a right-click"
x_until x_seen 'name=toolbarDepth' -- x_choose 'title=Customize' || x_fail "the customise panel did not open"
x_wait_mapped 'Customize' || x_fail "the customise panel's window was not shown"
x_find 'id=palette-WILDCARDS_BUTTON' > /dev/null || x_fail "the palette lacks the widgets"
x_find 'id=palette-SEARCH_FIELD_WIDGET' > /dev/null || x_fail "the palette lacks the search field"

syncs_before=$(x_ask layout | grep -c 'name=SYNC_BUTTON ' || true)
# drag fx fy tx ty: a hand's drag, pressed at the one point and released at the other after a
# few moves on the way; it waits until the program has handled the release.
drag() {
  local step
  xdotool mousemove "$1" "$2" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))
    x_ask sync > /dev/null
  done
  xdotool mouseup 1
  x_ask sync > /dev/null
}

# The palette's "Sync..." dropped at the left edge of the toolbar's first button.
read -r fx fy <<< "$(x_centre 'id=palette-SYNC_BUTTON')"
target=$(x_find 'name=BACK_BUTTON')
drag "$fx" "$fy" "$(awk '{ print $3 + 3 }' <<< "$target")" "$(awk '{ print $4 + $6 / 2 }' <<< "$target")"
syncs_after=$(x_ask layout | grep -c 'name=SYNC_BUTTON ' || true)
[ "$syncs_after" -eq $((syncs_before + 1)) ] || x_fail "the dropped widget was not added: $syncs_before before, $syncs_after after"
x_wait_for 'DragImageComponent' gone || x_fail "the drag's picture stayed on the screen"
x_snapshot "$work/manager-toolbar.png"

# The added button is the toolbar's first item; dragged past the middle of "Forward" it moves
# to stand between "Forward" and "Up".
added=$(x_find 'ViewToolbar .*name=NAVIGATION_BAR')
x_find "Wyn_ViewportToolbarButton $(awk '{ print $3 }' <<< "$added") .*name=SYNC_BUTTON" > /dev/null \
  || x_fail "the added button is not the toolbar's first"
read -r fx fy <<< "$(x_centre 'Wyn_ViewportToolbarButton.*name=SYNC_BUTTON')"
forward=$(x_find 'name=FORWARD_BUTTON')
drag "$fx" "$fy" "$(awk '{ print $3 + $5 - 3 }' <<< "$forward")" "$fy"
x_wait_for 'DragImageComponent' gone || x_fail "the drag's picture stayed on the screen"
x_of() { x_find "Wyn_ViewportToolbarButton .*name=$1 " | awk '{ print $3 }'; }
[ "$(x_of FORWARD_BUTTON)" -lt "$(x_of SYNC_BUTTON)" ] && [ "$(x_of SYNC_BUTTON)" -lt "$(x_of UP_BUTTON)" ] \
  || x_fail "the moved button is not between Forward and Up"

# Dragged onto the palette, it leaves the toolbar.
read -r fx fy <<< "$(x_centre 'Wyn_ViewportToolbarButton.*name=SYNC_BUTTON')"
read -r px py <<< "$(x_centre 'id=palette-SEARCH_FIELD_WIDGET')"
drag "$fx" "$fy" "$px" "$py"
x_wait_for 'DragImageComponent' gone || x_fail "the drag's picture stayed on the screen"
syncs_back=$(x_ask layout | grep -c 'name=SYNC_BUTTON ' || true)
[ "$syncs_back" -eq "$syncs_before" ] || x_fail "the button dropped on the palette stayed: $syncs_back buttons, $syncs_before at first"
x_find 'name=NAVIGATION_BAR' > /dev/null || x_fail "the toolbar went"

x_escape_window 'name=Customize'
x_wait_for 'name=toolbarDepth' gone || x_fail "the customise panel stayed open"
x_quit
echo "manager toolbar check passed"
