#!/usr/bin/env bash
# Starts Orvo-Edit in a virtual display with a home folder of its own, lets it draw its main
# window, snapshots it and has it quit through its normal quit path. Then it starts it a second
# time with a changed document state and checks that the state comes back.
set -euo pipefail
exe="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/home"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config"
export ORVO_QUIT_AFTER_MS=1500
export ORVO_SNAPSHOT="$work/main-window.png"

run_program() {
  local out="$1" status=0
  timeout 60 xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" > "$out" 2>&1 || status=$?
  cat "$out"
  if [ "$status" -ne 0 ]; then
    echo "Orvo-Edit exited with status $status"
    exit 1
  fi
}

# The document's saved state ("filterState"): the framework's base64 form of a block holding a
# magic number, the text length and the PLUGINSETTINGS text. `filter_state get` prints the text,
# `filter_state set` reads a new text and writes it back into the settings file.
filter_state() {
  perl -e '
    use strict; use warnings;
    my ($mode, $file) = @ARGV;
    my @table = split //, ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    my %value; @value{@table} = (0 .. 63);
    open my $in, "<", $file or die "no settings file\n";
    my $settings = do { local $/; <$in> };
    close $in;
    my ($encoded) = $settings =~ /name="filterState" val="([^"]*)"/ or die "no filterState in the settings\n";
    my ($size, $chars) = $encoded =~ /^(\d+)\.(.*)$/ or die "filterState is not in the expected form\n";
    my $bits = join "", map { my $v = $value{$_}; join "", map { ($v >> $_) & 1 } 0 .. 5 } split //, $chars;
    my $data = join "", map { my $i = $_; chr (oct ("0b" . reverse substr ($bits . ("0" x 8), $i * 8, 8))) } 0 .. $size - 1;
    die "filterState is not an XML state\n" unless unpack ("V", $data) == 0x21324356;
    my $length = unpack ("V", substr ($data, 4, 4));
    my $text = substr ($data, 8, $length);
    if ($mode eq "get") { print $text; exit 0; }
    $text = do { local $/; <STDIN> };
    my $block = pack ("V", 0x21324356) . pack ("V", length $text) . $text . "\0";
    my $all = join "", map { join "", map { my $b = ord $_; join "", map { ($b >> $_) & 1 } 0 .. 7 } $_ } split //, $block;
    my $count = int ((length ($block) * 8 + 5) / 6);
    $all .= "0" x 6;
    my $out = length ($block) . "." . join "", map { $table[oct ("0b" . reverse substr ($all, $_ * 6, 6))] } 0 .. $count - 1;
    $settings =~ s/(name="filterState" val=")[^"]*"/$1$out"/;
    open my $o, ">", $file or die "cannot write the settings file\n";
    print $o $settings;
    close $o;
  ' "$@"
}

run_program "$work/out.txt"

if [ ! -s "$ORVO_SNAPSHOT" ]; then
  echo "no snapshot of the main window was written"
  exit 1
fi

# The internal clock drives the document: its block count rises while the program runs.
blocks=$(sed -n 's/^Orvo-Edit: audio blocks processed \(-\?[0-9]*\) -> \(-\?[0-9]*\)$/\1 \2/p' "$work/out.txt")
read -r half end <<< "${blocks:-x x}"
if ! [[ "$half" =~ ^[0-9]+$ && "$end" =~ ^[0-9]+$ ]] || [ "$end" -le "$half" ]; then
  echo "the document's audio callback did not run on the internal clock (blocks: ${blocks:-none})"
  exit 1
fi

settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
if [ -z "$settings" ]; then
  echo "the settings were not written back on quit"
  exit 1
fi

# The MIDI manager runs: with no processor the status line says so and version probes go out;
# quitting stops the device link first.
grep -q '^Orvo-Edit: status line "Status : Not Connected\.\.\.", version probes [1-9]' "$work/out.txt" \
  || { echo "the status line or the version probes are not as expected"; exit 1; }
grep -q '^Orvo-Edit: at quit the MIDI manager is stopped, merge threads 2 stopped$' "$work/out.txt" \
  || { echo "quitting did not stop the MIDI manager and the merge threads"; exit 1; }
# The MIDI log beside the settings, even on a first start, with the header of this run.
grep -q 'Log started: ' "$(dirname "$settings")/Orvo-Edit.log" 2>/dev/null \
  || { echo "the MIDI log was not written beside the settings, or lacks its header"; exit 1; }
grep -q 'name="MIDIBufferSize"' "$settings" || { echo "settings file lacks the stored keys"; exit 1; }
grep -q 'name="windowWidth"' "$settings" || { echo "settings file lacks the window bounds"; exit 1; }
# The editor's build chose the default skin beside the program and stored the choice.
grep -q 'name="defaultSkinFile" val="Obsidian/Obsidian.sorvy"' "$settings" || { echo "the default skin was not chosen"; exit 1; }
# A first start makes the default workspace with its library folders.
workspace="$HOME/Documents/Corvane Audio/Workspace"
for sub in OrvoEdit/Banks OrvoEdit/Presets OrvoEdit/Cabs Kestrix/BankA Utilities/Cache; do
  [ -d "$workspace/$sub" ] || { echo "the default workspace lacks $sub"; exit 1; }
done

state=$(filter_state get "$settings")
case "$state" in
  *"<PLUGINSETTINGS "*'inputLeveL="0.5"'*'currentPreset="1"'*) ;;
  *) echo "the document's state was not saved as expected: $state"; exit 1 ;;
esac

# A second-generation bank file made from the dump rules: 128 presets numbered 0-127 of bank A,
# named "Smoke N"; each has an amp (106) and a cabinet (108) in column 0, preset 7 also a delay
# (112) in column 1.
make_bank() {
  perl -e '
    use strict; use warnings;
    sub message { my ($f, @p) = @_; my @m = (0xF0, 0x00, 0x2D, 0x49, 0x03, $f, @p); my $x = 0; $x ^= $_ for @m; return (@m, $x & 0x7F, 0xF7); }
    sub groups { my $v = shift; return map { ($v >> (7 * $_)) & 0x7F } 0 .. 2; }
    my @bank;
    for my $slot (0 .. 127) {
      my @w = (0) x 2048;
      $w[0] = 256;
      my @name = map { ord } split //, "Smoke " . ($slot + 1);
      @w[2 .. 1 + @name] = @name;
      $w[34] = 106; $w[36] = 108;
      $w[42] = 112 if $slot == 6;
      push @bank, message (0x77, 0, $slot, 0, 0x10);
      my $xor = 0;
      for my $m (0 .. 31) {
        my @d = (0xF0, 0x00, 0x2D, 0x49, 0x03, 0x78, 64, 0);
        for my $k (0 .. 63) { my $v = $w[$m * 64 + $k]; $xor ^= $v; push @d, groups ($v); }
        my $x = 0; $x ^= $_ for @d;
        push @bank, @d, $x & 0x7F, 0xF7;
      }
      push @bank, message (0x79, groups ($xor));
    }
    binmode STDOUT; print pack ("C*", @bank);
  ' > "$1"
}

# Settings values by name: set_setting file name value (added when missing).
set_setting() {
  perl -e '
    my ($file, $name, $value) = @ARGV;
    open my $in, "<", $file or die; my $s = do { local $/; <$in> }; close $in;
    unless ($s =~ s/(<VALUE name="\Q$name\E" val=")[^"]*"/$1$value"/) { $s =~ s/(<\/PROPERTIES>)/<VALUE name="$name" val="$value"\/>\n$1/; }
    open my $out, ">", $file or die; print $out $s; close $out;
  ' "$@"
}

# A session that ended with another level and preset 7 of a bank file: the bank file is the
# source again at the next start, preset 7 is recalled from it into the engine, and level and
# number are saved again at the end.
bank="$work/Smoke Bank.syx"
make_bank "$bank"
[ "$(stat -c %s "$bank")" -eq 830336 ] || { echo "the smoke bank file has the wrong size"; exit 1; }
set_setting "$settings" OESmartStartup 1
set_setting "$settings" OESmartStartupMode 1
set_setting "$settings" OESmartStartupIndex 7
set_setting "$settings" OESmartStartupPath "$bank"
sed -e 's/inputLeveL="[^"]*"/inputLeveL="0.25"/' -e 's/currentPreset="[^"]*"/currentPreset="7"/' <<< "$state" \
  | filter_state set "$settings"
export ORVO_SNAPSHOT="$work/preset-recall.png"
run_program "$work/out2.txt"
state=$(filter_state get "$settings")
case "$state" in
  *'inputLeveL="0.25"'*'currentPreset="7"'*) ;;
  *) echo "the saved level and preset number did not come back: $state"; exit 1 ;;
esac
grep -q '^Orvo-Edit: preset source 1, preset 7 "Smoke 7", engine blocks \[106 108 112\]' "$work/out2.txt" \
  || { echo "preset 7 of the bank file was not recalled into the engine at start-up"; exit 1; }
[ -s "$ORVO_SNAPSHOT" ] || { echo "no snapshot of the recalled preset was written"; exit 1; }

echo "smoke test passed: window drawn ($(stat -c %s "$ORVO_SNAPSHOT") bytes), audio blocks $half -> $end," \
     "level and preset restored, settings at $settings"
