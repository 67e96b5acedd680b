#!/usr/bin/env bash
# A preset's road from a bank file and back, driven through the X server as a user drives it:
# the bank file is the preset source; preset up recalls preset 8; SAVE stores it once untouched
# (the first save writes the preset in the editor's own form); a click on the amp's cell and a
# drag of its first knob edit it; SAVE stores it again. The bank's bytes are compared after each
# save: only preset 8's 6,487 bytes may change, and the knob's turn must change them. Then the
# program runs again with a file-size limit below the bank's size, as on a full disk: SAVE must
# say so, naming the file, and leave every byte of the bank as it was. The message is snapshotted
# (the picture the README shows). Last, the bank file is cut short: the next start must say that
# it is damaged and leave it as it is.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Store Bank.syx"
start_on_bank "$exe" "$work" "$bank"

# slots_changed old new: the numbers (1-128) of the presets whose bytes differ, or "size" when
# the files differ in length.
slots_changed() {
  perl -e '
    my ($a, $b) = @ARGV;
    local $/; open my $x, "<", $a or die; binmode $x; my $p = <$x>; open my $y, "<", $b or die; binmode $y; my $q = <$y>;
    if (length $p != length $q) { print "size\n"; exit 0; }
    my @changed = grep { substr ($p, ($_ - 1) * 6487, 6487) ne substr ($q, ($_ - 1) * 6487, 6487) } 1 .. 128;
    print join (" ", @changed), "\n";
  ' "$1" "$2"
}

# turn_knob: selects the amp's cell and drags the amp page's first knob up, as a hand does.
turn_knob() {
  x_until x_seen 'name=DISTORT_DRIVE' -- x_click 'name=AMP 1' || x_fail "no component matching 'name=DISTORT_DRIVE' appeared"
  local xy
  xy=$(x_centre 'KestrixKnobRotaryOverlay' )
  read -r x y <<< "$xy"
  xdotool mousemove "$x" "$y" mousedown 1
  for step in 4 8 12 16 20 24 28 32 36 40; do xdotool mousemove "$x" $((y - step)); done
  xdotool mouseup 1
  x_ask sync > /dev/null
}

cp "$bank" "$work/bank.0"
x_start "$exe" "$work"
# The fresh home's first start never kept its workspace: the question comes again, before the
# editor is built.
x_wait_for 'name=Workspace Settings|name=saveButton' || x_fail "no component matching 'name=Workspace Settings|name=saveButton' appeared"
if x_find 'name=Workspace Settings' > /dev/null; then x_save_workspace; fi
x_wait_for 'name=saveButton' || x_fail "no component matching 'name=saveButton' appeared"
x_wait_report 'preset source 1, preset 7 "Smoke 7 *", engine blocks \[106 108 112\], grid shows 3'

x_click 'name=presetUpButton'
x_wait_report 'preset source 1, preset 8 "Smoke 8 *", engine blocks \[106 108\], grid shows 2'

x_click 'name=saveButton'
cp "$bank" "$work/bank.1"
changed=$(slots_changed "$work/bank.0" "$work/bank.1")
[ -z "$changed" ] || [ "$changed" = 8 ] || { echo "the first SAVE changed presets '$changed', not only preset 8"; exit 1; }

turn_knob
x_click 'name=saveButton'
cp "$bank" "$work/bank.2"
changed=$(slots_changed "$work/bank.1" "$work/bank.2")
[ "$changed" = 8 ] || { echo "SAVE after the knob's turn changed presets '$changed', where only preset 8 must change"; exit 1; }
x_snapshot "$work/store.png"
x_quit

# The same program on a full disk: no file it writes may grow past 800 KB, the bank is 830,336
# bytes. The signal a process gets for it is ignored, so the write just fails.
cat > "$work/limited.sh" << EOF
#!/usr/bin/env bash
ulimit -f 800
trap '' XFSZ
exec "$exe"
EOF
chmod +x "$work/limited.sh"
x_start "$work/limited.sh" "$work"
x_wait_for 'name=saveButton' || x_fail "no component matching 'name=saveButton' appeared"
x_wait_report 'preset source 1, preset 8 "Smoke 8 *", engine blocks \[106 108\], grid shows 2'
turn_knob
x_until x_seen 'name=Error whilst saving' -- x_click 'name=saveButton' || x_fail "no component matching 'name=Error whilst saving' appeared"
message=$(x_find 'name=Error whilst saving')
x_snapshot "$work/save-error.png"
cmp -s "$bank" "$work/bank.2" || { echo "the failed SAVE changed the bank file"; exit 1; }
# The alert's OK button, clicked as a hand does, closes it.
x_click 'juce::TextButton.*text=OK'
x_find 'name=Error whilst saving' > /dev/null && { echo "the message did not close"; exit 1; }
x_quit
cmp -s "$bank" "$work/bank.2" || { echo "the bank file changed after the failed SAVE"; exit 1; }

# The remembered bank file, cut short: the next start says that it is damaged instead of falling
# back to another source without a word, and writes nothing to it.
head -c 400000 "$work/bank.2" > "$bank"
cp "$bank" "$work/bank.cut"
x_start "$exe" "$work"
x_wait_for 'name=Error whilst loading' || x_fail "no component matching 'name=Error whilst loading' appeared"
x_snapshot "$work/damaged-bank.png"
x_until x_seen 'name=saveButton' -- x_click 'juce::TextButton.*text=OK' || x_fail "no component matching 'name=saveButton' appeared"
x_quit
cmp -s "$bank" "$work/bank.cut" || { echo "the damaged bank file was written"; exit 1; }

echo "store check passed: SAVE changed only preset 8 of the bank (the knob's turn in it); on a full disk it said so ($message) and kept the bank; a damaged bank was named at start and kept; snapshots $work/store.png, $work/save-error.png, $work/damaged-bank.png"
