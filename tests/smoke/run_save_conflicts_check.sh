#!/usr/bin/env bash
# Saves that would lose another preset, driven through the X server against the simulated Quartz.
# A bank file is the source at preset 7. SAVE AS > "Send Bank To Hardware..." asks for the
# processor's bank with CANCEL holding the keyboard, and Return sends nothing (no preset reaches
# the processor) and writes nothing; "Save To New Location..." opens with the keyboard in its
# name field. Then another program saves its own preset 7 into the file
# (amp and cabinet only, "Other 7"); stepping to preset 8 and back shows that preset, and SAVE
# keeps it (the bank's bytes have no delay in slot 7). Preset 7 renamed, RECALL shows its saved
# name in "Last Saved Version" and asks before "Kestrix Preset" drops the edits, with Cancel
# holding the keyboard; OK then shows the processor's preset 7 ("Sim 7"), which SAVE writes into
# the file. Edited again while another program saves its own preset 7 into the file, SAVE asks
# first: Return keeps the file as the other program wrote it, Overwrite writes it. The next start has a folder holding "Clean 1.syx" and "Lead 1.syx" as its source at
# Lead: renamed, saved to a new location typed as "Clean 1.syx", the save asks first, Return
# keeps the file as it was. The folder then renamed on disk: SAVE says the folder went, and
# "Save To New Location...", a name typed at once (no click) and Return, writes "Lead Typed.syx"
# into the library's Presets folder at number 2, with Lead's chain under the new name.
#   run_save_conflicts_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
export ORVO_SIMULATED_PROCESSOR=quartz
bank="$work/Conflict Bank.syx"
start_on_bank "$exe" "$work" "$bank"

fail() { echo "save conflicts check: $*"; x_snapshot "$work/save-conflicts-failed.png" || true; x_fail "the windows shown:"; }

# stored_presets: how many presets the processor was sent for its slots (a header of function
# 77 naming a bank, not the edit buffer 7F that a recall auditions into).
stored_presets() {
  [ "$(x_ask "peer save $work/received.bin")" = ok ] || { echo "the processor's messages could not be saved" >&2; return 1; }
  python3 - "$work/received.bin" <<'PYTHON'
import sys
data, start, count = open(sys.argv[1], "rb").read(), 0, 0
while start < len(data):
    end = data.index(0xF7, start)
    if end - start > 7 and data[start + 5] == 0x77 and data[start + 6] != 0x7F:
        count += 1
    start = end + 1
print(count)
PYTHON
}

x_start "$exe" "$work"
x_wait_report 'preset 7 "Smoke 7", engine blocks \[106 108 112\], grid shows 3' || fail "preset 7 is not shown"
x_wait_report 'status line "Status : Kestrix : Quartz' || fail "the simulated processor did not answer"

# 0. SAVE AS > "Send Bank To Hardware...": the bank question gives CANCEL the keyboard; Return
# closes it, and no bank goes to the processor.
cp "$bank" "$work/bank.unsent"
x_ask "peer clear" > /dev/null
x_until x_seen 'title=Send Bank To Hardware\.\.\.$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Send Bank To Hardware...\""
x_until x_seen '^0 .*DialogWindow .* name=Select Bank For Bank File\.\.\. ' -- x_choose 'title=Send Bank To Hardware\.\.\.$' \
  || fail "\"Send Bank To Hardware...\" asked no bank"
x_wait_for 'TextButton .* name=CANCEL .* focused=1' || fail "the bank question did not give CANCEL the keyboard"
x_snapshot "$work/send-bank-question.png" || fail "no snapshot of the bank question"
# Keys go to the window under the pointer: the pointer rests on the question's warning.
line=$(x_find '^0 .*DialogWindow .* name=Select Bank For Bank File\.\.\. ') || fail "the bank question is gone"
# shellcheck disable=SC2086
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + 40, $4 + 50 }' <<< "$line")
x_until x_seen '^0 .*DialogWindow .* name=Select Bank For Bank File\.\.\. ' gone -- x_key Return || fail "Return did not close the bank question"
x_find 'Sending Bank to Hardware' > /dev/null && fail "Return started the bank send"
[ "$(stored_presets)" = 0 ] || fail "Return sent presets to the processor's bank"
cmp -s "$bank" "$work/bank.unsent" || fail "Return on the bank question wrote the bank file"

# "Save To New Location..." on the bank file: the name field has the keyboard at once; Escape
# leaves without saving.
save_to_new_location
x_wait_for 'TextEditor .*name=nameField .* focused=1' || fail "the save dialog opened with the keyboard elsewhere than its name field"
line=$(x_find '^0 .*DialogWindow .* name=Save Preset\.\.\. ') || fail "the save dialog is gone"
# shellcheck disable=SC2086
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 12 }' <<< "$line")
x_until x_seen 'name=Save Preset\.\.\.' gone -- x_key Escape || fail "Escape did not close the save dialog"
cmp -s "$bank" "$work/bank.unsent" || fail "the cancelled save wrote the bank file"

# 1. Another program saves its preset 7 into the bank: its 6,487 bytes in slot 7's place.
make_presets "$work/other" 7 Other
dd if="$work/other/Other 00007.syx" of="$bank" bs=6487 seek=6 conv=notrunc status=none
[ "$(dump_name "$bank" 6)" = "Other 7" ] || fail "the other program's preset is not in the bank"
x_click 'name=presetUpButton'
x_wait_report 'preset 8 "Smoke 8 *",' || fail "preset 8 was not recalled"
x_click 'name=presetDownButton'
x_wait_report 'preset 7 "Other 7 *", engine blocks \[106 108\]' || fail "preset 7 was not read again from the bank file"
x_click 'name=saveButton'
x_wait_report 'preset 7 "Other 7 *", .*edited 0' || fail "SAVE of preset 7 did not end"
[ "$(dump_name "$bank" 6)" = "Other 7" ] && [ "$(bank_word "$bank" 6 42)" = 0 ] \
  || fail "SAVE wrote preset 7 back as it was read before (\"$(dump_name "$bank" 6)\", cell 4 holds $(bank_word "$bank" 6 42))"

# 2. Edited, RECALL names the saved version; "Kestrix Preset" asks first, Return keeps the edits.
rename_preset "Edited 7"
x_wait_report 'preset 7 "Edited 7", .*edited 1' || fail "the new name did not mark preset 7 edited"
x_until x_seen 'title=Kestrix Preset - ' -- x_click 'name=RECALL ' || fail "RECALL offers no \"Kestrix Preset\""
x_find 'title=Last Saved Version - A006 : Other 7 *$' > /dev/null \
  || fail "\"Last Saved Version\" does not name the saved preset: $(x_ask layout | grep -o 'title=Last Saved Version.*')"
x_until x_seen 'AlertWindow .* name=Changing Editor Source' -- x_choose 'title=Kestrix Preset - ' || fail "\"Kestrix Preset\" dropped the edits without a question"
x_find 'juce::Label .*Edited 7. has unsaved edits' > /dev/null || fail "the question does not name the edited preset"
x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question did not give Cancel the keyboard"
return_in 'Changing Editor Source' || fail "Return did not answer the question"
x_wait_report 'preset 7 "Edited 7", .*edited 1' || fail "Return dropped the edits"

# OK: the processor's preset 7 is shown, and SAVE writes it into the bank file.
recall_asks 'Kestrix Preset - '
x_until x_seen 'AlertWindow .* name=Changing Editor Source' gone -- x_click 'TextButton .* text=OK on=' || fail "OK did not answer the question"
x_wait_report 'preset 7 "Sim 7 *",' || fail "the processor's preset 7 is not shown"
x_click 'name=saveButton'
x_wait_report 'preset 7 "Sim 7 *", .*edited 0' || fail "SAVE of the processor's preset did not end"
[ "$(dump_name "$bank" 6)" = "Sim 7" ] || fail "the bank's preset 7 is \"$(dump_name "$bank" 6)\", not the processor's"
[ "$(stored_presets)" = 0 ] || fail "a preset reached the processor's bank after Return on the bank question"

# Both programs hold preset 7: this one edits it, the other saves its own preset 7 first. SAVE
# asks before writing over it; Return (Cancel) leaves the file as the other program wrote it and
# keeps the edits; Overwrite then writes this program's preset 7.
rename_preset "Mine 7"
x_wait_report 'preset 7 "Mine 7", .*edited 1' || fail "the new name did not mark preset 7 edited"
make_presets "$work/third" 7 Third
dd if="$work/third/Third 00007.syx" of="$bank" bs=6487 seek=6 conv=notrunc status=none
cp "$bank" "$work/bank.theirs"
x_until x_seen 'AlertWindow .* name=Preset File Changed' -- x_click 'name=saveButton' \
  || fail "SAVE wrote over the other program's preset 7 without a question (the bank holds \"$(dump_name "$bank" 6)\")"
x_find 'juce::Label .*changed on disk since it was loaded .*Third 7' > /dev/null \
  || fail "the question does not say what changed: $(x_ask layout | grep -m 1 'juce::Label')"
x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question did not give Cancel the keyboard"
return_in 'Preset File Changed' || fail "Return did not answer the question"
cmp -s "$bank" "$work/bank.theirs" || fail "Cancel wrote into the bank (preset 7 is \"$(dump_name "$bank" 6)\")"
x_wait_report 'preset 7 "Mine 7", .*edited 1' || fail "Cancel dropped the edits"
x_until x_seen 'AlertWindow .* name=Preset File Changed' -- x_click 'name=saveButton' || fail "the second SAVE did not ask again"
x_until x_seen 'AlertWindow .* name=Preset File Changed' gone -- x_click 'TextButton .* text=Overwrite on=' || fail "Overwrite did not answer the question"
x_wait_report 'preset 7 "Mine 7", .*edited 0' || fail "SAVE after Overwrite did not end"
[ "$(dump_name "$bank" 6)" = "Mine 7" ] || fail "Overwrite left preset 7 as \"$(dump_name "$bank" 6)\""
x_quit

# 3. A folder source at "Lead 1"; "Save To New Location..." typed onto "Clean 1.syx" asks first.
folder="$HOME/Music/Tones"
make_presets "$work/clean" 1 Clean
make_presets "$work/lead" 1 Lead
mkdir -p "$folder"
cp "$work/clean/Clean 00001.syx" "$folder/Clean 1.syx"
cp "$work/lead/Lead 00001.syx" "$folder/Lead 1.syx"
cp "$folder/Clean 1.syx" "$work/clean.before"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
set_setting "$settings" OESmartStartupMode 0
set_setting "$settings" OESmartStartupIndex 2
set_setting "$settings" OESmartStartupPath "$folder"
filter_state get "$settings" | sed -e 's/currentPreset="[^"]*"/currentPreset="2"/' | filter_state set "$settings"

x_start "$exe" "$work"
x_wait_report 'preset source 0, preset 2 "Lead 1 *",' || fail "the folder's \"Lead 1\" is not shown"
rename_preset "Lead 2"
x_wait_report 'preset 2 "Lead 2", .*edited 1' || fail "the new name did not mark Lead edited"
save_to_new_location
type_over 'name=fileField' 'TextEditor .*name=fileField .* focused=1' "Clean 1.syx"
x_until x_seen 'AlertWindow .* name=Save Preset' -- x_key Return || fail "saving over \"Clean 1.syx\" asked nothing"
x_find 'juce::Label .*Clean 1.syx. already exists' > /dev/null || fail "the question does not name \"Clean 1.syx\""
x_snapshot "$work/replace-question.png" || fail "no snapshot of the question"
x_wait_for 'TextButton .* name=Cancel .* focused=1' || fail "the question did not give Cancel the keyboard"
return_in 'Save Preset' || fail "Return did not answer the question"
cmp -s "$folder/Clean 1.syx" "$work/clean.before" || fail "Return replaced \"Clean 1.syx\""
x_wait_report 'preset 2 "Lead 2", .*edited 1' || fail "the edits went although nothing was saved"
cmp -s "$folder/Clean 1.syx" "$work/clean.before" || fail "\"Clean 1.syx\" changed"

# 4. The folder renamed away whole: SAVE says the folder went (not that the file was removed);
# "Save To New Location...", as the message advises, writes the preset into the library's
# Presets folder, and the preset keeps its number.
presets=""
while IFS= read -r found; do
  [ -d "$(dirname "$found")/Banks" ] && { presets="$found"; break; }
done < <(find "$HOME" -type d -name Presets)
[ -n "$presets" ] || fail "there is no library Presets folder beside a Banks folder"
mv "$folder" "$folder Renamed"
x_until x_seen 'AlertWindow .* name=Preset Folder Gone' -- x_click 'name=saveButton' || fail "SAVE did not say that the folder went: $(x_ask layout | grep -m 1 'juce::Label')"
x_find 'juce::Label .*Tones. is no longer there' > /dev/null || fail "the message does not name the folder: $(x_ask layout | grep -m 1 'juce::Label')"
x_find 'juce::Label .*was removed' > /dev/null && fail "the message says the file was removed"
x_find 'juce::Label .*Save To New Location' > /dev/null || fail "the message does not say what keeps the preset"
x_until x_seen 'AlertWindow .* name=Preset Folder Gone' gone -- x_click 'TextButton .* text=OK on=' || fail "the message did not close"
x_wait_report 'preset 2 "Lead 2", .*edited 1' || fail "the edits went although nothing was saved"
save_to_new_location
# No click: the name field has the keyboard as the dialog opens, and what is typed replaces the name.
x_wait_for 'TextEditor .*name=nameField .* focused=1' || fail "the save dialog opened with the keyboard elsewhere than its name field"
line=$(x_find '^0 .*DialogWindow .* name=Save Preset\.\.\. ') || fail "the save dialog is gone"
# shellcheck disable=SC2086
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 12 }' <<< "$line")
x_type "Lead Typed"
x_wait_for 'TextEditor .*name=nameField .* text=Lead Typed( focused=1)?$' || fail "the typed name did not reach the name field: $(x_find 'name=nameField')"
x_until x_seen 'name=Save Preset\.\.\.' gone -- x_key Return || fail "Return did not close the save dialog"
x_find 'AlertWindow' > /dev/null && fail "the save said: $(x_ask layout | grep -m 1 'juce::Label')"
[ "$(dump_name "$presets/Lead Typed.syx" 0)" = "Lead Typed" ] || fail "Save To New Location wrote no \"Lead Typed\" into $presets: $(ls "$presets" | head -n 5)"
# Lead's preset under the new name: the words before the name and the chain (words 34-129) as
# Lead's file holds them (the editor writes the blocks' parameters in its own form).
python3 - "$work/lead/Lead 00001.syx" "$presets/Lead Typed.syx" <<'PYTHON' || fail "\"Lead Typed.syx\" does not hold Lead's preset"
import sys
def words(path):
    data = open(path, "rb").read()
    assert len(data) == 6487, "%s has %d bytes" % (path, len(data))
    out, start = [], 0
    while start < len(data):
        end = data.index(0xF7, start)
        if data[start + 5] == 0x78:
            m = data[start + 8:end - 1]
            out += [m[k] | m[k + 1] << 7 | m[k + 2] << 14 for k in range(0, len(m) - 2, 3)]
        start = end + 1
    return out
a, b = words(sys.argv[1]), words(sys.argv[2])
assert len(a) == len(b) == 2048, "word counts %d, %d" % (len(a), len(b))
differ = [k for k in list(range(2)) + list(range(34, 130)) if a[k] != b[k]]
assert not differ, "words that differ: %s" % differ[:10]
PYTHON
x_wait_report 'preset 2 "Lead Typed", .*edited 0' || fail "the saved preset is not shown as number 2 without EDIT"
[ -e "$folder" ] && fail "the renamed folder was made again"
x_quit

echo "save conflicts check passed: a slot another program saved was shown and kept by SAVE; \"Kestrix Preset\" asked before dropping the edits and then showed and saved \"Sim 7\"; SAVE over the other program's preset 7 asked, Return wrote nothing and Overwrite wrote \"Mine 7\"; a save typed onto \"Clean 1.syx\" asked with Cancel first; Return on \"Send Bank To Hardware...\"'s bank question sent nothing; with its folder renamed away SAVE said so and \"Save To New Location...\" wrote the name typed at once, \"Lead Typed.syx\", at number 2; snapshots $work/replace-question.png, $work/send-bank-question.png"
