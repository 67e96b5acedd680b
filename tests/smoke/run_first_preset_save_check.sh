#!/usr/bin/env bash
# SAVE on the first start's preset ("000 : freeform", no file behind it), driven through the X
# server: a fresh home's first start; the preset renamed through the display's name field; SAVE
# then says why it cannot store it ("Error whilst saving", naming the preset and what to do
# instead), writes no file under the home, and EDIT stays lit. SAVE AS > "Save To New
# Location..." opens with the keyboard in its name field: a name typed at once and Return then
# write the preset into the library's Presets folder under that name (the file's bytes carry it)
# and EDIT goes out; "Export To Preset File" with a name typed without ".syx" writes "<name>.syx"
# there, as every preset list expects; one typed as "AC/DC: Lead?" is asked about and written as
# "ACDC Lead.syx" there, no folder made.
#   run_first_preset_save_check.sh <Orvo-Edit> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"

fail() { echo "first preset save check: $*"; x_snapshot "$work/first-save-failed.png" || true; x_fail "the windows shown:"; }

# Every preset or bank file under the home, with its bytes' sum.
syx_files() {
  find "$HOME" -name '*.syx' -type f -print0 | sort -z | xargs -0 -r md5sum
}

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings\.\.\.' || fail "the first start shows no workspace window"
x_save_workspace
x_wait_report 'preset source 6, preset 1 "freeform", engine blocks \[\], grid shows 0, edited 0' || fail "the first start's preset is not shown"

# The name field: a click on the name, a new name typed, Return.
x_until x_seen 'TextEditor .* focused=1' -- x_click 'name=presetDisplayTextEditButton ' || fail "the name field did not take the keyboard"
x_key ctrl+a
x_type "My Tone"
x_key Return
x_wait_report 'preset 1 "My Tone", .*edited 1' || fail "the new name did not mark the preset edited"

syx_files > "$work/files.before"
x_until x_seen 'AlertWindow .* name=Error whilst saving' -- x_click 'name=saveButton' || fail "SAVE on the first start's preset said nothing"
x_find 'juce::Label .*The preset .My Tone. has no file or slot behind it' > /dev/null || fail "the message does not say why"
x_find 'juce::Label .*Export To Preset File' > /dev/null || fail "the message does not say what to do instead"
x_snapshot "$work/first-save.png" || fail "no snapshot of the message"
x_until x_seen 'AlertWindow .* name=Error whilst saving' gone -- x_click 'TextButton .* text=OK on=' || fail "the message did not close"
x_wait_report 'preset 1 "My Tone", .*edited 1' || fail "EDIT went out although nothing was saved"
syx_files > "$work/files.after"
cmp -s "$work/files.before" "$work/files.after" || fail "SAVE wrote a preset file: $(diff "$work/files.before" "$work/files.after" | head -n 3)"

# The library's Presets folder: the one beside the Banks folder the first start made.
presets=""
while IFS= read -r folder; do
  [ -d "$(dirname "$folder")/Banks" ] && { presets="$folder"; break; }
done < <(find "$HOME" -type d -name Presets)
[ -n "$presets" ] || fail "the first start made no Presets folder beside its Banks folder"

# SAVE AS > "Save To New Location...": the dialog opens with the keyboard in its name field, and
# the name typed at once (no click) replaces the old one; Return saves.
save_to_new_location
x_wait_for 'TextEditor .*name=nameField .* focused=1' || fail "the save dialog opened with the keyboard elsewhere than its name field"
line=$(x_find '^0 .*DialogWindow .* name=Save Preset\.\.\. ') || fail "the save dialog is gone"
# Keys go to the window under the pointer: it rests on the dialog's title bar.
# shellcheck disable=SC2086
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 12 }' <<< "$line")
x_type "My First Tone"
x_until x_seen 'name=Save Preset\.\.\.' gone -- x_key Return || fail "Return did not close the save dialog"
x_find 'AlertWindow' > /dev/null && fail "the save said: $(x_ask layout | grep -m 1 'juce::Label')"
saved="$presets/My First Tone.syx"
[ -f "$saved" ] || fail "Save To New Location wrote no \"My First Tone.syx\" in the Presets folder: $(find "$HOME" -newer "$work/files.before" -type f | grep -v '/\.config/' | head -n 3)"
[ "$(dump_name "$saved" 0)" = "My First Tone" ] || fail "the saved file carries the name \"$(dump_name "$saved" 0)\""
x_wait_report 'preset 1 "My First Tone", .*edited 0' || fail "EDIT stayed lit after the preset was saved"

# "Export To Preset File" with a name typed without its extension, confirmed with Return.
x_until x_seen 'TextEditor .* focused=1' -- x_click 'name=presetDisplayTextEditButton ' || fail "the name field did not take the keyboard"
x_key ctrl+a
x_type "My Export Tone"
x_key Return
x_wait_report 'preset 1 "My Export Tone", .*edited 1' || fail "the second name did not mark the preset edited"
x_until x_seen 'title=Export To Preset File$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Export To Preset File\""
x_until x_seen 'name=Select File To Export Preset\.\.\.' -- x_choose 'title=Export To Preset File$' || fail "no export chooser opened"
x_chooser_type 'Select File To Export Preset' "My Exported" || fail "the export chooser shows no file name box"
x_until x_seen 'name=Select File To Export Preset\.\.\.' gone -- x_key Return || fail "Return did not close the export chooser"
[ -f "$presets/My Exported.syx" ] || fail "the export wrote no \"My Exported.syx\": $(ls "$presets")"
[ -e "$presets/My Exported" ] && fail "the export wrote a file without its extension"
[ "$(dump_name "$presets/My Exported.syx" 0)" = "My Exported" ] || fail "the exported file carries the name \"$(dump_name "$presets/My Exported.syx" 0)\""

# A name that cannot be a file name as typed: the chooser asks with the legal name in the folder
# it shows, and Save writes that file there; no folder "AC" is made on the way.
x_until x_seen 'title=Export To Preset File$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Export To Preset File\" the second time"
x_until x_seen 'name=Select File To Export Preset\.\.\.' -- x_choose 'title=Export To Preset File$' || fail "no export chooser opened the second time"
x_chooser_type 'Select File To Export Preset' "AC/DC: Lead?" || fail "the export chooser shows no file name box"
x_until x_seen '^0 juce::AlertWindow .* name=File Name Changed\.\.\. ' -- x_key Return || fail "the name \"AC/DC: Lead?\" was taken without a word"
x_ask layout | grep -q "Save it as \"ACDC Lead.syx\" in $presets?" || fail "the question does not offer \"ACDC Lead.syx\" in the Presets folder: $(x_ask layout | grep -m 1 'text=File Name Changed')"
x_until x_seen 'name=Select File To Export Preset\.\.\.' gone -- x_key Return || fail "Save in the question did not close the export chooser"
[ -f "$presets/ACDC Lead.syx" ] || fail "the export wrote no \"ACDC Lead.syx\": $(ls "$presets")"
[ -e "$presets/AC" ] && fail "the export made a folder \"AC\""
x_quit

echo "first preset save check passed: SAVE on \"000 : freeform\" said why it could not store it, wrote nothing and kept EDIT; Save To New Location wrote \"My First Tone.syx\" into the Presets folder and cleared EDIT; the export typed without \".syx\" wrote \"My Exported.syx\"; snapshot $work/first-save.png"
