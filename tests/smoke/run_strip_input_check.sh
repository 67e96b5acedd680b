#!/usr/bin/env bash
# The control strip used through the X server as a user's mouse and keys use it, on the smoke
# bank at preset 7 (shown as 006: the display offset is 0):
# - a click where the skin draws the preset number opens the number editor there, not the bank
#   menu; a typed number recalls that preset; typed text that names no preset ("Z1") recalls
#   nothing and is refused in words;
# - a click on the menu button opens the bank menu;
# - the window scales the editor: a stored width opens it at that scale with the editor's
#   proportions, the maximise button keeps it, a drag of its border scales the editor with it, and
#   "Reset Window Size..." gives the editor its own size again;
# - "Show Tooltips" in the settings shows tips at once.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
start_on_bank "$exe" "$work" "$work/Strip Bank.syx"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
set_setting "$settings" presetDisplayOffset 0
set_setting "$settings" showTooltips 0
set_setting "$settings" windowWidth 700
set_setting "$settings" windowHeight 400



current_preset() {
  x_ask report | sed -n 's/^Orvo-Edit: preset source [0-9-]*, preset \([0-9-]*\) .*/\1/p'
}

size_of() {
  x_find "$1" | awk '{ print $5 "x" $6 }'
}

x_start "$exe" "$work"
[ "$(current_preset)" = 7 ] || x_fail "the program did not start on preset 7"

# ---- the window scales the editor and keeps its proportions ----
# The editor fills the window's content whatever the window's size: it is drawn at the content's
# width divided by its own.
fills_content() {
  local editor content
  editor=$(size_of ' KestrixComponent ')
  content=$(size_of ' WindowedMagnifierComponentPeer ')
  [ "$editor" = "$content" ] || x_fail "$1: the editor shows at $editor in a content of $content"
}
# The stored width is kept; the height follows from it rather than from the stored 400.
window_size=$(size_of '^0 StandaloneFilterWindow ')
[ "${window_size%x*}" = 700 ] || x_fail "the window opened $window_size wide, not at its stored width 700"
fills_content "a window of stored size 700x400"
[ "$(size_of ' WindowedMagnifierComponentPeer ')" != 1024x642 ] || x_fail "the editor shows unscaled in a 700 wide window"

x_click 'name=maximise'
[ "$(size_of '^0 StandaloneFilterWindow ')" = "$window_size" ] || x_fail "the maximise button changed the window to $(size_of '^0 StandaloneFilterWindow ')"
fills_content "maximise"

read -r wx wy ww wh < <(x_find '^0 StandaloneFilterWindow ' | awk '{ print $3, $4, $5, $6 }')
xdotool mousemove $((wx + ww - 2)) $((wy + wh - 2)) mousedown 1 mousemove $((wx + ww - 100)) $((wy + wh - 80)) \
  sleep 0.05 mousemove $((wx + ww - 200)) $((wy + wh - 160)) mouseup 1
x_ask sync > /dev/null
dragged=$(size_of '^0 StandaloneFilterWindow ')
[ "${dragged%x*}" -lt "${window_size%x*}" ] || x_fail "a drag of the border left the window at $dragged"
fills_content "a drag of the border"

x_until x_seen 'title=Reset Window Size\.\.\.' -- x_click 'name=settingsButton|id=settingsButton' || x_fail "the settings menu shows no \"Reset Window Size...\""
x_until x_seen 'title=Reset Window Size\.\.\.' gone -- x_choose 'title=Reset Window Size\.\.\.' || x_fail "the settings menu stayed open"
[ "$(size_of ' KestrixComponent ')" = 1024x642 ] || x_fail "after the reset the editor shows at $(size_of ' KestrixComponent ')"
fills_content "\"Reset Window Size...\""

# ---- the number is clicked where the skin draws it ----
skin="$(dirname "$exe")/Skins/Obsidian/Obsidian.sorvy"
widget=$(perl -0 -ne 'print $1 if /(<Widget name="presetDisplay".*?\/>)/s' "$skin")
text_x=$(sed -n 's/.*textOffsetX="\(-*[0-9]*\)".*/\1/p' <<< "$widget" | head -n 1)
text_y=$(sed -n 's/.*textOffsetY="\(-*[0-9]*\)".*/\1/p' <<< "$widget" | head -n 1)
[ -n "$text_x" ] && [ -n "$text_y" ] || x_fail "the shipped skin gives the preset number no place"
read -r dx dy dw dh < <(x_find ' name=PresetDisplayComponent ' | awk '{ print $3, $4, $5, $6 }')
# The line is drawn vertically centred in a box of the display's height at the text offset; the
# click goes on its first digit.
first_digit_x=$((dx + text_x + 4))
line_y=$((dy + text_y + dh / 2))

x_click_at "$first_digit_x" "$line_y"
x_find 'MenuWindow' > /dev/null && x_fail "a click on the number's first digit opened the bank menu"
x_wait_for 'juce::TextEditor .* text=006 focused=1' || x_fail "a click on the number's first digit did not open the number editor on 006"
read -r ex ey ew eh < <(x_find 'juce::TextEditor .* text=006 focused=1' | awk '{ print $3, $4, $5, $6 }')
[ "$ex" -le "$first_digit_x" ] && [ "$first_digit_x" -lt $((ex + ew)) ] \
  || x_fail "the number editor opened at x $ex..$((ex + ew)), not over the number drawn at $first_digit_x"

x_type 12
x_key Return
recalled_13() { [ "$(current_preset)" = 13 ]; }
x_bounded "typing 12 into the number editor to recall preset 13 (shown 012)" -- recalled_13

x_until x_seen 'juce::TextEditor .* text=012 focused=1' -- x_click_at "$first_digit_x" "$line_y" || x_fail "the number editor did not open again on 012"
# A letter outside the banks reaches the field as typed (it was dropped, and "Z1" recalled preset
# 1): the text names no preset, recalls nothing, and the strip says so.
x_type Z1
x_until x_seen 'juce::TextEditor .* text=Z1 focused=1' gone -- x_key Return || x_fail "Return did not close the number editor on Z1"
x_wait_for '^0 juce::AlertWindow .* name=Preset Number\.\.\. ' || x_fail "typed text that names no preset was refused without a word"
x_ask layout | grep -q 'juce::Label .* text=Preset Number\.\.\.\. "Z1" names no preset of this source: type a number from ' \
  || x_fail "the refusal does not name what was typed: $(x_ask layout | grep -m 1 'text=Preset Number')"
x_until x_seen '^0 juce::AlertWindow .* name=Preset Number\.\.\. ' gone -- x_key Return || x_fail "the refusal did not close"
[ "$(current_preset)" = 13 ] || x_fail "typed text that is no number recalled preset $(current_preset)"

# ---- the menu button opens the bank menu ----
x_until x_seen 'MenuWindow' -- x_click 'name=presetMenu ' || x_fail "a click on the menu button opened no bank menu"
x_wait_for 'title=012 : Smoke 13' || x_fail "the bank menu does not list the bank's presets"
x_snapshot "$work/bank-menu.png"
x_until x_seen 'MenuWindow' gone -- x_key Escape || x_fail "Escape did not close the bank menu"
[ "$(current_preset)" = 13 ] || x_fail "closing the bank menu changed the preset"

# ---- "Show Tooltips" takes effect at once ----
x_until x_seen 'title=Application Settings\.\.\.' -- x_click 'name=settingsButton|id=settingsButton' || x_fail "the settings menu shows no \"Application Settings...\""
x_until x_seen 'TabBarButton .* text=Mouse' -- x_choose 'title=Application Settings\.\.\.' || x_fail "the application settings show no Mouse page"
x_until x_seen 'text=Show Tooltips on=0' -- x_click 'TabBarButton .* text=Mouse' || x_fail "the Mouse page shows no \"Show Tooltips\" switched off"
x_until x_seen 'text=Show Tooltips on=1' -- x_click 'text=Show Tooltips on=0' || x_fail "\"Show Tooltips\" did not switch on"
x_until x_seen 'text=Show Tooltips' gone -- x_key Escape || x_fail "Escape did not close the application settings"
x_find 'TooltipWindow' > /dev/null && x_fail "a tip is shown before the pointer rests anywhere"
read -r tx ty tw th < <(x_find 'name=presetUpButton|id=presetUpButton' | awk '{ print $3, $4, $5, $6 }')
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) sleep 0.05 mousemove $((tx + tw / 2 + 1)) $((ty + th / 2))
x_wait_for 'TooltipWindow' || x_fail "no tip was shown over the preset-up button after \"Show Tooltips\" was switched on"

x_snapshot "$work/strip-input.png"
x_quit

echo "strip input check passed: the number opens where it is drawn, typed numbers recall and text does not, the menu button opens the bank menu, the window keeps the editor's size, tips switch on at once"
