#!/usr/bin/env bash
# A library folder of 10,000 presets, shown in the manager through the X server, keeps the
# program answering while it is read. The view is at the empty Presets folder when the folder
# listings are held (the check channel's "listings hold" of the simulated-processor build, as a
# disk that has stopped answering) and the presets are written: the folder's check starts reading
# them, and the search field takes "lead 12" typed while the folder is still being read. Let go,
# the folder is read while a further key ("3") is typed at once; the list then narrows to the 11
# presets whose names hold "lead 123" (123, 1230-1239), and with the field emptied lists all
# 10,000. The program answers the check channel at every step.
#   run_manager_large_folder_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
bank="$work/Folder Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"

# The first start made the workspace with its library folders; the presets go into its Presets
# once the program runs, so that the program reads them while the check acts.
presets=$(find "$HOME/Documents/Corvane Audio/Workspace" -maxdepth 3 -type d -name Presets | head -n 1)
[ -n "$presets" ] || { echo "the first start made no Presets folder in the workspace"; exit 1; }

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

# The empty folder opened in the view; then the listings held and the 10,000 presets written: the
# folder's check notices them and reads the folder again, which waits while the view is at it.
x_until x_answers lists '^0 list .* reading=0 rows=0 location=.*/Presets/?$' -- x_tree_click ' name=Presets ' \
  || x_fail "a click on the Presets node did not open the folder in the view"
[ "$(x_ask listings hold)" = ok ] || x_fail "the program's check channel cannot hold the folder listings"
make_presets "$presets" 10000 Lead
[ "$(find "$presets" -name 'Lead *.syx' | wc -l)" -eq 10000 ] || x_fail "the 10,000 preset files were not all written"
x_wait_answer lists '^0 list .* reading=1 rows=0 location=.*/Presets/?$' > /dev/null || x_fail "the folder's check did not begin reading the 10,000 presets"

# Typed while the folder is still being read: the field shows the text and the program answers.
# shellcheck disable=SC2086
xdotool mousemove $field click 1 type --delay 40 'lead 12'
x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering while the folder was read"
x_wait_for 'TextEditor .*name=searchField .*text=lead 12' || x_fail "the search field does not show the text typed while the folder was read"
x_answers lists '^0 list .* reading=1 rows=0 location=.*/Presets/?$' || x_fail "the folder was read while its listing was held"

# Let go, and a key typed at once, while the files are read and the list is built.
[ "$(x_ask listings go)" = ok ] || x_fail "the program's check channel cannot let the folder listings go"
xdotool type '3'
x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering while the folder was read"
x_wait_for 'TextEditor .*name=searchField .*text=lead 123' || x_fail "the search field does not show the key typed while the folder was read"
x_wait_answer lists "^0 list .* reading=0 rows=11 location=.*/Presets/?\$" > /dev/null || x_fail "the list did not narrow to the 11 presets that \"lead 123\" finds"
x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering after the search"
shown=$(x_ask lists | grep -E -c '^0 [0-9]+ .* name=Lead 123[0-9]? file=Lead [0-9]{5}\.syx$' || true)
[ "$shown" -gt 0 ] || x_fail "the narrowed list shows no row of a preset named \"Lead 123...\""
others=$(x_ask lists | grep -E '^0 [0-9]+ ' | grep -E -v -c ' name=Lead 123[0-9]? file=' || true)
[ "$others" -eq 0 ] || x_fail "the narrowed list shows rows of other presets"

# The field emptied (select all, delete, Return) lists the whole folder again.
# shellcheck disable=SC2086
xdotool mousemove $field click 1 key ctrl+a BackSpace Return
x_wait_answer lists "^0 list .* rows=10000 location=.*/Presets/?\$" > /dev/null || x_fail "with the field emptied the list did not show the 10,000 presets"
x_within 120 x_answers sync '^ok' || x_fail "the program stopped answering after the search was emptied"
x_quit
echo "manager large folder check passed: 10,000 presets opened; \"lead 12\" typed while the folder's listing was held and \"3\" as it was let go, the program kept answering; the list narrowed to the 11 \"lead 123\" presets and back to 10,000"
