# Helpers of the grid and panel checks, on top of smoke_lib.sh: the words of a preset as a bank
# file holds them, waiting for the program's report, and the state of a grid cell on screen.

# bank_words file slot: the 2048 words of preset `slot` (0-127) of a second-generation bank file,
# one line, as the dump messages carry them (64 words per message, three 7-bit groups each).
bank_words() {
  perl -e '
    use strict; use warnings;
    my ($file, $want) = @ARGV;
    open my $in, "<", $file or die "cannot read $file\n";
    binmode $in;
    my $bytes = do { local $/; <$in> };
    close $in;
    my @b = unpack ("C*", $bytes);
    my ($slot, @words) = (-1);
    my $i = 0;
    while ($i < @b) {
      if ($b[$i] != 0xF0) { $i++; next; }
      my $end = $i;
      $end++ while $end < @b && $b[$end] != 0xF7;
      last if $end >= @b;
      my $function = $b[$i + 5];
      if ($function == 0x77) { $slot = $b[$i + 7]; @words = () if $slot == $want; }
      elsif ($function == 0x78 && $slot == $want) {
        for (my $k = $i + 8; $k + 2 < $end; $k += 3) { push @words, $b[$k] | ($b[$k + 1] << 7) | ($b[$k + 2] << 14); }
      }
      $i = $end + 1;
    }
    die "preset $want is not in $file\n" unless @words;
    print join (" ", @words), "\n";
  ' "$@"
}

# dump_name file index: the name a second-generation preset carries (its words 2..33, one
# character each), of the index-th dump in the file (0 for a preset file, the slot for a bank).
dump_name() {
  perl -e '
    use strict; use warnings;
    my ($file, $want) = @ARGV;
    open my $in, "<", $file or die "cannot read $file\n";
    binmode $in;
    my @b = unpack ("C*", do { local $/; <$in> });
    my ($dump, $i) = (-1, 0);
    while ($i < @b) {
      if ($b[$i] != 0xF0) { $i++; next; }
      my $function = $b[$i + 5];
      if ($function == 0x77) { $dump++; }
      elsif ($function == 0x78 && $dump == $want && $b[$i + 7] == 0) {
        my $name = "";
        for my $w (2 .. 33) {
          my $k = $i + 8 + 3 * $w;
          my $v = $b[$k] | ($b[$k + 1] << 7) | ($b[$k + 2] << 14);
          last if $v == 0;
          $name .= chr ($v & 0x7F);
        }
        $name =~ s/\s+$//;
        print "$name\n";
        exit 0;
      }
      $i++ while $i < @b && $b[$i] != 0xF7;
      $i++;
    }
    die "no dump $want in $file\n";
  ' "$@"
}

# bank_word file slot word: one word of a preset.
bank_word() {
  local words
  words=$(bank_words "$1" "$2") || return 1
  awk -v n="$3" '{ print $(n + 1) }' <<< "$words"
}

# x_wait_report pattern: waits until the program's report matches the extended regular
# expression; a bound far above any real delay, then the report is shown and the check fails.
# A workspace window that a start shows on the way (never answered before) is answered with its
# "Save Changes", which takes the default workspace; the start then goes on.
x_wait_report() {
  local tries report="" started=$SECONDS
  for tries in $(seq 1 600); do
    x_still_waiting "$started" "'$1' in the report" "$report"
    if x_ask layout | grep -q '^0 .* name=Workspace Settings'; then
      x_click 'id=save '
      continue
    fi
    report=$(x_ask report) || break
    grep -Eq -- "$1" <<< "$report" && return 0
    sleep 0.05
  done
  echo "$report"
  echo "the report never matched '$1'"
  return 1
}

# x_cell row column: "<text>|<on>", the cell's shown name and whether it is the selected one.
x_cell() {
  x_find "id=block-$1-$2 " | sed -n 's/.* id=block-[0-9]*-[0-9]* text=\(.*\) on=\([01]\).*/\1|\2/p'
}

# word_of_cell cell: the word of a preset that holds the effect id of processor cell `cell`
# (column * 4 + row); the next word holds its input rows.
word_of_cell() { echo $((34 + 2 * $1)); }

# expect_cell row column name on what: fails (with the check's own `fail`) unless the cell shows
# that name (any, when empty) and is selected (on = 1) or not (0), naming what came before.
expect_cell() {
  local shown
  shown=$(x_cell "$1" "$2")
  [ "${shown#*|}" = "$4" ] || fail "cell ($1, $2) \"${shown%|*}\" should be $([ "$4" = 1 ] && echo selected || echo unselected) after $5"
  [ -z "$3" ] || [ "${shown%|*}" = "$3" ] || fail "cell ($1, $2) shows \"${shown%|*}\", not \"$3\", after $5"
}

# turn_knob (with the check's own `fail`): selects the amp's cell and drags the amp page's first knob up, as a hand does.
turn_knob() {
  x_until x_seen 'name=DISTORT_DRIVE' -- x_click 'name=AMP 1' || fail "the amp's page did not open"
  local x y step
  read -r x y < <(x_centre 'KestrixKnobRotaryOverlay') || fail "no knob on the amp's page"
  xdotool mousemove "$x" "$y" mousedown 1
  for step in 4 8 12 16 20 24 28 32 36 40; do xdotool mousemove "$x" $((y - step)); done
  xdotool mouseup 1
  x_ask sync > /dev/null
}

# return_in title: Return to the question of that title, with the pointer resting on its text
# (keys go to the window under the pointer), until it has gone.
return_in() {
  local line
  line=$(x_find "^0 .*AlertWindow .* name=$1") || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 12 }' <<< "$line")
  x_until x_seen "AlertWindow .* name=$1" gone -- x_key Return
}

# rename_preset name (with the check's own `fail`): the display's name field takes a new name, as
# a hand types it.
rename_preset() {
  type_over 'name=presetDisplayTextEditButton ' 'TextEditor .* focused=1' "$1"
  x_key Return
}

# type_over click focused text (with the check's own `fail`): clicks what the first pattern finds
# until a component the second finds holds the keyboard, then types the text over what it holds.
type_over() {
  x_until x_seen "$2" -- x_click "$1" || fail "a click on '$1' gave '$2' no keyboard"
  x_key ctrl+a
  x_type "$3"
}

# save_to_new_location (with the check's own `fail`): SAVE AS > "Save To New Location...", until
# the save dialog shows.
save_to_new_location() {
  x_until x_seen 'title=Save To New Location\.\.\.$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Save To New Location...\""
  x_until x_seen 'name=Save Preset\.\.\.' -- x_choose 'title=Save To New Location\.\.\.$' || fail "no save dialog opened"
}

# recall_asks item (with the check's own `fail`): RECALL > the item (a pattern of its text) over
# edits, which must ask "Changing Editor Source..." before it drops them.
recall_asks() {
  x_until x_seen "title=$1" -- x_click 'name=RECALL ' || fail "RECALL offers no \"$1\""
  x_until x_seen 'AlertWindow .* name=Changing Editor Source' -- x_choose "title=$1" || fail "\"$1\" dropped the edits without a question"
}
