#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a bank file as its preset source at preset 7 and
# drives it through the X server: the control strip shows that preset's number and name; a click
# on preset up recalls preset 8 and the strip shows it; a click on SAVE stores it (by the bank
# file's bytes: only preset 8's slot may change). The window is snapshotted.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
bank="$work/Strip Bank.syx"
start_on_bank "$exe" "$work" "$bank"
cp "$bank" "$work/bank.before"

x_start "$exe" "$work"
x_wait_report '^Orvo-Edit: strip shows 7 "Smoke 7", tempo' || x_fail "the strip does not show the start-up preset 7"
x_wait_report 'preset source 1, preset 7 ' || x_fail "preset 7 is not the current preset"

x_click 'name=presetUpButton'
x_wait_report '^Orvo-Edit: strip shows 8 "Smoke 8", tempo' || x_fail "preset up did not show preset 8 in the strip"
x_wait_report 'preset source 1, preset 8 "Smoke 8 *"' || x_fail "preset up did not recall preset 8"

x_click 'name=saveButton'
changed=$(perl -e '
  my ($a, $b) = @ARGV;
  local $/; open my $x, "<", $a or die; binmode $x; my $p = <$x>; open my $y, "<", $b or die; binmode $y; my $q = <$y>;
  if (length $p != length $q) { print "size\n"; exit 0; }
  print join (" ", grep { substr ($p, ($_ - 1) * 6487, 6487) ne substr ($q, ($_ - 1) * 6487, 6487) } 1 .. 128), "\n";
' "$work/bank.before" "$bank")
[ -z "$changed" ] || [ "$changed" = 8 ] || x_fail "SAVE changed presets '$changed' of the bank file, where only preset 8 may change"
x_wait_report 'preset source 1, preset 8 "Smoke 8 *", .*edited 0' || x_fail "after SAVE preset 8 is still marked edited"
x_snapshot "$work/strip.png"
x_quit

echo "strip check passed: preset 7 shown, preset 8 recalled by up, SAVE stored it alone, snapshot $work/strip.png"
