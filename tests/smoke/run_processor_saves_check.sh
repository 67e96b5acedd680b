#!/usr/bin/env bash
# The strip's saves and recalls with the processor as the source, driven through the X server
# against the simulated Quartz and judged by the report and what the processor received and plays.
# - A click on SAVE stores preset 2 once; Return afterwards, the pointer over the editor, stores
#   nothing more. A click on preset up steps to preset 3; Return afterwards steps no further. The
#   strip's buttons draw no keyboard focus, so Return must not press them; Ctrl+S still stores.
# - Preset 3 renamed (EDIT lit): RECALL > "Last Saved Version" asks "Changing Editor Source..."
#   with Cancel holding the keyboard; Return keeps the edit; OK shows "Sim 3" as stored.
# - Renamed again, SAVE AS > "Save To New Location..." to 059 (preset 60) as "Q Verb": the
#   processor stores "Q Verb" in its slot 59 and goes back to preset 3 as stored, and the editor shows that, EDIT
#   dark, not the edit under preset 3's name.
#   run_processor_saves_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

fail() { echo "processor saves check: $*"; x_snapshot "$work/processor-saves-failed.png" || true; x_fail "the windows shown:"; }

# return_over_editor: Return with the pointer resting in the middle of the main window (keys go
# to the window under the pointer), handled before it returns.
return_over_editor() {
  local main
  main=$(x_find '^0 [^ ]*StandaloneFilterWindow') || fail "the main window is gone"
  # shellcheck disable=SC2046
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$main")
  x_ask sync > /dev/null
  x_key Return
}

start_on_processor "$exe" "$work" quartz 'status line "Status : Kestrix : Quartz'
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_processor_preset_up 'preset 2 "Sim 2", engine blocks \[106'

# 1. SAVE, then Return: one store. Preset up, then Return: one step.
peer_clear
x_click 'name=saveButton'
x_wait_answer "peer count 79" '^1$' > /dev/null || fail "SAVE stored nothing"
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "the store was still on its way"
return_over_editor
# A store that Return started would reach the processor before the request for preset 3.
x_click 'name=presetUpButton'
x_wait_report 'preset 3 "Sim 3", engine blocks \[106.*edited 0' || fail "preset up did not recall preset 3"
[ "$(x_ask 'peer count 77')" = 1 ] || fail "the processor received $(x_ask 'peer count 77') stores, not the one of the click on SAVE"
return_over_editor
x_wait_report 'strip shows 3 "Sim 3"' || fail "Return stepped the strip on from preset 3"
x_wait_report 'preset 3 "Sim 3", engine blocks \[106.*edited 0' || fail "Return left preset 3"
# The keyboard still reaches the strip's own keys: Ctrl+S stores preset 3.
x_key ctrl+s
x_wait_answer "peer count 79" '^2$' > /dev/null || fail "Ctrl+S after the clicks stored nothing"

# 2. "Last Saved Version" over an edit asks first; Return keeps the edit, OK drops it.
rename_preset "Edited 3"
x_wait_report 'preset 3 "Edited 3", .*edited 1' || fail "the new name did not mark preset 3 edited"
recall_asks 'Last Saved Version - '
x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question did not give Cancel the keyboard"
return_in 'Changing Editor Source' || fail "Return did not answer the question"
x_wait_report 'preset 3 "Edited 3", .*edited 1' || fail "Return dropped the edit"
recall_asks 'Last Saved Version - '
x_until x_seen 'AlertWindow .* name=Changing Editor Source' gone -- x_click 'TextButton .* text=OK on=' || fail "OK did not answer the question"
x_wait_report 'preset 3 "Sim 3", .*edited 0' || fail "OK did not show preset 3 as saved"

# 3. "Save To New Location..." to 059: stored there; the processor and the editor are back on
# preset 3 as stored.
rename_preset "Edited 3"
x_wait_report 'preset 3 "Edited 3", .*edited 1' || fail "the new name did not mark preset 3 edited again"
save_to_new_location
type_over 'SavePresetDialog::PresetSelector' 'TextEditor .* text=002 .* focused=1' "059"
x_until x_seen 'PresetSelector .* title=059 ' -- x_key Return || fail "the typed number 059 was not chosen"
type_over 'name=nameField' 'TextEditor .*name=nameField .* focused=1' "Q Verb"
peer_clear
x_until x_seen 'name=Save Preset\.\.\.' gone -- x_click 'TextButton .* name=SAVE ' || fail "SAVE did not close the save dialog"
x_wait_report 'preset 3 "Sim 3", engine blocks \[106.*edited 0' || fail "the editor does not show preset 3 as stored after the save"
x_ask "peer dump 59 $work/stored-059.syx" | grep -qx ok || fail "the processor's slot 59 could not be read"
[ "$(dump_name "$work/stored-059.syx" 0)" = "Q Verb" ] || fail "the processor's slot 59 is \"$(dump_name "$work/stored-059.syx" 0)\", not \"Q Verb\""
x_wait_answer "peer playing" '^2 "Sim 3"$' > /dev/null || fail "the processor plays $(x_ask 'peer playing'), not preset 3 as stored"
x_quit

echo "processor saves check passed: Return after a click on SAVE and on preset up did nothing; \"Last Saved Version\" asked before dropping the edit; \"Save To New Location...\" stored \"Q Verb\" at 059 and showed preset 3 as the processor plays it"
