#!/usr/bin/env bash
# Renaming from a list row's menu, driven through the X server. The strip's manager button shows
# the manager on the preset source, a bank file; a right-click on a preset's row opens the row's
# menu (snapshotted with the menu drawn over the manager, the picture the README shows); its
# "Rename..." opens the rename dialog with the asset name ready to be typed over; the typed name
# and Return rename the row in the list, and "Save Bank" from the row's menu writes it into the
# bank file, the other presets as they were. Then in the workspace's preset folder: a file name
# that another file has is refused with a message and that file keeps its bytes; a free one,
# with the names linked, renames the file on disk and the name inside it.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Rename Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
bank=$(readlink -f "$bank")

# preset_name file slot: the name a preset of a file holds, one character a word from word 2.
preset_name() {
  bank_words "$1" "$2" | awk '{ for (i = 3; i <= NF && $i != 0; ++i) printf "%c", $i; print "" }'
}

# make_preset file slot: one preset of a generated bank as a file of its own (its dump messages).
make_preset() {
  make_bank "$work/whole.syx"
  perl -e '
    my ($file, $want) = @ARGV;
    open my $in, "<", $file or die; binmode $in; my @b = unpack ("C*", do { local $/; <$in> }); close $in;
    my ($i, $slot, @out) = (0, -1);
    while ($i < @b) {
      my $end = $i; $end++ while $b[$end] != 0xF7;
      $slot = $b[$i + 7] if $b[$i + 5] == 0x77;
      push @out, @b[$i .. $end] if $slot == $want;
      $i = $end + 1;
    }
    binmode STDOUT; print pack ("C*", @out);
  ' "$work/whole.syx" "$2" > "$1"
  rm -f "$work/whole.syx"
}

# A folder of presets: two files, one of whose names the rename will ask for.
presets="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Presets"
mkdir -p "$presets"
make_preset "$presets/Clean.syx" 2
make_preset "$presets/Taken.syx" 3
cp "$presets/Taken.syx" "$work/taken.before"

# list_row pattern: the line of the first list row on screen that the extended pattern matches.
list_row() {
  x_ask lists | grep -E -m 1 -- "$1"
}
# wait_row pattern: waits until a row on screen matches.
wait_row() {
  x_wait_answer lists "$1" > /dev/null
}
# row_menu pattern: a right-click on the row's name, as a hand gives it.
row_menu() {
  local line x y h
  line=$(list_row "$1") || x_fail "no row matches '$1'"
  read -r _ _ x y _ h _ <<< "$line"
  x_click_at $((x + 60)) $((y + h / 2)) 3
}
choose_rename() {
  x_find '^0 .* name=Rename Asset\.\.\. ' > /dev/null && return 0
  row_menu "$1"
  x_wait_for 'title=Rename\.\.\.' || x_fail "the row's menu offers no \"Rename...\""
  x_choose 'title=Rename\.\.\.'
}
# open_rename_dialog pattern: the row's menu, then its "Rename...", and the dialog open with the
# asset name's field holding the keyboard focus.
# The menu is opened again when the dialog did not come (a menu can close unchosen on a loaded
# server).
open_rename_dialog() {
  x_until x_seen '^0 .* name=Rename Asset\.\.\. ' -- choose_rename "$1" || x_fail "\"Rename...\" opened no \"Rename Asset...\" dialog"
  x_wait_mapped 'Rename Asset...' || x_fail "the X server never showed the rename dialog"
  x_wait_for 'name=AssetNameEditor .* focused=1' || x_fail "the asset name's field does not take the typed keys"
}
# wait_file_name file slot name: waits until the file's preset holds that name.
wait_file_name() {
  local tries
  for tries in $(seq 1 600); do
    [ "$(preset_name "$1" "$2" 2> /dev/null)" = "$3" ] && return 0
    sleep 0.05
  done
  return 1
}

x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_until x_seen 'AssetManagerComponent .* name=\.\./.*Rename Bank\.syx ' -- x_click 'name=OMButton|id=OMButton' || x_fail "the manager shows no view at the bank file"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the manager window"
wait_row ' name=Smoke 10 ' || x_fail "the bank file's list shows no \"Smoke 10\""

# 1. A bank file's preset: the row's menu, drawn over the manager, then Rename with Return.
x_until x_seen 'title=Rename\.\.\.' -- row_menu ' name=Smoke 10 ' \
  || x_fail "a right-click on a preset's row opened no menu with \"Rename...\""
x_find 'title=Save Bank' > /dev/null || x_fail "the row's menu in a bank file offers no \"Save Bank\""
x_snapshot "$work/manager-row-menu.png"
x_until x_seen 'title=Rename\.\.\.' gone -- x_key Escape || x_fail "Escape left the row's menu open"

open_rename_dialog ' name=Smoke 10 '
x_find 'name=AssetNameEditor .* text=Smoke 10( |$)' > /dev/null || x_fail "the dialog does not start from the asset's name"
x_find 'name=FileNameEditor .* text=Rename Bank\.syx( |$)' > /dev/null || x_fail "the dialog does not start from the file's name"
x_type "Renamed Lead"
x_find 'name=AssetNameEditor .* text=Renamed Lead( |$)' > /dev/null || x_fail "the typed name did not replace the asset's name"
x_until x_seen '^0 .* name=Rename Asset\.\.\. ' gone -- x_key Return || x_fail "Return left the rename dialog open"
wait_row ' name=Renamed Lead file=Rename Bank\.syx' || x_fail "the list does not show the new name"
list_row ' name=Smoke 10 ' > /dev/null && x_fail "the list still shows the old name"
# Escape is CANCEL: what was typed is dropped.
open_rename_dialog ' name=Renamed Lead '
x_type "Never Kept"
x_until x_seen '^0 .* name=Rename Asset\.\.\. ' gone -- x_key Escape || x_fail "Escape left the rename dialog open"
list_row ' name=Never Kept ' > /dev/null && x_fail "a cancelled rename renamed the row"
list_row ' name=Renamed Lead ' > /dev/null || x_fail "a cancelled rename lost the row's name"
# In a bank file the rename waits for the bank's save.
[ "$(preset_name "$bank" 9)" = "Smoke 10" ] || x_fail "the bank file changed before it was saved"

x_until x_seen 'title=Save Bank' -- row_menu ' name=Renamed Lead ' || x_fail "the renamed row's menu offers no \"Save Bank\""
x_choose 'title=Save Bank'
wait_file_name "$bank" 9 "Renamed Lead" || x_fail "\"Save Bank\" did not write the new name into the bank file"
for slot in 0 8 10 127; do
  [ "$(preset_name "$bank" "$slot")" = "Smoke $((slot + 1))" ] || x_fail "saving the rename changed preset $slot"
done
[ "$(find "$(dirname "$bank")" -type f | wc -l)" -eq 1 ] || x_fail "the rename left other files beside the bank file"

# 2. The workspace's preset folder, opened from the tree.
x_tree_click ' path=.*/OrvoEdit/Presets/?$' || x_fail "the tree shows no preset folder"
x_wait_for 'AssetManagerComponent .* name=.*OrvoEdit/Presets' || x_fail "a click on the preset folder did not open it"
wait_row ' file=Clean\.syx$' || x_fail "the preset folder's list shows no Clean.syx"
wait_row ' file=Taken\.syx$' || x_fail "the preset folder's list shows no Taken.syx"

# A file name another file has: said, and nothing renamed on disk.
open_rename_dialog ' file=Clean\.syx$'
x_click_in_dialog 'Rename Asset\.\.\.' 'name=FileNameEditor ' || x_fail "the dialog has no file name field"
x_key ctrl+a
x_type "Taken"
x_find 'name=FileNameEditor .* text=Taken( |$)' > /dev/null || x_fail "the typed file name did not replace the old one"
x_click_in_dialog 'Rename Asset\.\.\.' 'name=RENAME ' || x_fail "the dialog has no RENAME button"
x_wait_for 'AlertWindow .* name=Rename File\.\.\. ' || x_fail "renaming onto a taken name said nothing"
x_find 'juce::Label .*already exists' > /dev/null || x_fail "the message does not say that the name is taken"
x_click 'juce::TextButton.*text=OK' || x_fail "the message has no OK button"
x_wait_for 'AlertWindow .* name=Rename File\.\.\. ' gone || x_fail "OK left the message open"
cmp -s "$presets/Taken.syx" "$work/taken.before" || x_fail "renaming onto Taken.syx changed that file"
[ -f "$presets/Clean.syx" ] || x_fail "the refused rename moved Clean.syx"

# A free file name, typed, then the link switched on: the asset name follows the file name, the
# file is renamed on disk and holds the new asset name.
open_rename_dialog ' file=Clean\.syx$'
x_click_in_dialog 'Rename Asset\.\.\.' 'name=FileNameEditor ' || x_fail "the dialog has no file name field"
x_key ctrl+a
x_type "Lead Two.syx"
x_click_in_dialog 'Rename Asset\.\.\.' 'name=Link Asset and File Names ' || x_fail "the dialog has no link toggle"
x_find 'name=Link Asset and File Names .* on=1' > /dev/null || x_fail "a click did not switch the link on"
x_find 'name=AssetNameEditor .* text=Lead Two( |$)' > /dev/null || x_fail "switching the link on did not give the asset the file's name"
x_find 'name=FileNameEditor .* text=Lead Two\.syx( |$)' > /dev/null || x_fail "switching the link on changed the typed file name"
x_click_in_dialog 'Rename Asset\.\.\.' 'name=RENAME ' || x_fail "the dialog has no RENAME button"
x_wait_for '^0 .* name=Rename Asset\.\.\. ' gone || x_fail "RENAME left the rename dialog open"
wait_row ' name=Lead Two file=Lead Two\.syx$' || x_fail "the list does not show the renamed file"
[ ! -e "$presets/Clean.syx" ] || x_fail "the old file is still there after the rename"
[ "$(preset_name "$presets/Lead Two.syx" 2)" = "Lead Two" ] || x_fail "the renamed file does not hold the new name"
cmp -s "$presets/Taken.syx" "$work/taken.before" || x_fail "the rename changed Taken.syx"
[ "$(find "$presets" -type f | wc -l)" -eq 2 ] || x_fail "the folder does not hold exactly its two files"
x_quit

echo "manager rename check passed: a bank file's row menu renamed a preset and Save Bank wrote it; in a folder a taken file name was refused and a free one renamed the file; snapshot $work/manager-row-menu.png"
