#!/usr/bin/env bash
# An import over an edited preset, driven through the X server against the simulated processor
# of either generation, the processor the source. Preset 2 renamed (EDIT lit): RECALL > "Import
# From Preset File" and "Import From CSV File" each ask "Changing Editor Source..." before any
# file chooser opens, with Cancel holding the keyboard; Return keeps the edit, no chooser opens,
# and SAVE then stores the edit: the processor plays preset 2 under its new name.
#   run_recall_import_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> <quartz|granite>
set -euo pipefail
exe="$1"
work="$2"
kind="$3"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"
if [ "$kind" = granite ]; then
  line='status line "Status : Kestrix : Granite'
else
  line='status line "Status : Kestrix : Quartz'
fi

fail() { echo "recall import check ($kind): $*"; x_snapshot "$work/recall-import-failed.png" || true; x_fail "the windows shown:"; }

start_on_processor "$exe" "$work" "$kind" "$line"
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_processor_preset_up 'preset 2 "Sim 2", engine blocks \[106'

rename_preset "Edited 2"
x_wait_report 'preset 2 "Edited 2", .*edited 1' || fail "the new name did not mark preset 2 edited"
for item in 'Import From Preset File' 'Import From CSV File'; do
  recall_asks "$item\$"
  x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question before \"$item\" did not give Cancel the keyboard"
  return_in 'Changing Editor Source' || fail "Return did not answer the question before \"$item\""
  x_wait_report 'preset 2 "Edited 2", .*edited 1' || fail "Return on the question before \"$item\" dropped the edit"
  x_find 'name=Import .*\.\.\.' > /dev/null && fail "a file chooser opened after Cancel on \"$item\""
done

# The edit kept is the one SAVE stores: the processor plays it.
peer_clear
x_click 'name=saveButton'
x_wait_answer "peer playing" '^1 "Edited 2 *"$' > /dev/null || fail "SAVE stored no edit: the processor plays $(x_ask 'peer playing')"
x_quit

echo "recall import check ($kind) passed: both imports asked before replacing the edited preset, Return kept the edit, and SAVE stored it"
