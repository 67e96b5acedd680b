#!/usr/bin/env bash
# A preset dragged from a list onto a folder row of the source tree, through the X server: the
# tree's Presets location holds two folders, "Source" with one preset and "Target" empty. A plain
# left click on "Source" opens it in the view; the preset's row is pressed, the pointer carried
# in steps onto the "Target" row and let go; the drop's question is answered "OK"; the preset
# file then lies in "Target" byte for byte and no longer in "Source" (a move: one device). A
# plain click on "Target" still opens it in the view, its list showing the preset.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Tree Drop Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"

# The first preset of the smoke bank as a preset file of its own (its 34 messages).
presets="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Presets"
mkdir -p "$presets/Source" "$presets/Target"
make_bank "$work/whole-bank.syx"
perl -e 'binmode STDIN; binmode STDOUT; local $/; my $b = <STDIN>; my $end = 0;
         for (1 .. 34) { $end = index ($b, "\xF7", $end) + 1; die "short bank\n" if $end <= 0; }
         print substr ($b, 0, $end);' < "$work/whole-bank.syx" > "$work/Clean.syx"
cp "$work/Clean.syx" "$presets/Source/Clean.syx"

# row_body pattern: "x y" of a point on the row's name, where a click selects it.
row_body() {
  local line
  line=$(x_tree_row "$1") || return 1
  awk '{ printf "%d %d\n", $3 + 30, $4 + $6 / 2 }' <<< "$line"
}

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings|name=saveButton' || x_fail "no component matching 'name=Workspace Settings|name=saveButton' appeared"
if x_find 'name=Workspace Settings' > /dev/null; then x_save_workspace; fi
x_wait_for 'name=saveButton' || x_fail "the editor did not show"
x_click 'name=OMButton|id=OMButton'
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"
x_wait_for 'SourceTreeView::ContentComponent' || x_fail "the manager did not show its tree"

# The Presets location, opened by its button when it is closed.
x_wait_tree " name=Presets path=$presets\$" || { x_ask tree; x_fail "the tree shows no Presets location at $presets"; }
if x_tree_row ' open=0 .* name=Presets ' > /dev/null; then
  x_tree_expand ' name=Presets '
fi
x_wait_tree ' name=Source ' || x_fail "the opened Presets location shows no \"Source\" folder"
x_wait_tree ' name=Target ' || x_fail "the opened Presets location shows no \"Target\" folder"

# A plain left click on "Source" selects it and opens it in the view.
x_until x_tree_row ' selected=1 .* name=Source ' -- x_tree_click ' name=Source ' || x_fail "a click on \"Source\" did not select it"
x_wait_for 'AssetManagerComponent .* name=[^ ]*Source ' || x_fail "a click on \"Source\" did not open it in the view"
x_wait_answer lists "^0 0 .* name=Smoke 1 file=Clean\.syx\$" || x_fail "the list of \"Source\" does not show the preset"
[ "$(x_ask lists | grep -c "^0 [0-9]")" -eq 1 ] || x_fail "the list of \"Source\" shows more than its one preset"

# The drag: pressed on the preset's row, carried in steps onto "Target", let go there.
read -r sx sy <<< "$(x_find 'RowComp .* title=Row 1$' | awk '{ printf "%d %d\n", $3 + 30, $4 + $6 / 2 }')"
read -r tx ty <<< "$(row_body ' name=Target ')"
xdotool mousemove "$sx" "$sy" mousedown 1
x_ask sync > /dev/null
for step in $(seq 1 12); do
  xdotool mousemove $((sx + (tx - sx) * step / 12)) $((sy + (ty - sy) * step / 12))
  x_ask sync > /dev/null
done
xdotool mousemove_relative 1 0
x_ask sync > /dev/null
xdotool mouseup 1

# The question the tree asks before a drop (on by default), snapshotted for the README.
x_wait_for 'text=Don.t show me this warning again in OM trees\.' || x_fail "the drop asked no question"
x_snapshot "$work/manager-tree-drop.png"
x_click 'TextButton .* text=OK '
moved_to_target() { [ -f "$presets/Target/Clean.syx" ] && [ ! -e "$presets/Source/Clean.syx" ]; }
x_bounded "the dropped preset to move from \"Source\" to \"Target\"" -- moved_to_target
[ -f "$presets/Target/Clean.syx" ] || x_fail "the dropped preset did not reach \"Target\""
cmp "$work/Clean.syx" "$presets/Target/Clean.syx" || x_fail "the preset in \"Target\" differs from the one dragged"
[ ! -e "$presets/Source/Clean.syx" ] || x_fail "the preset stayed in \"Source\": the drop copied instead of moving"
x_snapshot "$work/tree-drop.png"

# A plain left click on "Target" still opens it; its list shows the preset.
x_wait_tree ' name=Target ' || x_fail "\"Target\" left the tree"
x_until x_tree_row ' selected=1 .* name=Target ' -- x_tree_click ' name=Target ' || x_fail "a click on \"Target\" did not select it"
x_wait_for 'AssetManagerComponent .* name=[^ ]*Target ' || x_fail "a click on \"Target\" did not open it in the view"
x_wait_answer lists "^0 0 .* name=Smoke 1 file=Clean\.syx\$" || x_fail "the list of \"Target\" does not show the dropped preset"
x_quit

echo "manager tree drop check passed: a preset row dragged onto the tree's \"Target\" folder moved there byte for byte; clicks on tree rows still open them"
