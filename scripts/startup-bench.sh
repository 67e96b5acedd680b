#!/usr/bin/env bash
# Start-up to the drawn editor (grid, control strip and effect page shown): wall time and peak
# resident memory, once with a fresh home folder and once with 10,000 presets in the workspace
# library. Usage: scripts/startup-bench.sh [path to Orvo-Edit] (default: build/Orvo-Edit); with
# ORVO_BENCH_RUNS=N each start runs N times (default 5) and prints its minimum and median with the
# load average beside each run; with ORVO_BENCH_STEPS=1 it also prints each step's median time and
# resident memory over the runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/Orvo-Edit}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

runs="${ORVO_BENCH_RUNS:-5}"

# Runs the program once, keeps its step table in $work/steps-<name>-<run>.txt and adds
# "<ms> <MB> <load>" to $work/figures-<name>.txt; the load is the one-minute average as it starts.
run_once() {
  local home="$1" name="$2" run="$3" load
  load=$(cut -d ' ' -f 1 /proc/loadavg)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" ORVO_STARTUP_REPORT=1 ORVO_QUIT_AFTER_MS=60000 \
    timeout 120 xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" > "$work/out-$name-$run.txt" 2>&1 || true
  sed -n 's/^Orvo-Edit:   //p' "$work/out-$name-$run.txt" > "$work/steps-$name-$run.txt"
  sed -n 's/^Orvo-Edit: editor drawn after \([0-9]*\) ms, peak resident \([0-9.]*\) MB$/\1 \2 '"$load"'/p' \
    "$work/out-$name-$run.txt" >> "$work/figures-$name.txt"
}

# "min N ms, median N ms; N-N MB; load N-N (runs: ...)" of a start's figures.
summary() {
  perl -e '
    my (@ms, @mb, @load, @each);
    while (<STDIN>) { my ($t, $m, $l) = split; push @ms, $t; push @mb, $m; push @load, $l; push @each, "$t ms at $l"; }
    exit unless @ms;
    my @t = sort { $a <=> $b } @ms; my @m = sort { $a <=> $b } @mb; my @l = sort { $a <=> $b } @load;
    my $median = @t % 2 ? $t[$#t / 2] : ($t[@t / 2 - 1] + $t[@t / 2]) / 2;
    printf "min %d ms, median %d ms; %s-%s MB; load %s-%s (%s)\n", $t[0], $median, $m[0], $m[-1], $l[0], $l[-1], join (", ", @each);
  ' < "$work/figures-$1.txt"
}

# Each step's median time and resident memory over a start's runs, in the order of the first.
step_medians() {
  perl -e '
    my (%time, %rss, @order);
    for my $file (@ARGV) {
      open my $in, "<", $file or next;
      while (<$in>) {
        next unless /^\s*\d+ ms\s+(-?\d+) ms\s+([\d.]+) MB\s+(.*)$/;
        push @order, $3 unless exists $time{$3};
        push @{$time{$3}}, $1; push @{$rss{$3}}, $2;
      }
    }
    sub median { my @v = sort { $a <=> $b } @_; return @v % 2 ? $v[$#v / 2] : ($v[@v / 2 - 1] + $v[@v / 2]) / 2; }
    printf "%6d ms %7.1f MB  %s\n", median (@{$time{$_}}), median (@{$rss{$_}}), $_ for @order;
  ' "$work"/steps-"$1"-*.txt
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
for run in $(seq 1 "$runs"); do
  mkdir -p "$work/fresh-$run"
  run_once "$work/fresh-$run" fresh "$run"
done
echo "fresh home:              $(summary fresh)"

# A first start makes the workspace, which is kept; then a start with the workspace alone, and
# one with 10,000 second-generation presets in its library.
mkdir -p "$work/full"
run_once "$work/full" first 1
keep_workspace "$work/full"
for run in $(seq 1 "$runs"); do run_once "$work/full" empty "$run"; done
echo "workspace, no presets:   $(summary empty)"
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
for run in $(seq 1 "$runs"); do run_once "$work/full" full "$run"; done
echo "10,000 library presets:  $(summary full)"
if [ -n "${ORVO_BENCH_STEPS:-}" ]; then
  for name in fresh empty full; do
    echo "--- steps, $name (median step time, resident memory after it)"
    step_medians "$name"
  done
fi
