#!/usr/bin/env bash
# The program against a simulated processor (quartz or granite), driven through the X server as a
# user would: the first start chooses the model; the status line names the processor that
# answered; the processor becomes the preset source and shows the preset the processor has loaded
# at once (its grid filled; the second generation's edit buffer, not marked edited since it is the
# stored preset untouched, so that preset up asks nothing), and preset up recalls its preset 2; the
# bank cache's file of slot 000 then holds the stored preset as the processor sends it, never the
# edit buffer, and nothing was sent over that slot; a turn of
# the amp's knob reaches the processor (its bytes are read back from the processor's side); a
# firmware of the other generation's model is refused by "Update Firmware" and the processor
# receives none of it; a Sync and Backup of all banks ends with "Sync And Backup Finished!"; a second one, during which
# the processor falls silent, ends with words that say so; and the status line then reads
# "Not Connected...". Started again, the program reopens the processor as the source at the preset
# it was left on (the processor still has it loaded). The second generation is then started twice
# more on a processor that sits on A000: each time EDIT stays off, the bank cache keeps slot 000's
# stored preset byte for byte with 128 files in bank A, nothing is sent over A000, and the last
# start's close button quits without a question. Snapshots of both final boxes are kept in the
# work folder.
#   run_simulated_processor_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> <quartz|granite>
set -euo pipefail
exe="$1"
work="$2"
kind="$3"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"

if [ "$kind" = granite ]; then
  line='Status : Kestrix : Granite : 9.03 : ID = 00 2d 49'
  # A whole firmware of the other generation's model, offered to this processor.
  model_name=Granite other_name=Quartz other_model=3
  # PARAM_SET of the first generation for effect 106: its id as nibbles, low first.
  knob_message='f0 00 2d 49 01 02 0a 06'
  silent_after=1
  bank_bytes=262156
  # The first generation cannot tell its current preset: the stored one is recalled.
  shown_edited=0
else
  line='Status : Kestrix : Quartz : 2.05 : ID = 00 2d 49'
  model_name=Quartz other_name=Granite other_model=1
  knob_message='f0 00 2d 49 03 02 6a 00'
  silent_after=158
  bank_bytes=830336
  # The second generation's edit buffer, untouched: the preset stored in its slot.
  shown_edited=0
fi

fail() {
  echo "$kind: $*"
  x_ask layout > "$work/layout-at-failure.txt" 2> /dev/null || true
  # What the processor was sent, which tells a request never made from an answer lost.
  echo "$kind: the processor received:"; x_ask "peer received" 2> /dev/null | tail -n 40 | sed 's/^/  /' || true
  exit 1
}

# wait_for what command pattern: the answer to the command matches the pattern, or the check fails.
wait_for() {
  # Each wait is named as it starts: a check stopped by CTest's time limit shows where it stood.
  echo "$kind: [$SECONDS s] waiting for $1"
  x_wait_answer "$2" "$3" || fail "no $1"
}

# The alert's message, as its label carries it: "<title>. <message>".
alert_text() {
  x_ask layout | sed -n 's/^.*juce::Label .* text=\(Sync And Backup\.\.\.\. .*\)$/\1/p' | head -n 1
}

x_start "$exe" "$work"

# First start: the workspace window; the model of the processor, then Save Changes.
wait_for "first-start window" layout 'id=save '
x_until x_seen "id=$kind .*on=1" -- x_click "id=$kind" || fail "the $kind choice did not light"
x_save_workspace

# 1. The status line names the processor with its own firmware.
wait_for "status line naming the processor" report "status line \"$line\""

# A first start reads no damaged file: its start-up preset, the first generation's empty one too,
# loads without a load error.
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  fail "the first start showed a load error: $(x_ask layout | sed -n 's/^.*juce::Label .* text=\(Error whilst loading\. .*\)$/\1/p' | head -n 1)"
fi

# 2. The processor as the preset source, then preset up recalls its preset 2.
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
wait_for "processor as the preset source" report 'preset source 2,'
# The processor's current preset (its first), read from it: no empty grid, no "freeform".
wait_for "the processor's current preset" report "preset source 2, preset 1 \"Sim 1\", engine blocks \\[106[^]]*\\], grid shows [1-9][0-9]*, edited $shown_edited"
wait_for "the strip showing the processor's preset" report 'strip shows 1 "Sim 1"'
if [ "$kind" = quartz ]; then
  bank_a=$(find "$HOME" -type d -path '*/Kestrix/BankA' | head -n 1)
  [ -n "$bank_a" ] || fail "the workspace has no bank cache for bank A"
  x_ask "peer dump 0 $work/stored-000.syx" | grep -qx ok || fail "the processor's stored preset 0 could not be read"
  # check_bank_a: the cache's slot 000 is the processor's stored preset 0, byte for byte (its
  # header naming slot 0, never the edit buffer's 7F), bank A has one file per slot, and nothing
  # the processor received went over its preset 0.
  check_bank_a() {
    cmp -s "$bank_a/000.syx" "$work/stored-000.syx" \
      || fail "$1: BankA/000.syx is not the stored preset 0 (header $(head -c 8 "$bank_a/000.syx" | od -An -tx1))"
    files=$(find "$bank_a" -maxdepth 1 -type f -name '*.syx' | wc -l)
    [ "$files" -eq 128 ] || fail "$1: bank A's cache holds $files files: $(ls "$bank_a" | grep -v '^[0-9][0-9][0-9]\.syx$' | tr '\n' ' ')"
    if [ -n "$X_PROGRAM" ] && x_ask "peer received" | grep -q '^f0 00 2d 49 03 77 00 00'; then
      fail "$1: a preset was sent over A000"
    fi
  }
  check_bank_a "the processor as the source"
fi
x_ask "peer clear" > /dev/null
x_processor_preset_up 'preset 2 "Sim 2"'
wait_for "preset 2 recalled from the processor" report 'preset 2 "Sim 2", engine blocks \[106'
x_ask "peer received" | grep -q '^c0 01$' || fail "the processor was not told to change to preset 2"

# 3. A knob of the amp's page, turned with the mouse, reaches the processor.
x_click '^[0-9]+ BlockComponent '
wait_for "the amp's page" layout 'KestrixKnob .* name=DISTORT_LEVEL '
overlay=$(x_ask layout | grep -A 4 'KestrixKnob .* name=DISTORT_LEVEL ' | grep -m 1 'KestrixKnobRotaryOverlay') \
  || fail "the level knob has no overlay"
read -r x y < <(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$overlay")
x_ask "peer clear" > /dev/null
xdotool mousemove "$x" "$y" mousedown 1
for step in 10 20 30 40; do xdotool mousemove "$x" $((y - step)); done
xdotool mouseup 1
x_ask sync > /dev/null
wait_for "the knob's value at the processor" "peer received" "^$knob_message "
x_snapshot "$work/knob.png" || fail "no snapshot after the knob turn"

# 3b. SETUP > "Update Firmware" with a whole firmware of another model: refused before Send is
# offered, in words that name both models, and not one firmware message reaches the processor.
firmware="$HOME/${other_name,,}_fw.syx"
OTHER_MODEL=$other_model perl -e '
  my $model = $ENV{OTHER_MODEL};
  sub message { my ($function, $length) = @_;
    return pack ("C*", 0xf0, 0x00, 0x2d, 0x49, $model, $function, map ({ ($_ * 7 + $function) & 0x7f } 0 .. $length - 1), 0xf7); }
  print message (0x7d, 8), (map { message (0x7e, 200) } 1 .. 40), message (0x7f, 4);
' > "$firmware"
x_ask "peer clear" > /dev/null
x_until x_seen 'title=Update Firmware$' -- x_click 'name=settingsButton|id=settingsButton' || fail "the utilities menu shows no \"Update Firmware\""
x_until x_seen 'name=Select a Firmware File\.\.\.' -- x_choose 'title=Update Firmware$' || fail "\"Update Firmware\" opened no file chooser"
x_chooser_type 'Select a Firmware File' "$firmware" || fail "the firmware chooser shows no file name box"
x_until x_seen 'name=Select a Firmware File\.\.\.' gone -- x_key Return || fail "Return did not take the firmware file"
wait_for "the firmware's refusal" layout 'juce::Label .* text=Updating Firmware\.\.\.\. Firmware Update Canceled!'
refusal=$(x_ask layout | sed -n 's/^.*juce::Label .* text=\(Updating Firmware\.\.\.\. .*\)$/\1/p' | head -n 1)
x_snapshot "$work/firmware-refused.png" || fail "no snapshot of the firmware's refusal"
grep -q "The file is a firmware for the $other_name, and the Kestrix connected is a $model_name" <<< "$refusal" \
  || fail "the firmware of the $other_name was not refused for its model: \"$refusal\""
grep -q 'Nothing was sent to the Kestrix\.' <<< "$refusal" || fail "the refusal does not say that nothing was sent: \"$refusal\""
x_ask layout | grep -q 'Ready to send firmware' && fail "Send was offered for the $other_name's firmware"
x_until x_seen 'text=Updating Firmware\.\.\.\. ' gone -- x_key Return || fail "the refusal did not close"
for function in 7D 7E 7F; do
  [ "$(x_ask "peer count $function")" = 0 ] || fail "the processor received $(x_ask "peer count $function") firmware messages of kind $function"
done

# 4. Sync and Backup of every bank, from the preset display's menu.
run_sync() {
  x_click 'name=presetMenu '
  x_pick 'title=Sync Banks From Hardware' || fail "no Sync Banks From Hardware in the menu"
  wait_for "the sync options" layout 'text=SYNC '
  x_click 'text=SYNC '
  # The preset edited in the editor (the knob above) is a row with unsaved changes: the sync
  # asks before the processor's preset replaces it, and Replace goes on.
  wait_for "the sync's question or its end" layout 'text=Sync And Backup\.\.\.\. (Sync And Backup (Finished|Canceled)|.*(failed|did not answer|faulty|refused|unsaved changes))'
  if x_ask layout | grep -q 'text=Sync And Backup\.\.\.\. .*unsaved changes'; then
    x_until x_seen 'text=Sync And Backup\.\.\.\. .*unsaved changes' gone -- x_click 'TextButton .* name=Replace ' \
      || fail "Replace left the sync's question open"
  fi
}
run_sync
wait_for "the end of Sync And Backup" layout 'text=Sync And Backup\.\.\.\. Sync And Backup (Finished|Canceled)|text=Sync And Backup\.\.\.\. .*(failed|did not answer|faulty|refused)'
finished=$(alert_text)
x_snapshot "$work/sync-finished.png" || fail "no snapshot of the finished sync"
# The words end by saying where the backups went.
[[ "$finished" == "Sync And Backup.... Sync And Backup Finished! The backup of bank(s) ABC was written to $HOME/"*/Backups. ]] \
  || fail "the sync ended with \"$finished\""
x_key Return
# One backup per bank, each a whole bank file of the processor's generation.
backups=$(find "$HOME" -name 'SYNC_AND_BACKUP_[ABC]_*.syx' -size "${bank_bytes}c" -printf '%f\n' | cut -c 17 | sort -u | tr -d '\n')
[ "$backups" = ABC ] || fail "whole backups were written for banks '$backups', not A, B and C"

# 5. The same while the processor falls silent in bank B (after bank A's one dump on the first
# generation, after 30 of bank B's presets on the second): the last words say which bank did
# not arrive and that the processor did not answer.
x_ask "peer silent after $silent_after 03" > /dev/null
run_sync
wait_for "the end of the silent sync" layout 'text=Sync And Backup\.\.\.\. Sync And Backup (Finished|Canceled)|text=Sync And Backup\.\.\.\. .*(failed|did not answer|faulty|refused)'
silent=$(alert_text)
x_snapshot "$work/sync-silent.png" || fail "no snapshot of the silent sync's end"
grep -qi 'bank B' <<< "$silent" || fail "the last words do not name bank B: \"$silent\""
grep -Eqi 'did not answer|no answer' <<< "$silent" || fail "the last words do not say the processor did not answer: \"$silent\""
x_key Return

# 6. Nobody answers now: the status line says so.
wait_for "the status line after the silence" report 'status line "Status : Not Connected'

x_quit || fail "the program did not quit cleanly"

# 7. The next start reopens the processor as the source, at the preset it was left on: the
# processor, which kept preset 2 loaded meanwhile, answers for it.
export ORVO_SIMULATED_PROGRAM=1
x_start "$exe" "$work/again"
x_past_load_error
wait_for "the processor reopened at its preset 2" report "preset source 2, preset 2 \"Sim 2\", engine blocks \\[106[^]]*\\], grid shows [1-9][0-9]*, edited $shown_edited"
wait_for "the strip showing the reopened preset" report 'strip shows 2 "Sim 2"'
x_quit || fail "the program did not quit cleanly after the second start"

# 8. Twice more on a processor that sits on A000 (left from preset 2, then from A000 itself):
# the edit buffer is the editor's alone.
if [ "$kind" = quartz ]; then
  export ORVO_SIMULATED_PROGRAM=0
  for run in 1 2; do
    x_start "$exe" "$work/on-a000-$run"
    x_past_load_error
    wait_for "the processor reopened at A000 ($run)" report 'preset source 2, preset 1 "Sim 1", engine blocks \[106[^]]*\], grid shows [1-9][0-9]*, edited 0'
    check_bank_a "start $run on A000"
    [ "$run" = 2 ] || x_quit || fail "the program did not quit cleanly after start $run on A000"
  done
  # Nothing was edited (EDIT, which the report's "edited" drives, is off): the close button quits
  # without asking about unsaved edits.
  read -r cx cy < <(x_main_close) || fail "the main window has no close button in its title bar"
  # The program may end at once: no sync after the click. It has as long to end as x_quit gives.
  xdotool mousemove "$cx" "$cy" mousedown 1 sleep 0.03 mouseup 1
  # Ended; a question about unsaved edits fails the check at once.
  ended_unasked() {
    x_program_ended && return 0
    x_seen 'AlertWindow .* name=Quitting Orvo-Edit' && fail "quitting asked about unsaved edits with nothing touched"
    return 1
  }
  x_bounded "the program's end after the close button" -- ended_unasked
  status=0
  wait "$X_PROGRAM" || status=$?
  X_PROGRAM=""
  [ "$status" -eq 0 ] || fail "the close button did not quit cleanly (status $status)"
  check_bank_a "after the last quit"
fi
echo "$kind: simulated processor check passed: \"$line\", preset 2 recalled, knob at the processor, the $other_name's firmware refused unsent, sync finished, silent sync ended \"$silent\", processor reopened at preset 2$([ "$kind" = quartz ] && echo ", two starts on A000 kept the stored preset in the cache with EDIT off")"
