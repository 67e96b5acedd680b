#!/usr/bin/env bash
# A paste and a "Save Bank" that cannot be written, through the X server: the strip's manager
# button shows the manager at bank A (a bank file, the preset source), a second view shows the
# library's banks, where a bank file's row is copied with Ctrl+C, and then a folder of them from
# its tree. Then the disk is full for the program: no file it writes may grow past 800 KB, and a
# bank file is 830,336 bytes (a read-only folder stops root only without its right to pass over
# permissions, taken away below; the file size limit stops anyone,
# set on the running program with prlimit, the signal it would send ignored; the check channel's
# answers stay well below it). The paste from the list's menu and with Ctrl+V, and "Save Bank"
# from a row's menu, each say "Error whilst saving" in words that name the file instead of
# nothing; the folder takes no file and the bank file is left as it was. Then the same paste and
# "Save Bank" into folders that cannot be written (the program runs without the right to pass
# over a folder's permissions, as a user's program does) say the same, and write nothing.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bankA="$work/Locked Bank.syx"
start_on_bank "$exe" "$work" "$bankA"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
fileA="$HOME/Music/Locked Bank.syx"
banks="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks"
locked="$banks/Locked"
mkdir -p "$locked"
make_bank "$banks/Other Bank.syx" "Other"
cp "$fileA" "$work/a-original.syx"

# row_centre pattern: "x y" inside the first list row the pattern matches (the check channel's
# "lists" gives the rows as shown), left of its middle.
row_centre() {
  local line
  line=$(x_ask lists | grep -E -m 1 -- "$1") || { echo "no list row matches '$1'" >&2; return 1; }
  awk '{ printf "%d %d\n", $3 + 60, $4 + $6 / 2 + 3 }' <<< "$line"
}
# list_centre view: "x y" in the middle of that view's list.
list_centre() {
  x_ask lists | awk -v v="$1" '$1 == v && $2 == "list" { printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; exit }'
}
# focus_list view x y: clicks twice in the view's list (apart, no double click) so it takes the keys.
focus_list() {
  local x
  x_click_at "$2" $(($3 + 40))
  x_click_at "$2" "$3"
  x=$(x_ask lists | awk -v v="$1" '$1 == v && $2 == "list" { print $3; exit }')
  x_wait_for "Wyn_ListViewComponent::Table $x .* focused=1" || x_fail "a click in view $1's list gave it no keyboard focus"
}
# said what picture words: waits for the failure's alert, keeps its picture, checks its words
# and closes it with its OK button.
said() {
  local words
  x_wait_for 'name=Error whilst saving' || x_fail "$1 said nothing"
  x_snapshot "$work/$2.png"
  words=$(x_ask layout | sed -n 's/^.*juce::Label .* text=\(Error whilst saving\. .*\)$/\1/p' | head -n 1)
  [ "$words" = "Error whilst saving. $3" ] || x_fail "$1 said \"$words\""
  x_until x_seen 'name=Error whilst saving' gone -- x_click 'juce::TextButton.*text=OK' || x_fail "the alert after $1 did not close"
}

# The program ignores the signal a write past the limit would send, so the write just fails; and
# it runs without the right to write into folders whose permissions say no.
printf '#!/usr/bin/env bash\ntrap "" XFSZ\nexec setpriv --bounding-set=-dac_override,-dac_read_search -- "%s"\n' "$exe" > "$work/no-signal.sh"
chmod +x "$work/no-signal.sh"

x_start "$work/no-signal.sh" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_until x_seen 'AssetManagerComponent .* name=\.\./.*Locked Bank\.syx ' -- x_click 'name=OMButton|id=OMButton' || x_fail "the manager showed no view at bank A"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"

# A second view of the library's banks, and the folder opened in it from its tree.
x_until x_seen 'title=New View\.\.\.' -- x_click 'TextButton .* text=View ' || x_fail "\"View\" opened no menu with \"New View...\""
x_until x_seen 'title=Orvo-Edit Banks' -- x_choose 'title=New View\.\.\.' || x_fail "\"New View...\" lists no \"Orvo-Edit Banks\""
x_until x_seen 'AssetManagerComponent .* name=OrvoEdit/Banks ' -- x_choose 'title=Orvo-Edit Banks' || x_fail "no second view at the library's banks"

# The other bank file copied with Ctrl+C in the banks' list.
x_wait_answer lists '^1 [0-9]+ .* file=Other Bank\.syx' > /dev/null || x_fail "the banks' list shows no other bank"
read -r x y <<< "$(row_centre '^1 [0-9]+ .* file=Other Bank\.syx')"
focus_list 1 "$x" "$y"
x_key ctrl+c

x_wait_tree '^1 .* name=Banks ' || x_fail "the second view's tree shows no banks folder"
x_until x_tree_row '^1 .* name=Locked ' -- x_tree_expand '^1 .* name=Banks ' || x_fail "the banks folder, opened, shows no folder \"Locked\""
x_until x_seen 'AssetManagerComponent .* name=.*Locked ' -- x_tree_click '^1 .* name=Locked ' || x_fail "a click on the folder did not open it in the second view"

# The disk is full for the program from here on.
prlimit --pid "$X_PROGRAM" --fsize=800000:unlimited

# The paste from the list's own menu, then with Ctrl+V.
read -r x y <<< "$(list_centre 1)"
[ -n "$x" ] || x_fail "the second view shows no list"
x_until x_seen 'title=Paste$' -- x_click_at "$x" "$y" 3 || x_fail "the list's menu offers no \"Paste\""
x_choose 'title=Paste$'
pasted="\"Other Bank.syx\" could not be copied to $locked and was kept."
said "the paste from the menu" paste-error "$pasted"
focus_list 1 "$x" "$y"
x_key ctrl+v
said "Ctrl+V" paste-key-error "$pasted"
[ -z "$(ls -A "$locked")" ] || x_fail "the failed pastes left files in the folder: $(ls -A "$locked")"

# "Save Bank" of bank A on the full disk.
read -r x y <<< "$(row_centre '^0 [0-9]+ .* index=0 ')"
x_until x_seen 'title=Save Bank$' -- x_click_at "$x" "$y" 3 || x_fail "the row's menu offers no \"Save Bank\""
x_choose 'title=Save Bank$'
saved="Couldn't write to the specified file! $fileA"
said "\"Save Bank\"" save-bank-error "$saved"
cmp -s "$fileA" "$work/a-original.syx" || x_fail "the failed \"Save Bank\" changed the bank file"
prlimit --pid "$X_PROGRAM" --fsize=unlimited:unlimited

# Folders that cannot be written: the paste's folder and the one of bank A's file.
chmod a-w "$locked" "$HOME/Music"
trap 'chmod u+w "$locked" "$HOME/Music" 2> /dev/null || true; x_stop' EXIT
read -r x y <<< "$(list_centre 1)"
x_until x_seen 'title=Paste$' -- x_click_at "$x" "$y" 3 || x_fail "the list's menu offers no \"Paste\""
x_choose 'title=Paste$'
said "the paste into a read-only folder" paste-read-only-error "$pasted"
read -r x y <<< "$(row_centre '^0 [0-9]+ .* index=0 ')"
x_until x_seen 'title=Save Bank$' -- x_click_at "$x" "$y" 3 || x_fail "the row's menu offers no \"Save Bank\""
x_choose 'title=Save Bank$'
said "\"Save Bank\" into a read-only folder" save-bank-read-only-error "$saved"
cmp -s "$fileA" "$work/a-original.syx" || x_fail "the \"Save Bank\" into a read-only folder changed the bank file"
[ "$(ls -A "$HOME/Music")" = "Locked Bank.syx" ] || x_fail "the \"Save Bank\" into a read-only folder left files there: $(ls -A "$HOME/Music")"
chmod u+w "$locked" "$HOME/Music"
x_quit
[ -z "$(ls -A "$locked")" ] || { echo "the failed pastes left files in the folder: $(ls -A "$locked")"; exit 1; }
echo "manager save error check passed: the paste (menu and Ctrl+V) and \"Save Bank\" that could not be written each said so and wrote nothing, on a full disk and into read-only folders; pictures in $work"
