#!/usr/bin/env bash
# SAVE on the first start's preset ("000 : freeform", no file behind it), driven through the X
# server: a fresh home's first start; the preset renamed through the display's name field; SAVE
# then says why it cannot store it ("Error whilst saving", naming the preset and what to do
# instead), writes no file under the home, and EDIT stays lit.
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
x_quit

echo "first preset save check passed: SAVE on \"000 : freeform\" said why it could not store it, wrote nothing and kept EDIT; snapshot $work/first-save.png"
