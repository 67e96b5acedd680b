# Helpers the windowed checks share: a bank file made from the dump rules, and settings values.

# A second-generation bank file made from the dump rules: 128 presets numbered 0-127 of bank A,
# named "Smoke N"; each has an amp (106) and a cabinet (108) in column 0, preset 7 also a delay
# (112) in column 1 fed from the amp's row.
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
      if ($slot == 6) { $w[42] = 112; $w[43] = 1; }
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

# A fresh home folder of the run's own, the settings' folder inside it: fresh_home work.
fresh_home() {
  rm -rf "$1"
  mkdir -p "$1/home"
  export HOME="$1/home"
  export XDG_CONFIG_HOME="$1/home/.config"
}

# Runs the program once in a virtual display, shows what it wrote, and ends the check when it did
# not end well: run_windowed exe out [seconds].
run_windowed() {
  local exe="$1" out="$2" seconds="${3:-60}" status=0
  timeout "$seconds" xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" > "$out" 2>&1 || status=$?
  cat "$out"
  [ "$status" -eq 0 ] || { echo "Orvo-Edit exited with status $status"; exit 1; }
}

# A fresh home whose first start has written the settings, then a generated bank file made the
# preset source at preset 7 for the next start: start_on_bank exe work bankfile.
start_on_bank() {
  local exe="$1" work="$2" bank="$3" status=0
  fresh_home "$work"
  ORVO_QUIT_AFTER_MS=1500 timeout 60 xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" > "$work/first.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$work/first.txt"; echo "Orvo-Edit's first start exited with status $status"; exit 1; }
  local settings
  settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
  [ -n "$settings" ] || { echo "the first start wrote no settings"; exit 1; }
  make_bank "$bank"
  set_setting "$settings" OESmartStartup 1
  set_setting "$settings" OESmartStartupMode 1
  set_setting "$settings" OESmartStartupIndex 7
  set_setting "$settings" OESmartStartupPath "$bank"
  filter_state get "$settings" | sed -e 's/currentPreset="[^"]*"/currentPreset="7"/' | filter_state set "$settings"
}
