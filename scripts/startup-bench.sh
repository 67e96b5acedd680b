#!/usr/bin/env bash
# Start-up to the drawn editor (grid, control strip and effect page shown): wall time and peak
# resident memory, once with a fresh home folder and once with 10,000 presets in the workspace
# library. Usage: scripts/startup-bench.sh [path to Orvo-Edit] (default: build/Orvo-Edit); with
# ORVO_BENCH_STEPS=1 it also prints the time and memory of each start-up step of each run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/Orvo-Edit}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Prints "<ms> ms, <MB> MB" and keeps the program's step table in $work/steps-<name>.txt.
run_once() {
  local home="$1" name="$2"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" ORVO_STARTUP_REPORT=1 ORVO_QUIT_AFTER_MS=60000 \
    timeout 120 xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" > "$work/out-$name.txt" 2>&1 || true
  sed -n 's/^Orvo-Edit:   //p' "$work/out-$name.txt" > "$work/steps-$name.txt"
  sed -n 's/^Orvo-Edit: editor drawn after \([0-9]*\) ms, peak resident \([0-9.]*\) MB$/\1 ms, \2 MB/p' "$work/out-$name.txt"
}

# The workspace the first start made is stored, as the user's answer to the first-start window
# would store it: later starts open no window before the editor.
keep_workspace() {
  local home="$1" settings
  settings=$(find "$home/.config" -name 'Orvo-Edit.settings' | head -n 1)
  [ -n "$settings" ] || return 0
  perl -i -pe 's{(<VALUE name="defaultWorkspaceFolder" val=")[^"]*"}{$1'"$home"'/Documents/Corvane Audio/Workspace"}' "$settings"
}

# A fresh home: the first-start window is answered as Escape would, half a second after it is
# drawn (the windowed checks' answer), which the time includes.
mkdir -p "$work/fresh"
echo "fresh home:              $(run_once "$work/fresh" fresh)"

# A first start makes the workspace, which is kept; then a start with the workspace alone, and
# one with 10,000 second-generation presets in its library.
mkdir -p "$work/full"
run_once "$work/full" first > /dev/null
keep_workspace "$work/full"
echo "workspace, no presets:   $(run_once "$work/full" empty)"
presets="$work/full/Documents/Corvane Audio/Workspace/OrvoEdit/Presets"
mkdir -p "$presets"
perl -e '
  use strict; use warnings;
  my ($dir, $count) = @ARGV;
  sub message { my ($f, @p) = @_; my @m = (0xF0, 0x00, 0x2D, 0x49, 0x03, $f, @p); my $x = 0; $x ^= $_ for @m; return (@m, $x & 0x7F, 0xF7); }
  sub groups { my $v = shift; return map { ($v >> (7 * $_)) & 0x7F } 0 .. 2; }
  for my $n (1 .. $count) {
    my @w = (0) x 2048; $w[0] = 256;
    my @name = map { ord } split //, "Bench $n"; @w[2 .. 1 + @name] = @name;
    $w[34] = 106; $w[36] = 108;
    my @p = message (0x77, 0, 0x7F, 0, 0x10); my $xor = 0;
    for my $m (0 .. 31) {
      my @d = (0xF0, 0x00, 0x2D, 0x49, 0x03, 0x78, 64, 0);
      for my $k (0 .. 63) { my $v = $w[$m * 64 + $k]; $xor ^= $v; push @d, groups ($v); }
      my $x = 0; $x ^= $_ for @d; push @p, @d, $x & 0x7F, 0xF7;
    }
    push @p, message (0x79, groups ($xor));
    open my $out, ">", sprintf ("%s/Bench %05d.syx", $dir, $n) or die; binmode $out; print $out pack ("C*", @p); close $out;
  }' "$presets" 10000
echo "10,000 library presets:  $(run_once "$work/full" full)"
if [ -n "${ORVO_BENCH_STEPS:-}" ]; then
  for name in fresh empty full; do
    echo "--- steps, $name"
    cat "$work/steps-$name.txt"
  done
fi
