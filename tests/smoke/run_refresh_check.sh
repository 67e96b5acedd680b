#!/usr/bin/env bash
# "Refresh From Hardware" brings back what the processor plays, driven through the X server against
# the simulated processor of either generation and judged by the processor's bytes: preset 2 of
# the processor, a knob turned on the amp's page (the processor's edit buffer takes it), RECALL >
# "Refresh From Hardware" (answering OK to a question about the edit), then SAVE: the processor's
# slot 1 then holds its edit buffer, the turned knob included, and no longer what it held.
#   run_refresh_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> quartz|granite
set -euo pipefail
exe="$1"
work="$2"
kind="${3:-quartz}"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"
if [ "$kind" = granite ]; then name=Granite; else name=Quartz; fi

fail() { echo "refresh check ($kind): $*"; x_snapshot "$work/refresh-failed.png" || true; x_fail "the windows shown:"; }

start_on_processor "$exe" "$work" "$kind" "status line \"Status : Kestrix : $name"
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_processor_preset_up 'preset 2 "Sim 2", engine blocks \[106'
# A preset's words as the processor plays them. The first generation's processor takes the first
# column's input rows (words 35, 37, 39, 41) as the input's, whatever they hold: its own presets
# say so (row r of a placed cell: bit r), the editor's store leaves them 0.
played_words() {
  if [ "$kind" = granite ]; then
    x_ask "peer words $1" | awk '{ for (c = 0; c < 4; ++c) $(36 + 2 * c) = ($(35 + 2 * c) != 0) ? 2 ^ c : 0; print }'
  else
    x_ask "peer words $1"
  fi
}
stored=$(played_words 1)

# The knob's turn reaches the processor's edit buffer, not its stored preset.
turn_knob
x_wait_report 'preset 2 "Sim 2", .*edited 1' || fail "the knob's turn did not mark preset 2 edited"
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "the knob's turn was still on its way"
edited=$(played_words -1)
[ "$edited" != "$stored" ] || fail "the knob's turn did not reach the processor's edit buffer"
[ "$(played_words 1)" = "$stored" ] || fail "the knob's turn changed the processor's stored preset"

# RECALL > "Refresh From Hardware": the editor asks the processor for its edit buffer (a question
# about the edit first, if it asks one, answered OK).
peer_clear
asked_or_requested() {
  x_seen 'AlertWindow .* name=Changing Editor Source' || [ "$(x_ask 'peer count 03')" -ge 1 ]
}
x_until x_seen 'title=Refresh From Hardware$' -- x_click 'name=RECALL ' || fail "RECALL offers no \"Refresh From Hardware\""
x_until asked_or_requested -- x_choose 'title=Refresh From Hardware$' || fail "\"Refresh From Hardware\" neither asked nor asked the processor"
if x_seen 'AlertWindow .* name=Changing Editor Source'; then
  x_until x_seen 'AlertWindow .* name=Changing Editor Source' gone -- x_click 'TextButton .* text=OK on=' || fail "OK did not answer the question"
fi
x_wait_answer "peer count 03" '^[1-9]' > /dev/null || fail "the refresh asked the processor for nothing"
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "the processor's answer was still on its way"
x_wait_report 'preset 2 "Sim 2", ' || fail "the refresh left preset 2"

# SAVE: the processor's slot 1 holds the edit buffer the refresh brought back.
x_click 'name=saveButton'
slot_holds_edit() { [ "$(played_words 1)" = "$edited" ]; }
# The words that differ, as (word: slot / edit buffer), name what was lost.
word_diff() {
  paste -d' ' <(tr ' ' '\n' <<< "$1") <(tr ' ' '\n' <<< "$2") | awk '$1 != $2 { printf "%d: %s / %s  ", NR - 1, $1, $2 }' | head -c 600
}
x_within 120 slot_holds_edit || fail "SAVE after the refresh did not store what the processor played (the knob's turn lost): $(word_diff "$(played_words 1)" "$edited")"
x_quit

echo "refresh check ($kind) passed: the knob's turn reached the edit buffer, \"Refresh From Hardware\" brought it back and SAVE stored it in slot 1"
