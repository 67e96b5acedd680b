#!/usr/bin/env bash
# The asset list's effects column, driven through the X server: the strip's manager button shows
# the manager; a click on a bank file of the library's Banks folder in the tree lists its presets
# with their effects; from a row's menu, "View" > "Search" > "Hide Effect Icons" turns the
# effects' icons on. The window, snapshotted before and after with the pointer at the same place,
# has changed (the list was painted again), and the settings the program writes when it quits
# keep the icons on for new lists. The pointer resting on a preset's effects shows the picture of
# its grid, its bypassed amp darkened (snapshotted for the README).
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
bank="$work/Icons Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
set_setting "$settings" ShowEffectIconsInOM 0
banks="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks"
mkdir -p "$banks"
# The bank's first preset keeps its amp (the block in column 0, row 0) bypassed: its words get
# the amp's record after the grid (id, a count of 200 words, the bypass word 28 set), and the
# preset's messages their sums again.
perl -e '
  use strict; use warnings;
  local $/; my @b = unpack ("C*", <STDIN>);
  my $chunk = sub { 12 + $_[0] * 202 };
  my @w;
  for my $m (0 .. 31) { for my $k (0 .. 63) { my $o = $chunk->($m) + 8 + 3 * $k; $w[$m * 64 + $k] = $b[$o] | ($b[$o + 1] << 7) | ($b[$o + 2] << 14); } }
  $w[130] = 106; $w[131] = 200; $w[132 + 28] = 1;
  my $all = 0;
  for my $m (0 .. 31) {
    my $c = $chunk->($m);
    for my $k (0 .. 63) { my $v = $w[$m * 64 + $k]; $all ^= $v; @b[$c + 8 + 3 * $k .. $c + 10 + 3 * $k] = map { ($v >> (7 * $_)) & 0x7F } 0 .. 2; }
    my $x = 0; $x ^= $_ for @b[$c .. $c + 199]; $b[$c + 200] = $x & 0x7F;
  }
  my $f = $chunk->(32);
  @b[$f + 6 .. $f + 8] = map { ($all >> (7 * $_)) & 0x7F } 0 .. 2;
  my $x = 0; $x ^= $_ for @b[$f .. $f + 8]; $b[$f + 9] = $x & 0x7F;
  binmode STDOUT; print pack ("C*", @b);
' < "$HOME/Music/Icons Bank.syx" > "$banks/Icons Bank.syx"


x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_click 'name=OMButton|id=OMButton'
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"

# The library's Banks folder, opened by its button, and the bank file in it chosen.
x_wait_tree ' name=Banks ' || x_fail "the tree shows no Banks folder"
if x_tree_row ' open=0 .* name=Banks ' > /dev/null; then
  x_tree_expand ' name=Banks '
fi
x_wait_tree ' name=Icons Bank\.syx ' || x_fail "the Banks folder lists no \"Icons Bank.syx\""
x_until x_seen 'AssetManagerComponent .* name=[^ ]*Banks/Icons Bank\.syx ' -- x_tree_click ' name=Icons Bank\.syx ' || x_fail "the view did not open the bank file"
x_wait_for 'name=ViewportList ' || x_fail "the view shows no list"

# A row's "#" cell (the third row: under the 22-pixel header, rows of 19) and a resting place for
# the pointer on the manager's tree, away from the list and its preview.
read -r _ _ lx ly _ _ _ <<< "$(x_find 'name=ViewportList ')"
row_x=$((lx + 45))
row_y=$((ly + 22 + 2 * 19 + 9))
read -r _ _ tx ty _ _ _ <<< "$(x_find 'SourceTreeView::ContentComponent')"
rest() {
  xdotool mousemove $((tx + 20)) $((ty + 300))
  x_ask sync > /dev/null
}
row_menu() {
  x_until x_seen 'title=View' -- x_click_at "$row_x" "$row_y" 3 || x_fail "a right-click on a row opened no menu with \"View\""
}

# The row's menu once, closed again: the row is selected as it will be the second time.
row_menu
x_until x_seen 'title=View' gone -- x_key Escape || x_fail "Escape did not close the row's menu"
rest
x_snapshot "$work/tags.png"

row_menu
xdotool mousemove $(x_centre 'title=View')
x_wait_for 'title=Search' || x_fail "\"View\" opened no sub-menu with \"Search\""
xdotool mousemove $(x_centre 'title=Search')
x_wait_for 'title=Hide Effect Icons' || x_fail "\"Search\" opened no sub-menu with \"Hide Effect Icons\""
x_until x_seen 'title=Hide Effect Icons' gone -- x_choose 'title=Hide Effect Icons' || x_fail "the menu stayed open"
rest
x_snapshot "$work/icons.png"
cmp -s "$work/tags.png" "$work/icons.png" && x_fail "the list looks the same after \"Hide Effect Icons\""

# The pointer resting on the first preset's effects cell (right of the icon, "#" and name
# columns) brings up the picture of its grid while the manager's window has the keyboard focus,
# which a click on the selected row gives it (a closed menu does not always hand it back).
manager_focused() {
  x_ask layout | awk '/^0 / { inside = / AssetManagerWindow / } inside && / focused=1/ { found = 1 } END { exit !found }'
}
xdotool mousemove "$row_x" "$row_y" mousedown 1 sleep 0.03 mouseup 1
x_ask sync > /dev/null
x_bounded "a click on a row to give the manager's window the keyboard focus" -- manager_focused
# (the Name column holds a name of 24 characters: the effects column begins some 300 pixels in)
xdotool mousemove $((lx + 400)) $((ly + 22 + 9))
x_ask sync > /dev/null
xdotool mousemove $((lx + 402)) $((ly + 22 + 9))
x_wait_for '^0 GridPreviewComponent ' || x_fail "resting on a preset's effects showed no picture of its grid"
x_snapshot "$work/preview.png"

x_quit
grep -q '<VALUE name="ShowEffectIconsInOM" val="1"' "$settings" \
  || { echo "the settings written at the end do not keep the effect icons on"; exit 1; }
echo "manager effect icons check passed: the row menu's \"Hide Effect Icons\" repainted the list ($work/tags.png, $work/icons.png), the settings keep the icons on and a preset's effects show its grid ($work/preview.png)"
