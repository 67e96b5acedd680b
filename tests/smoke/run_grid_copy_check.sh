#!/usr/bin/env bash
# Copies an effect from one cell to another and saves a custom effect, driven through the X
# server as a hand does. Preset 7 of the bank holds AMP 1 at (0, 0), CABINET at (1, 0) and
# DELAY 1 at (0, 1). A right click on AMP 1 and Edit > Copy, a right click on the empty cell
# (2, 3) and Edit > Paste place AMP 2 there with AMP 1's settings: SAVE writes the preset into the
# bank file, whose bytes must hold AMP 2 in that cell with the same values as AMP 1. Then
# Settings > Save Settings on AMP 2, a name typed into "Add Custom Effect..." and Return write the
# effect file into the workspace's effects folder, and Recall Settings brings it back into another
# cell after AMP 2 was deleted. DELAY 1 dragged onto another cell moves there.
# The window is snapshotted with the cell's menu open (the picture the README shows).
set -euo pipefail
exe="$1"
work="$2"
shot="${3:-}"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Copy Bank.syx"
start_on_bank "$exe" "$work" "$bank"
store_default_workspace "$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)"
preset=6

# record_of words effect: the values of the effect's record in a preset's words (from word 130,
# records of an id word and a count; the modifier records come first).
record_of() {
  awk -v id="$2" '{
    pos = 131
    while (pos + 1 <= NF) {
      w = $pos; n = $(pos + 1)
      if (w % 32768 == id) { out = ""; for (k = 0; k < n; k++) out = out " " $(pos + 2 + k); print out; exit }
      if (w == 0 || n < 0) exit
      pos += 2 + n
    }
  }' <<< "$1"
}

# menu_item path...: opens the sub-menus of a shown popup menu in turn and chooses the last item.
menu_item() {
  local item
  for item in "$@"; do
    x_wait_for "title=$item\$" || x_fail "the menu shows no \"$item\""
    x_choose "title=$item\$"
  done
}

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || x_fail "preset 7 is not shown"

x_click 'id=block-0-0 ' 3
menu_item Edit Copy
x_wait_for 'title=Copy$' gone || x_fail "the menu stayed open after Copy"

x_click 'id=block-2-3 ' 3
menu_item Edit 'Paste \(AMP 1\)'
x_wait_report 'engine blocks \[[^]]*107[^]]*\], grid shows 4' || x_fail "the paste placed no second amp"
shown=$(x_cell 2 3)
[ "${shown%|*}" = "AMP 2" ] || x_fail "cell (2, 3) shows \"${shown%|*}\" after the paste, not AMP 2"

x_click 'name=saveButton'
words=$(bank_words "$bank" $preset)
# Cell (2, 3) is processor cell 3 * 4 + 2 = 14: word 34 + 2 * 14.
[ "$(awk '{ print $63 }' <<< "$words")" = 107 ] || x_fail "the saved preset has no AMP 2 in cell (2, 3)"
amp1=$(record_of "$words" 106)
amp2=$(record_of "$words" 107)
[ -n "$amp1" ] && [ "$amp1" = "$amp2" ] || x_fail "the saved AMP 2 does not hold AMP 1's settings: '$amp2' against '$amp1'"

# The paste's settings saved as a custom effect under a name of the user's.
x_click 'id=block-2-3 ' 3
menu_item Settings 'Save Settings'
x_wait_mapped 'Add Custom Effect...' || x_fail "no \"Add Custom Effect...\" window appeared"
x_wait_for 'juce::TextEditor .* text=Amp' || x_fail "the name field does not suggest \"Amp\""
x_click 'juce::TextEditor .* text=Amp'
x_key ctrl+a
x_type "Stage Amp"
x_until x_seen 'name=EffectName' gone -- x_key Return || x_fail "the dialog stayed open after Return"
saved=$(find "$HOME" -path '*Effects*' -name 'Stage Amp.syx' | head -n 1)
[ -n "$saved" ] || x_fail "no \"Stage Amp.syx\" in the effects folder"
[ "$(stat -c %s "$saved")" = 1687 ] || x_fail "the effect file is $(stat -c %s "$saved") bytes, not 1,687"

# AMP 2 deleted, then "Stage Amp" recalled from Settings > Recall Settings > AMP into the empty
# cell (1, 9): the free amp comes back there with the saved settings (processor cell 9 * 4 + 1 = 37,
# word 108). The recall list's "AMP" is the newest of the two menus that name it.
x_click 'id=block-2-3 ' 3
menu_item Delete
x_wait_report 'engine blocks \[106 108 112\], grid shows 3' || x_fail "Delete left AMP 2 in the engine"
x_click 'id=block-1-9 ' 3
menu_item Settings 'Recall Settings'
two_amp_items() { [ "$(x_ask layout | grep -cE 'title=AMP$')" -ge 2 ]; }
x_bounded "the recall list's \"AMP\"" -- two_amp_items
read -r ax ay <<< "$(x_ask layout | grep -E 'title=AMP$' | tail -n 1 | awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }')"
xdotool mousemove "$ax" $((ay - 3))
x_ask sync > /dev/null
xdotool mousemove "$ax" "$ay"
x_ask sync > /dev/null
menu_item 'Stage Amp'
shown=$(x_cell 1 9)
[ "${shown%|*}" = "AMP 2" ] || x_fail "cell (1, 9) shows \"${shown%|*}\" after the recall, not AMP 2"
x_click 'name=saveButton'
words=$(bank_words "$bank" $preset)
[ "$(awk '{ print $109 }' <<< "$words")" = 107 ] || x_fail "the saved preset has no AMP 2 in cell (1, 9) after the recall"
[ "$(record_of "$words" 107)" = "$amp1" ] || x_fail "the recalled AMP 2 does not hold the saved settings"

# DELAY 1 dragged by hand from (0, 1) onto the empty cell (3, 8) moves there; SAVE writes it at
# processor cell 8 * 4 + 3 = 35 (word 104) and empties cell 4 (word 42).
read -r sx sy <<< "$(x_centre 'id=block-0-1 ')"
read -r tx ty <<< "$(x_centre 'id=block-3-8 ')"
xdotool mousemove "$sx" "$sy" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((sx + (tx - sx) * step / 8)) $((sy + (ty - sy) * step / 8))
  x_ask sync > /dev/null
done
xdotool mouseup 1
x_ask sync > /dev/null
shown=$(x_cell 3 8)
[ "${shown%|*}" = "DELAY 1" ] || x_fail "cell (3, 8) shows \"${shown%|*}\" after the drag, not DELAY 1"
x_click 'name=saveButton'
words=$(bank_words "$bank" $preset)
[ "$(awk '{ print $105 }' <<< "$words")" = 112 ] || x_fail "the saved preset has no DELAY 1 in cell (3, 8) after the drag"
[ "$(awk '{ print $43 }' <<< "$words")" = 0 ] || x_fail "the saved preset still has something in cell (0, 1) after the drag"

# The picture: the cell's menu open at Edit, its paste item naming the copied amp.
x_until x_seen 'title=Edit$' -- x_click 'id=block-3-5 ' 3 || x_fail "the menu did not open for the picture"
read -r ex ey <<< "$(x_centre 'title=Edit$')"
xdotool mousemove "$ex" $((ey - 3))
x_ask sync > /dev/null
xdotool mousemove "$ex" "$ey"
x_wait_for 'title=Paste \(AMP 1\)$' || x_fail "the Edit menu did not open for the picture"
x_snapshot "$work/grid-copy-paste.png"
[ -z "$shot" ] || cp "$work/grid-copy-paste.png" "$shot"
xdotool key Escape Escape
x_ask sync > /dev/null
x_quit
echo "grid copy check passed: AMP 1's settings pasted as AMP 2 reached the saved bank, DELAY 1 dragged to (3, 8) was saved there, \"Stage Amp.syx\" written ($saved) and recalled, snapshot $work/grid-copy-paste.png"
