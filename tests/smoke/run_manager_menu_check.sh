#!/usr/bin/env bash
# The asset manager's menus, driven through the X server: the strip's manager button shows the
# bank file that is the preset source; a right-click on one of its presets opens the row's menu
# (snapshotted with the menu drawn over the manager, the picture the README shows); "Clear"
# empties the preset, and "Save Bank" from the same menu writes the bank file. Its bytes must then
# differ in that one preset and nowhere else.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Menu Bank.syx"
start_on_bank "$exe" "$work" "$bank"

# slots_changed old new: the numbers (1-128) of the presets whose bytes differ, or "size".
slots_changed() {
  perl -e '
    my ($a, $b) = @ARGV;
    local $/; open my $x, "<", $a or die; binmode $x; my $p = <$x>; open my $y, "<", $b or die; binmode $y; my $q = <$y>;
    if (length $p != length $q) { print "size\n"; exit 0; }
    my @changed = grep { substr ($p, ($_ - 1) * 6487, 6487) ne substr ($q, ($_ - 1) * 6487, 6487) } 1 .. 128;
    print join (" ", @changed), "\n";
  ' "$1" "$2"
}

# row_menu: right-clicks the fourth row of the manager's list and waits for its menu.
row_menu() {
  local line x y
  line=$(x_find 'name=ViewportList') || x_fail "the manager shows no list"
  x=$(awk '{ print $3 + 80 }' <<< "$line")
  y=$(awk '{ print $4 + 90 }' <<< "$line")
  xdotool mousemove "$x" "$y" mousedown 3 sleep 0.03 mouseup 3
  x_wait_for 'title=Save Bank' || { x_snapshot "$work/fail.png"; x_ask layout | grep -iE "menu|title=|ViewportList" | head -30; x_fail "the row's menu did not open"; }
}

cp "$bank" "$work/bank.0"
x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings|name=saveButton' || x_fail "no component matching 'name=Workspace Settings|name=saveButton' appeared"
if x_find 'name=Workspace Settings' > /dev/null; then x_click 'TextButton.*id=save '; fi
x_wait_for 'name=saveButton' || x_fail "no component matching 'name=saveButton' appeared"

x_click 'name=OMButton'
x_wait_for 'name=ViewportList' || x_fail "the manager did not show its list"
x_ask sync > /dev/null

row_menu
x_snapshot "$work/manager-menu.png"
x_choose 'title=Clear'
x_wait_for 'title=Save Bank' gone || x_fail "the menu stayed open"

row_menu
x_choose 'title=Save Bank'
x_ask sync > /dev/null
cp "$bank" "$work/bank.1"
changed=$(slots_changed "$work/bank.0" "$work/bank.1")
[ -n "$changed" ] && [ "$changed" != size ] && [ "$(wc -w <<< "$changed")" -eq 1 ] \
  || { echo "Clear and Save Bank changed presets '$changed', not exactly one"; exit 1; }
x_quit
echo "manager menu check passed (preset $changed cleared)"
