#!/usr/bin/env bash
# A start with a damaged shipped skin, through the X server. The program runs from a program
# folder of the check's own (ORVO_PROGRAM_DIR): the built program's configurations and profiles,
# and a copy of its skin whose file "Obsidian/Obsidian.sorvy" is cut short (then, on a second
# start, whose archive holds random bytes). The start says which file could not be read and that
# the built-in skin stands in; the editor is then drawn with that skin (strip, grid, SAVE), the
# damaged file keeps its bytes, and the manager button opens the manager. The last start also
# remembers a named pipe as its bank source: it is refused in words and never opened.
#   run_damaged_skin_check.sh <Orvo-Edit> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
built="$(dirname "$exe")"

fail() { echo "damaged skin check: $*"; x_snapshot "$work/damaged-skin-failed.png" || true; x_ask layout | grep -E '^0 ' || true; exit 1; }

# program_folder damage file: a program folder whose skin copy has that file damaged.
program_folder() {
  local folder="$work/program"
  rm -rf "$folder"
  mkdir -p "$folder"
  for entry in Configs Profiles Firmware; do
    [ -e "$built/$entry" ] && ln -s "$built/$entry" "$folder/$entry"
  done
  cp -r "$built/Skins" "$folder/Skins"
  local target="$folder/Skins/Obsidian/$2"
  case "$1" in
    cut) head -c $(( $(stat -c %s "$target") / 2 )) "$target" > "$target.part" && mv "$target.part" "$target" ;;
    random) head -c 4096 /dev/urandom > "$target" ;;
    # The user's own view layout, half of the shipped one, as a write broken off leaves it.
    user) head -c $(( $(stat -c %s "$folder/Skins/Obsidian/OM.sorvy") / 2 )) "$folder/Skins/Obsidian/OM.sorvy" > "$target" ;;
  esac
  export ORVO_PROGRAM_DIR="$folder"
  DAMAGED="$target"
  cp "$target" "$work/damaged.before"
}

# start_damaged name [words]: starts the program, answers the first start's workspace window (a
# fresh home) and waits for the skin's message, which must name the damaged file and say the words
# (by default that the built-in skin stands in); Return closes it.
start_damaged() {
  x_start "$exe" "$work/$1"
  local tries
  for tries in $(seq 1 600); do
    if x_find '^0 .*name=Workspace Settings\.\.\.' > /dev/null; then
      x_escape_window 'name=Workspace Settings\.\.\.'
    fi
    x_find '^0 .*name=Failed to open file\.\.\.' > /dev/null && break
    sleep 0.05
  done
  x_wait_for '^0 .*name=Failed to open file\.\.\.' || fail "the start said nothing about the damaged skin"
  x_snapshot "$work/$1-message.png"
  # The alert's message is listed as the text of its accessible label.
  x_ask layout | grep -qF "$DAMAGED" || fail "the message does not name $DAMAGED"
  x_ask layout | grep -qF "${2:-built-in skin}" || fail "the message does not say \"${2:-built-in skin}\""
  local line
  line=$(x_find '^0 .*name=Failed to open file\.\.\.')
  # shellcheck disable=SC2086
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 8 }' <<< "$line")
  x_ask sync > /dev/null
  x_until x_seen '^0 .*name=Failed to open file\.\.\.' gone -- x_key Return || fail "Return left the message open"
}

fresh_home "$work"

# 1. The skin file cut short.
program_folder cut Obsidian.sorvy
start_damaged cut
x_wait_for 'name=saveButton' || fail "no editor was built after the message (skin file cut short)"
x_wait_for 'id=block-0-0 ' || fail "the editor shows no grid (skin file cut short)"
x_snapshot "$work/cut-editor.png"
cmp -s "$DAMAGED" "$work/damaged.before" || fail "the damaged skin file was written"
x_until x_seen '^0 AssetManagerWindow .* name=Orvo-Manage ' -- x_click 'name=OMButton|id=OMButton' || fail "the manager button showed no manager with the built-in skin"
x_quit || fail "the program did not quit well after the built-in skin stood in"

# 2. The skin's archive random.
program_folder random Obsidian.zip
start_damaged random
x_wait_for 'name=saveButton' || fail "no editor was built after the message (archive random)"
x_wait_for 'id=block-0-0 ' || fail "the editor shows no grid (archive random)"
cmp -s "$DAMAGED" "$work/damaged.before" || fail "the damaged archive was written"
x_quit || fail "the program did not quit well (archive random)"
# 3. The user's own view layout damaged, with "Persist View Settings Accross Sessions" on: the
# start names that file (not the skin's) and how to reset it, and the editor is drawn with the
# shipped skin, which is whole.
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
[ -n "$settings" ] || fail "the starts wrote no settings"
set_setting "$settings" OMViewsPersistent 1
# The same start's remembered bank source is a named pipe, which no writer ever feeds: opened, it
# would hold the start for good. It is said to be no bank file, and the editor comes up.
pipe="$work/Remembered Bank.syx"
rm -f "$pipe"
mkfifo "$pipe"
set_setting "$settings" OESmartStartup 1
set_setting "$settings" OESmartStartupMode 1
set_setting "$settings" OESmartStartupIndex 0
set_setting "$settings" OESmartStartupPath "$pipe"
program_folder user user.sorvy
start_damaged user "To reset your view settings, delete this file"
# A start held in the pipe's open answers nothing: that ends the check at once.
x_ask sync > /dev/null || fail "the start stopped answering with a pipe as its remembered bank"
x_wait_for '^0 .*AlertWindow .* name=Error whilst loading ' || fail "the start said nothing about the remembered bank that is a pipe"
# The alert's label carries "<title>. <message>" on one line.
words=$(x_ask layout | sed -n 's|^.*juce::Label .* text=\(Error whilst loading\. .*\)$|\1|p' | head -n 1)
case "$words" in
  *"$pipe This is a pipe or a device, not a bank file"*"It was not opened, and nothing was written to it.") ;;
  *) fail "the message about the pipe does not name it and say what it is: $words" ;;
esac
# The start's splash may lie over the message's OK button: Return (its OK has the focus) closes
# it, with the pointer over the message's top, where keys go.
line=$(x_find '^0 .*AlertWindow .* name=Error whilst loading ')
# shellcheck disable=SC2086
xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 8 }' <<< "$line")
x_ask sync > /dev/null
x_until x_seen 'AlertWindow .* name=Error whilst loading ' gone -- x_key Return || fail "the message about the pipe did not close"
[ -p "$pipe" ] || fail "the remembered pipe was replaced"
x_ask layout | grep -qF 'Installing the program again' && fail "the message about the user's layout says a new install brings it back"
x_wait_for 'id=block-0-0 ' || fail "the editor shows no grid (user layout damaged)"
x_ask report | grep -qF 'skin "Obsidian.sorvy"' || fail "the shipped skin did not draw the editor: $(x_ask report | grep 'skin ')"
cmp -s "$DAMAGED" "$work/damaged.before" || fail "the damaged user layout was written before quitting"
x_quit || fail "the program did not quit well (user layout damaged)"
echo "damaged skin check passed: both starts with a damaged skin named the file, drew the editor with the built-in skin and left the file as it was; a damaged user layout was named with the way to reset it, and the shipped skin drew the editor; a remembered bank that is a pipe was refused in words"
