#!/usr/bin/env bash
# The asset manager's window, reached as a user reaches it: the strip's manager button, clicked
# through the X server, shows "Orvo-Manage" with a view at the preset source (the smoke bank in
# the home's Music folder) and the four title-bar buttons; "Settings" opens the application
# settings on Auditions. The view's tree is opened down to the processor's bank A by clicks on its
# rows and the manager window is snapshotted (the picture the README shows); bank A's button lists
# its slots, and "Window" > "Tabbed" puts the view on a tab.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
bank="$work/Manager Bank.syx"
start_on_bank "$exe" "$work" "$bank"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"


x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_find '^0 AssetManagerWindow ' > /dev/null && x_fail "the manager window shows before its button is clicked"

x_until x_seen '^0 AssetManagerWindow .* name=Orvo-Manage ' -- x_click 'name=OMButton|id=OMButton' || x_fail "the manager button showed no \"Orvo-Manage\" window"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"
x_wait_for 'AssetManagerComponent .* name=\.\./.*Manager Bank\.syx ' \
  || x_fail "\"Orvo-Manage\" shows no view at the preset source, the bank file"
for button in View Window Settings Orvo-Edit; do
  x_find "TextButton .* text=$button " > /dev/null || x_fail "the manager's title bar has no \"$button\" button"
done

# "Settings" opens the application settings on their Auditions page; Escape closes them.
x_until x_seen 'TabBarButton .* text=Auditions on=1' -- x_click 'TextButton .* text=Settings ' || x_fail "\"Settings\" did not open the application settings on Auditions"
xdotool mousemove $(x_centre 'name=Application Settings') > /dev/null
x_until x_seen 'TabBarButton .* text=Auditions' gone -- x_key Escape || x_fail "Escape did not close the application settings"

# The processor's node: opened by a click on its button when it is closed, then bank A chosen.
x_wait_tree ' name=Kestrix ' || x_fail "the tree shows no processor node"
if x_tree_row ' open=0 .* name=Kestrix ' > /dev/null; then
  x_tree_expand ' name=Kestrix '
fi
x_wait_tree ' open=1 .* name=Kestrix ' || x_fail "a click on the processor node's button did not open it"
x_wait_tree ' name=Bank A ' || x_fail "the processor node shows no bank A"
x_until x_tree_row ' selected=1 .* name=Bank A ' -- x_tree_click ' name=Bank A ' || x_fail "a click on bank A did not select it"
x_wait_for 'AssetManagerComponent .* name=Kestrix/BankA ' || x_fail "the view did not open the processor's bank A"
# The view's toolbars stand above its list, with the bank's commands.
x_wait_for 'text=Get Bank ' || x_fail "the view shows no toolbar with \"Get Bank\""
x_snapshot "$work/manager.png"

# Bank A's own button lists its slots.
x_until x_tree_row ' open=1 .* name=Bank A ' -- x_tree_expand ' name=Bank A ' || x_fail "a click on bank A's button did not open it"
x_wait_tree ' name=001\.syx ' || x_fail "bank A, opened, lists no slot 001"

# "Window" > "Tabbed" puts the view on a tab named after its location.
x_until x_seen 'title=Tabbed' -- x_click 'TextButton .* text=Window ' || x_fail "\"Window\" opened no menu with \"Tabbed\""
x_until x_seen 'TabBarButton .* text=Kestrix/BankA ' -- x_choose 'title=Tabbed' || x_fail "\"Tabbed\" shows no tab for the view"
x_quit

echo "manager check passed: the manager button showed \"Orvo-Manage\" with a view at the bank file; Settings opened on Auditions; the tree opened to the processor's bank A and its slots; Tabbed put the view on a tab; snapshot $work/manager.png"
