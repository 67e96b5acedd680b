#!/usr/bin/env bash
# A bank file made in the manager and opened by a double click, through the X server. The editor
# starts on a bank file of its own (preset 7); the manager's tree opens the folder "Mine" of the
# Banks location, whose list's menu makes "New Bank File..." named "Fresh"; a double click on
# the new row asks "Changing Editor Source...", answered OK; the manager's "Orvo-Edit" button brings the editor back.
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

x_start "$exe" "$work"
x_wait_report 'preset source 1, preset 7 ' || fail "the editor did not start on preset 7 of its bank"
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

# The list's own menu, from a right-click below its rows: "New Bank File...", then the name.
read -r lx ly lw lh <<< "$(x_ask lists | awk '$2 == "list" { print $3, $4, $5, $6; exit }')"
[ -n "${lh:-}" ] || { x_ask lists; fail "the view shows no list"; }
x_click_at $((lx + lw / 2)) $((ly + lh / 2)) 3
x_wait_for 'title=New Bank File\.\.\.' || fail "the list's menu offers no \"New Bank File...\""
x_choose 'title=New Bank File\.\.\.'
x_wait_for '^0 .*name=New Bank File Name\.\.\.' || fail "\"New Bank File...\" asked for no name"
# A click in the prompt's field gives it the keys (the bare server's keyboard follows the pointer).
read -r fx fy <<< "$(x_ask layout | awk '
  /^0 / { inside = ($0 ~ /^0 juce::AlertWindow .* name=New Bank File Name\.\.\. /) }
  inside && / juce::TextEditor / { printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; exit }')"
[ -n "${fy:-}" ] || fail "the name prompt shows no field"
x_click_at "$fx" "$fy"
x_wait_for 'juce::TextEditor .* focused=1' || fail "the name field does not take the typed keys"
x_type "Fresh"
x_key Return
x_wait_for '^0 .*name=New Bank File Name\.\.\.' gone || fail "Return left the name prompt open"
[ -f "$banks/Mine/Fresh.syx" ] || fail "no bank file \"Fresh.syx\" was made"
x_wait_answer lists ' file=Fresh\.syx' > /dev/null || { x_ask lists; fail "the list does not show the new bank"; }

# A double click on the new bank's row, then a click on OK in "Changing Editor Source...".
read -r rx ry <<< "$(x_ask lists | awk '/ file=Fresh\.syx/ { printf "%d %d\n", $3 + 30, $4 + $6 / 2; exit }')"
xdotool mousemove "$rx" "$ry" click --repeat 2 --delay 80 1
x_ask sync > /dev/null
x_wait_for '^0 .*name=Changing Editor Source\.\.\.' || fail "the double click asked nothing before the source change"
read -r ox oy <<< "$(x_ask layout | awk '
  /^0 / { inside = ($0 ~ /^0 juce::AlertWindow .* name=Changing Editor Source\.\.\. /) }
  inside && / text=OK / { printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; exit }')"
[ -n "${oy:-}" ] || fail "the question shows no OK button"
x_click_at "$ox" "$oy"
x_wait_for '^0 .*name=Changing Editor Source\.\.\.' gone || fail "OK left the question open"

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
