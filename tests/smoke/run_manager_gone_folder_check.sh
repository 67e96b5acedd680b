#!/usr/bin/env bash
# Folders of the manager's view that go away, through the X server. The library's Presets holds
# "Src" (5 presets), "Gone" (20) and "Big" (200).
# 1. A click on "Src" in the tree, then on "Presets" above it: the tree lists Presets again and
#    deletes its rows' own nodes, the one the view showed "Src" with among them; the view opens
#    Presets and the program goes on answering (it read the deleted node before). Twice.
# 2. A preset of "Src" copied with Ctrl+C; "Gone" opened and removed from outside: the view says
#    its folder is no longer there and the tree drops its row; "Refresh" lists it again without a
#    fault; a paste says that nothing was written and the folder is not made anew.
# 3. "Big" opened while the folder listings are held (as on a slow disk), renamed "Big Renamed"
#    on disk while it is being read, then the listings let go: the view says its folder is gone,
#    a paste writes nowhere (no "Big" made anew), "Refresh" holds; the tree shows the folder's
#    new name by itself, and the renamed folder opened from it lists its 200 presets; renamed back
#    to "Big" on disk, the tree shows "Big" again, which opens, and the program quits cleanly.
#   run_manager_gone_folder_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
bank="$work/Gone Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
presets="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Presets"
make_presets "$presets/Src" 5 Src
make_presets "$presets/Gone" 20 Gone
make_presets "$presets/Big" 200 Big

# list_centre: "x y" in the middle of the view's list.
list_centre() {
  x_ask lists | awk '$1 == 0 && $2 == "list" { printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; exit }'
}
# open_folder name rows: a click on the folder's tree row until the view lists its rows.
open_folder() {
  x_until x_answers lists "^0 list .* reading=0 rows=$2 location=.*/Presets/$1/?\$" -- x_tree_click " name=$1 path=" \
    || x_fail "a click on \"$1\" did not list its $2 presets in the view"
}
# says_gone name: the view says that its folder is no longer there.
says_gone() {
  x_wait_for "juce::Label .* name=locationGone .*text=\"$1\" is no longer there" || x_fail "the view of the removed \"$1\" does not say it is gone"
}
# paste_refused name: a paste from the list's menu into the view of the removed folder says that
# nothing was written, and the folder is not made anew.
paste_refused() {
  local x y words
  read -r x y <<< "$(list_centre)"
  x_until x_seen 'title=Paste$' -- x_click_at "$x" "$y" 3 || x_fail "the list's menu offers no \"Paste\""
  x_choose 'title=Paste$'
  x_wait_for 'name=Error whilst saving' || x_fail "the paste into the removed \"$1\" said nothing"
  words=$(x_ask layout | sed -n 's/^.*juce::Label .* text=\(Error whilst saving\. .*\)$/\1/p' | head -n 1)
  case "$words" in
    *"$presets/$1 is no longer there"*"nothing was written"*) ;;
    *) x_fail "the paste into the removed \"$1\" said \"$words\"" ;;
  esac
  x_until x_seen 'name=Error whilst saving' gone -- x_click 'juce::TextButton.*text=OK' || x_fail "the alert after the paste did not close"
  [ ! -e "$presets/$1" ] || x_fail "the paste made the removed folder \"$1\" anew: $(ls -A "$presets/$1")"
}
refresh() {
  x_click 'name=REFRESH_BUTTON ' || x_fail "the view shows no \"Refresh\" button"
  x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering after \"Refresh\""
}
# tree_lacks pattern: no row of the tree matches.
tree_lacks() {
  ! x_tree_row "$1" > /dev/null
}

# Freed memory is filled with a pattern, not kept for reuse first: a program that reads a
# deleted tree node fails at that read, as under the address sanitizer, rather than now and then.
export GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.perturb=165
x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_until x_seen 'AssetManagerComponent .* name=\.\./.*Gone Bank\.syx ' -- x_click 'name=OMButton|id=OMButton' || x_fail "the manager showed no view at the bank file"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"
x_wait_tree " name=Presets path=$presets/?\$" || { x_ask tree; x_fail "the tree shows no Presets location at $presets"; }
if x_tree_row ' open=0 .* name=Presets ' > /dev/null; then
  x_tree_expand ' name=Presets '
fi
x_wait_tree ' name=Big path=' || x_fail "the opened Presets location shows no \"Big\" folder"

# 1. A sub-folder, then the location above it, twice.
for round in 1 2; do
  open_folder Src 5
  x_until x_answers lists "^0 list .* reading=0 rows=[0-9]+ location=.*/Presets/?\$" -- x_tree_click ' name=Presets ' \
    || x_fail "a click on \"Presets\" after \"Src\" did not open Presets in the view (round $round)"
  x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering after the click on \"Presets\""
  x_wait_tree ' name=Src path=' || x_fail "\"Src\" left the tree"
done

# 2. A preset copied; "Gone" opened and removed from outside.
open_folder Src 5
read -r x y <<< "$(x_ask lists | grep -E -m 1 '^0 [0-9]+ .* file=Src 00001\.syx$' | awk '{ printf "%d %d\n", $3 + 30, $4 + $6 / 2 }')"
[ -n "$x" ] || x_fail "the list of \"Src\" shows no first preset"
x_click_at "$x" $((y + 40))
x_click_at "$x" "$y"
x_wait_for 'Wyn_ListViewComponent::Table .* focused=1' || x_fail "a click in the list of \"Src\" gave it no keyboard focus"
x_key ctrl+c
x_wait_tree ' name=Gone path=' || x_fail "the tree shows no \"Gone\""
open_folder Gone 20
rm -rf "$presets/Gone"
says_gone Gone
x_within 60 tree_lacks ' name=Gone path=' || x_fail "the tree still shows \"Gone\", removed on disk"
x_snapshot "$work/gone-folder.png"
refresh
says_gone Gone
paste_refused Gone

# 3. "Big" renamed while it is being read.
x_wait_tree ' name=Big path=' || x_fail "the tree shows no \"Big\""
[ "$(x_ask listings hold)" = ok ] || x_fail "the program's check channel cannot hold the folder listings"
x_until x_answers lists '^0 list .* reading=1 rows=0 location=.*/Presets/Big/?$' -- x_tree_click ' name=Big path=' \
  || x_fail "a click on \"Big\" did not begin reading it in the view"
mv "$presets/Big" "$presets/Big Renamed"
[ "$(x_ask listings go)" = ok ] || x_fail "the program's check channel cannot let the folder listings go"
says_gone Big
paste_refused Big
refresh
says_gone Big
# The tree lists Presets again by itself: the renamed folder is a row to click, the old name none.
x_wait_tree ' name=Big Renamed path=' || x_fail "the tree does not show \"Big\" under its new name \"Big Renamed\""
x_within 60 tree_lacks ' name=Big path=' || x_fail "the tree still shows \"Big\", renamed on disk"
open_folder 'Big Renamed' 200
x_seen 'name=locationGone' gone || x_fail "the view of \"Big Renamed\" says its folder is gone"
mv "$presets/Big Renamed" "$presets/Big"
says_gone 'Big Renamed'
refresh
x_wait_tree ' name=Big path=' || x_fail "the tree does not show \"Big\" back"
x_within 60 tree_lacks ' name=Big Renamed path=' || x_fail "the tree still shows \"Big Renamed\", renamed back on disk"
open_folder Big 200
x_quit
echo "manager gone folder check passed: clicks on a folder's location, removed and renamed folders said so, pastes wrote nowhere and the program kept answering"
