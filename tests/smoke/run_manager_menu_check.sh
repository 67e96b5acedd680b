#!/usr/bin/env bash
# The asset manager's menus, driven through the X server: the strip's manager button shows the
# manager; a right-click on the processor's bank A in the source tree opens the node's menu,
# with the processor's bank commands that a bank node offers (snapshotted with the menu drawn
# over the manager, the picture the README shows); "Add View To Favorites" from it writes one
# favourite file into the library's favourites folder. The processor's own node offers the
# commands for all of it, which a bank's node does not. With no processor answering, bank A's
# "Sync And Backup This Bank..." says so at once, before any bank is chosen or asked for (it had
# waited 10 s for the first preset's answer).
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Menu Bank.syx"
start_on_bank "$exe" "$work" "$bank"

favourites() { find "$HOME" -path '*Favorites*' -type f | wc -l; }

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings|name=saveButton' || x_fail "no component matching 'name=Workspace Settings|name=saveButton' appeared"
if x_find 'name=Workspace Settings' > /dev/null; then x_save_workspace; fi
x_wait_for 'name=saveButton' || x_fail "no component matching 'name=saveButton' appeared"

x_until x_seen 'SourceTreeView::ContentComponent' -- x_click 'name=OMButton' || x_fail "the manager did not show its tree"
x_ask sync > /dev/null
before=$(favourites)

# A right-click on the processor's bank A, a row of the tree as it opens.
x_wait_tree ' name=Bank A ' || x_fail "the manager's tree shows no bank A"
x_until x_seen 'title=Add View To Favorites' -- x_tree_click ' name=Bank A ' 3 || x_fail "the node's menu did not open"
x_find 'title=Download This Bank' > /dev/null || x_fail "bank A's menu lacks the processor's bank commands"
x_find 'title=Sync And Backup This Bank' > /dev/null || x_fail "bank A's menu lacks the sync"
x_find 'title=Send This Bank' > /dev/null || x_fail "bank A's menu lacks Send This Bank"
# The whole processor's commands belong to its own node, not to each bank's.
for whole in 'Download All Banks' 'Send All Cabs'; do
    x_find "title=$whole" > /dev/null && x_fail "bank A's menu offers '$whole'"
done
x_snapshot "$work/manager-menu.png"

x_until x_seen 'title=Add View To Favorites' gone -- x_choose 'title=Add View To Favorites' || x_fail "the menu stayed open"
x_ask sync > /dev/null
after=$(favourites)
[ "$after" -eq $((before + 1)) ] || { echo "favourites before $before, after $after: the command wrote no favourite"; exit 1; }

# The processor's own node offers what concerns all of it, and no single bank's commands.
x_wait_tree ' name=Kestrix ' || x_fail "the manager's tree shows no processor node"
x_until x_seen 'title=Add View To Favorites' -- x_tree_click ' name=Kestrix ' 3 || x_fail "the processor node's menu did not open"
x_find 'title=Download All Banks' > /dev/null || x_fail "the processor node's menu lacks Download All Banks"
x_find 'title=Send All Cabs' > /dev/null || x_fail "the processor node's menu lacks Send All Cabs"
x_find 'title=Send This Bank' > /dev/null && x_fail "the processor node's menu offers Send This Bank"
x_until x_seen 'title=Add View To Favorites' gone -- x_choose 'title=Refresh' || x_fail "the processor node's menu stayed open"

# No processor answers here: the sync says so at once.
x_until x_seen 'title=Sync And Backup This Bank' -- x_tree_click ' name=Bank A ' 3 || x_fail "bank A's menu did not open again"
x_until x_seen 'title=Sync And Backup This Bank' gone -- x_choose 'title=Sync And Backup This Bank' || x_fail "bank A's menu stayed open"
x_wait_for 'AlertWindow .* name=Sync And Backup\.\.\. |name=Sync Banks From Hardware' || x_fail "the sync said nothing"
x_find 'name=Sync Banks From Hardware' > /dev/null && x_fail "with no processor answering the sync asked which banks to sync"
words=$(alert_text 'Sync And Backup')
[[ "$words" == "Sync And Backup.... Sync And Backup Failed! No processor answers"* ]] || x_fail "the sync without a processor said \"$words\""
x_until x_seen 'AlertWindow .* name=Sync And Backup\.\.\. ' gone -- x_click 'TextButton .*text=OK ' || x_fail "the sync's words stayed up"
x_quit
echo "manager menu check passed"
