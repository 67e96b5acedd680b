#!/usr/bin/env bash
# A folder and a bank file made in the manager, and bank rows opened by a double click, through
# the X server. The editor starts on a bank file of its own (preset 7), and a drag of the amp's
# knob edits it. The manager's tree opens the folder "Mine" of the Banks location, whose list's
# menu makes "New Folder..." named "Favourites" and "New Bank File..." named "Fresh": each name
# prompt opens with its field holding the keyboard, the name is typed at once and Return makes
# it (the prompts had given the keyboard to Cancel: the keys went nowhere and Return cancelled).
# A double click on the bank "Other" with the edit held asks "Changing Editor Source..." naming
# the edited preset and offering Save (it had asked only "This may discard unsaved edits..."):
# Save writes the edit into the start bank's preset 7, the other presets as they were, and
# "Other" becomes the source. A double click on "Fresh", nothing edited, asks nothing (it had
# asked the same question) and the manager's "Orvo-Edit" button brings the editor back.
# The editor must then stand on the new bank at its first slot, as SOURCE > Bank File leaves it:
# the editor holds the bank's first preset (blank: no name, no blocks) and SOURCE says "Bank
# File". (Stepping through the bank afterwards is tested headless: on the bare server the
# manager's window stays over the strip.) The bank's row had been taken for a preset of the folder,
# which became the source: "000 : empty", and +, - and the bank menu did nothing.
#   run_manager_new_bank_source_check.sh <Orvo-Edit> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Start Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
banks="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks"
mkdir -p "$banks/Mine"

fail() { echo "new bank source check: $*"; x_snapshot "$work/new-bank-failed.png" || true; x_ask layout | grep -E '^0 ' || true; exit 1; }

# in_window title pattern: "x y", the centre of the first component matching the pattern inside
# the top-level window of that title.
in_window() {
  x_ask layout | awk -v title="$1" -v pattern="$2" '
    /^0 / { inside = ($0 ~ ("^0 [^ ]* .* name=" title " ")) }
    inside && $0 ~ pattern { printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; exit }'
}

# new_item item prompt name: the list's own menu, from a right-click below its rows, then the
# item; its name prompt must hold the keyboard in its field, where the name is typed and Return
# accepts it. The pointer only rests on the prompt (keys go to the window under it on the bare
# server): nothing is clicked in it.
new_item() {
  local lx ly lw lh line
  read -r lx ly lw lh <<< "$(x_ask lists | awk '$2 == "list" { print $3, $4, $5, $6; exit }')"
  [ -n "${lh:-}" ] || { x_ask lists; fail "the view shows no list"; }
  x_until x_seen "title=$1" -- x_click_at $((lx + lw / 2)) $((ly + lh / 2)) 3 || fail "the list's menu offers no \"$1\""
  x_choose "title=$1"
  x_wait_for "^0 .*name=$2 " || fail "\"$1\" asked for no name"
  x_wait_mapped "${2//\\/}" || fail "the X server never showed the name prompt"
  line=$(x_find "^0 .*name=$2 ") || fail "the name prompt went"
  # shellcheck disable=SC2046
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 8 }' <<< "$line")
  x_ask sync > /dev/null
  x_wait_for 'juce::TextEditor .* focused=1' || fail "the name prompt of \"$1\" did not give its field the keyboard"
  x_type "$3"
  x_key Return
  x_wait_for "^0 .*name=$2 " gone || fail "Return left the name prompt of \"$1\" open"
}

# double_click file: a double click on the list row of that file.
double_click() {
  local rx ry
  read -r rx ry <<< "$(x_ask lists | awk -v f=" file=$1" 'index($0, f) { printf "%d %d\n", $3 + 30, $4 + $6 / 2; exit }')"
  [ -n "${ry:-}" ] || { x_ask lists; fail "the list shows no row of $1"; }
  xdotool mousemove "$rx" "$ry" click --repeat 2 --delay 80 1
  x_ask sync > /dev/null
}

make_bank "$banks/Mine/Other.syx" Other
x_start "$exe" "$work"
x_wait_report 'preset source 1, preset 7 ' || fail "the editor did not start on preset 7 of its bank"
bank=$(readlink -f "$bank")
cp "$bank" "$work/bank.0"
turn_knob
x_wait_report 'preset 7 .*edited 1' || fail "the knob's turn did not mark preset 7 edited"
x_click 'name=OMButton|id=OMButton'
x_wait_mapped 'Orvo-Manage' || fail "the X server never showed the \"Orvo-Manage\" window"
x_wait_for 'SourceTreeView::ContentComponent' || fail "the manager did not show its tree"

x_wait_tree " name=Banks path=$banks\$" || { x_ask tree; fail "the tree shows no Banks location at $banks"; }
if x_tree_row ' open=0 .* name=Banks ' > /dev/null; then
  x_tree_expand ' name=Banks '
fi
x_wait_tree ' name=Mine ' || fail "the opened Banks location shows no \"Mine\" folder"
x_tree_click ' name=Mine '
x_wait_for 'AssetManagerComponent .* name=[^ ]*Mine ' || fail "a click on \"Mine\" did not open it in the view"
x_wait_answer lists ' file=Other\.syx' > /dev/null || { x_ask lists; fail "the list does not show the bank \"Other\""; }

# 1. New names, typed into prompts that hold the keyboard; Return makes them.
new_item 'New Folder\.\.\.' 'New Folder Name\.\.\.' Favourites
[ -d "$banks/Mine/Favourites" ] || fail "no folder \"Favourites\" was made"
new_item 'New Bank File\.\.\.' 'New Bank File Name\.\.\.' Fresh
[ -f "$banks/Mine/Fresh.syx" ] || fail "no bank file \"Fresh.syx\" was made"
x_wait_answer lists ' file=Fresh\.syx' > /dev/null || { x_ask lists; fail "the list does not show the new bank"; }

# 2. The bank "Other" with the edit held: the editor's own question, naming the preset, with Save.
double_click 'Other.syx'
x_wait_for '^0 .*name=Changing Editor Source\.\.\.' || fail "the double click asked nothing before the edited preset was left"
x_find 'juce::Label .*Smoke 7.* has unsaved edits' > /dev/null || fail "the question does not name the edited preset: $(alert_text 'Changing Editor Source')"
save=$(in_window 'Changing Editor Source\.\.\.' 'TextButton .* text=Save ')
[ -n "$save" ] || fail "the question offers no Save"
# shellcheck disable=SC2086
x_click_at $save
x_wait_for '^0 .*name=Changing Editor Source\.\.\.' gone || fail "Save left the question open"
x_wait_report 'preset source 1, preset 1 "Other 1 *".*edited 0' || fail "after Save the editor is not on the bank \"Other\""
[ "$(bank_words "$bank" 6)" != "$(bank_words "$work/bank.0" 6)" ] || fail "Save did not write the edit into preset 7 of the start bank"
for slot in 0 5 7 127; do
  [ "$(bank_words "$bank" "$slot")" = "$(bank_words "$work/bank.0" "$slot")" ] || fail "Save changed preset $((slot + 1)) of the start bank"
done

# 3. The new bank, nothing edited: no question, the editor moves to it. (The double click opened
# "Other" in the view: the folder is opened again first.)
x_until x_answers lists ' file=Fresh\.syx' -- x_tree_click ' name=Mine ' || { x_ask lists; fail "the folder \"Mine\" did not open again"; }
double_click 'Fresh.syx'
moved_unasked() {
  x_seen '^0 .*name=Changing Editor Source\.\.\.' && fail "a double click with nothing edited asked \"Changing Editor Source...\""
  x_ask report | grep -q 'preset source 1, preset 1 "", engine blocks \[\], grid shows 0'
}
x_bounded "the editor to move to the new bank" -- moved_unasked

# Back to the editor by the manager's "Orvo-Edit" button, which brings the main window to the front.
for tries in 1 2 3; do
  x_click 'TextButton .* text=Orvo-Edit '
  x_wait_for '^0 StandaloneFilterWindow .* focused=1' && break
done
x_find '^0 StandaloneFilterWindow .* focused=1' > /dev/null || fail "the manager's \"Orvo-Edit\" button did not bring the editor to the front"

# The new bank's slots hold blank presets: no name and no blocks (the start bank's slot 1 is
# "Smoke 1" with three).
x_wait_report 'preset source 1, preset 1 "", engine blocks \[\], grid shows 0' || fail "the editor is not on the new bank's first slot"
x_find 'text=Bank File ' > /dev/null || fail "the SOURCE button does not say \"Bank File\""
x_snapshot "$work/new-bank-source.png"
x_quit
echo "new bank source check passed: the new bank became the source at its first slot"
