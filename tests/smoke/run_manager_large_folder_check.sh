#!/usr/bin/env bash
# A library folder of 10,000 presets, opened in the manager through the X server, keeps the
# program answering while it is read: the click on the tree's Presets node that opens the folder,
# a click in the view's search field and the typed text go out in one go, so that the keys come
# while the folder is still being read. The program answers the check channel throughout, the
# field shows the typed text, the list then narrows to the 111 presets whose names hold "lead 12"
# (12, 120-129, 1200-1299) and, with the field emptied, lists all 10,000.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
bank="$work/Folder Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"

# The first start made the workspace with its library folders; the presets go into its Presets.
presets=$(find "$HOME/Documents/Corvane Audio/Workspace" -maxdepth 3 -type d -name Presets | head -n 1)
[ -n "$presets" ] || { echo "the first start made no Presets folder in the workspace"; exit 1; }
make_presets "$presets" 10000 Lead
[ "$(find "$presets" -name 'Lead *.syx' | wc -l)" -eq 10000 ] || { echo "the 10,000 preset files were not all written"; exit 1; }

x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_until x_seen 'AssetManagerComponent .* name=\.\./.*Folder Bank\.syx ' -- x_click 'name=OMButton|id=OMButton' || x_fail "the manager showed no view at the bank file"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"

# The library's node, opened when it is closed, shows its Presets folder.
x_wait_tree ' name=Presets ' || {
  node=$(x_ask tree | awk '/ open=0 / { for (i = 1; i <= NF; i++) if ($i ~ /^name=/) { sub(/^name=/, "", $i); print $i; exit } }')
  [ -n "$node" ] && x_tree_expand " name=$node "
  x_wait_tree ' name=Presets ' || x_fail "the tree shows no Presets folder"
}
field=$(x_centre 'TextEditor .*name=searchField') || x_fail "the view shows no search field"
line=$(x_tree_row ' name=Presets ') || x_fail "the tree shows no Presets folder"
read -r _ _ tx ty _ th _ <<< "$line"

# The folder opened, the field clicked and the first key typed, with no wait between them; the
# answer right after says whether the files were still being read (reading=1) or read already;
# then the rest of the text.
# shellcheck disable=SC2086
xdotool mousemove $((tx + 30)) $((ty + th / 2)) mousedown 1 sleep 0.03 mouseup 1 mousemove $field click 1 type 'l'
early=$(x_ask lists | grep -E -m 1 -o '^0 list .* reading=[01] rows=[0-9]+' | grep -E -o 'reading=[01] rows=[0-9]+' || true)
xdotool type --delay 40 'ead 12'
x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering while the folder was read"

x_wait_for 'TextEditor .*name=searchField .*text=lead 12' || x_fail "the search field does not show the typed text"
x_wait_answer lists "^0 list .* rows=111 location=.*/Presets/?\$" > /dev/null || x_fail "the list did not narrow to the 111 presets that \"lead 12\" finds"
x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering after the search"
shown=$(x_ask lists | grep -E -c '^0 [0-9]+ .* name=Lead (12|12[0-9]|12[0-9][0-9]) file=Lead [0-9]{5}\.syx$' || true)
[ "$shown" -gt 0 ] || x_fail "the narrowed list shows no row of a preset named \"Lead 12...\""
others=$(x_ask lists | grep -E '^0 [0-9]+ ' | grep -E -v -c ' name=Lead (12|12[0-9]|12[0-9][0-9]) file=' || true)
[ "$others" -eq 0 ] || x_fail "the narrowed list shows rows of other presets"

# The field emptied (select all, delete, Return) lists the whole folder again.
# shellcheck disable=SC2086
xdotool mousemove $field click 1 key ctrl+a BackSpace Return
x_wait_answer lists "^0 list .* rows=10000 location=.*/Presets/?\$" > /dev/null || x_fail "with the field emptied the list did not show the 10,000 presets"
x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering after the search was emptied"
x_quit
echo "manager large folder check passed: 10,000 presets opened with the search typed at once (first answer after the first key: ${early:-none}); the program kept answering, the list narrowed to the 111 \"lead 12\" presets and back to 10,000"
