# Helpers the windowed checks share: a bank file made from the dump rules, and settings values.

# A second-generation bank file made from the dump rules: 128 presets numbered 0-127 of bank A,
# named "Smoke N" (or "<name> N" by a second argument); each has an amp (106) and a cabinet (108)
# in column 0, preset 7 also a delay (112) in column 1 fed from the amp's row.
make_bank() {
  perl -e '
    use strict; use warnings;
    my $prefix = $ARGV[0];
    sub message { my ($f, @p) = @_; my @m = (0xF0, 0x00, 0x2D, 0x49, 0x03, $f, @p); my $x = 0; $x ^= $_ for @m; return (@m, $x & 0x7F, 0xF7); }
    sub groups { my $v = shift; return map { ($v >> (7 * $_)) & 0x7F } 0 .. 2; }
    my @bank;
    for my $slot (0 .. 127) {
      my @w = (0) x 2048;
      $w[0] = 256;
      my @name = map { ord } split //, $prefix . " " . ($slot + 1);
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
  ' "${2:-Smoke}" > "$1"
}

# A folder of second-generation preset files made from the same dump rules: make_presets folder
# count name writes "<name> 00001.syx" .. one file per preset, numbered 0-383 in turn and named
# "<name> N" (N from 1), each with an amp and a cabinet in column 0. Only the first of a dump's
# 32 data messages holds the name: the other 31 are made once.
make_presets() {
  mkdir -p "$1"
  perl -e '
    use strict; use warnings;
    my ($folder, $count, $prefix) = @ARGV;
    sub message { my ($f, @p) = @_; my @m = (0xF0, 0x00, 0x2D, 0x49, 0x03, $f, @p); my $x = 0; $x ^= $_ for @m; return (@m, $x & 0x7F, 0xF7); }
    sub groups { my $v = shift; return map { ($v >> (7 * $_)) & 0x7F } 0 .. 2; }
    sub data { my ($w, $m, $xor) = @_; my @d = (0xF0, 0x00, 0x2D, 0x49, 0x03, 0x78, 64, 0);
      for my $k (0 .. 63) { my $v = $w->[$m * 64 + $k]; $$xor ^= $v; push @d, groups ($v); }
      my $x = 0; $x ^= $_ for @d; return (@d, $x & 0x7F, 0xF7); }
    my @w = (0) x 2048;
    $w[0] = 256; $w[34] = 106; $w[36] = 108;
    my $restXor = 0;
    my $rest = pack ("C*", map { data (\@w, $_, \$restXor) } 1 .. 31);
    for my $i (1 .. $count) {
      my @first = @w[0 .. 63];
      my @name = map { ord } split //, "$prefix $i";
      @first[2 .. 1 + @name] = @name;
      my $xor = $restXor;
      my $number = ($i - 1) % 384;
      my $dump = pack ("C*", message (0x77, int ($number / 128), $number % 128, 0, 0x10), data (\@first, 0, \$xor))
                 . $rest . pack ("C*", message (0x79, groups ($xor)));
      open my $out, ">", sprintf ("%s/%s %05d.syx", $folder, $prefix, $i) or die "cannot write in $folder\n";
      binmode $out; print $out $dump; close $out;
    }
  ' "$@"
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

# A fresh home folder of the run's own, the settings' folder inside it: fresh_home work. The home
# lies in the temporary folder, reached from work/home, so that what the program shows (a source's
# path in the strip, a file chooser) names no folder of the machine the check ran on.
fresh_home() {
  local home
  [ -L "$1/home" ] && rm -rf "$(readlink "$1/home")"
  rm -rf "$1"
  mkdir -p "$1"
  home=$(mktemp -d "${TMPDIR:-/tmp}/orvo-home.XXXXXX")
  ln -s "$home" "$1/home"
  export HOME="$home"
  export XDG_CONFIG_HOME="$home/.config"
}

# start_on_processor exe work kind line: the first start chooses the simulated processor of that
# kind (quartz, granite) and waits for its status line; the next start runs with the pieces of a
# block 1 ms apart (90 by default), so that a whole bank goes in seconds rather than minutes, and
# waits for the strip once the processor has answered (past a load error, should one show).
start_on_processor() {
  local exe="$1" work="$2" kind="$3" line="$4" settings
  x_start "$exe" "$work/first-start"
  x_wait_answer layout 'id=save ' > /dev/null || x_fail "no first-start window"
  # A loaded server can lose a click: each is sent again until its effect shows.
  x_until x_seen "id=$kind .*on=1" -- x_click "id=$kind" || x_fail "the $kind choice did not light"
  x_save_workspace || x_fail "the first-start window stayed up"
  x_wait_answer report "$line" > /dev/null || x_fail "the processor never answered"
  x_quit || exit 1
  settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
  [ -n "$settings" ] || x_fail "the first start wrote no settings"
  set_setting "$settings" MIDIBufferDelay 1

  x_start "$exe" "$work"
  x_wait_answer report "$line" > /dev/null || x_fail "the processor never answered"
  x_past_load_error
}

# A fresh home whose first start has written the settings, then a generated bank file made the
# preset source at preset 7 for the next start: start_on_bank exe work bankfile. The first start's
# workspace window is closed with Escape, so the workspace is never kept and the question comes
# again at the next start, as it would after a user closed it.
start_on_bank() {
  local exe="$1" work="$2" bank="$3"
  fresh_home "$work"
  x_start "$exe" "$work/first-start"
  x_wait_for 'name=Workspace Settings\.\.\.' || x_fail "the first start shows no workspace window"
  x_escape_window 'name=Workspace Settings\.\.\.'
  x_wait_for 'name=saveButton' || x_fail "the first start built no editor after its workspace window"
  x_quit || exit 1
  local settings
  settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
  [ -n "$settings" ] || { echo "the first start wrote no settings"; exit 1; }
  # The bank lies in the home's Music folder, where a player keeps one; the check reaches it by
  # the name it asked for.
  mkdir -p "$HOME/Music"
  make_bank "$HOME/Music/$(basename "$bank")"
  ln -sf "$HOME/Music/$(basename "$bank")" "$bank"
  bank="$HOME/Music/$(basename "$bank")"
  set_setting "$settings" OESmartStartup 1
  set_setting "$settings" OESmartStartupMode 1
  set_setting "$settings" OESmartStartupIndex 7
  set_setting "$settings" OESmartStartupPath "$bank"
  filter_state get "$settings" | sed -e 's/currentPreset="[^"]*"/currentPreset="7"/' | filter_state set "$settings"
}

# The workspace a first start made becomes the one in use, as the user's answer to the
# first-start window would store it: the next start opens no window before the editor.
store_default_workspace() {
  set_setting "$1" defaultWorkspaceFolder "$HOME/Documents/Corvane Audio/Workspace"
}

# ---- Checks that drive the program through the X server, as a user's mouse and keys do ----
# x_start exe work [before]: starts a virtual display of its own and the program on it, in the
# background; the program's output goes to work/out.txt, and its check channel (ORVO_CHECK_DIR) to
# work/channel. Everything started is ended when the script exits. Keys go to the window under the
# pointer (the bare server has no window manager), so move the pointer over the window first.
# A command given as "before" runs on the display just before the program starts (keys held at
# start; the server lets go of a key when the xdotool that pressed it disconnects, so the holder
# keeps running: "xdotool keydown shift sleep 300 &").
x_start() {
  local exe="$1" work="$2" before="${3:-}" tries number=""
  x_stop
  mkdir -p "$work"
  X_WORK="$work"
  X_CHANNEL="$work/channel"
  rm -rf "$X_CHANNEL"
  mkdir -p "$X_CHANNEL"
  # The server chooses a free display number itself and writes it once it takes clients: two
  # checks that start at the same moment never end up on one display. It never starts itself
  # anew when its last client leaves (-noreset): the probe below is its only client for a moment,
  # and the program then connects to a server that is not in the middle of a reset.
  rm -f "$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 1600x1000x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.txt" 2>&1 &
  X_SERVER=$!
  trap 'x_stop' EXIT
  for tries in $(seq 1 600); do
    # The number is whole once its line has ended.
    if [ "$(wc -l < "$work/display" 2> /dev/null || echo 0)" -ge 1 ]; then
      number=$(tr -dc '0-9' < "$work/display")
      break
    fi
    kill -0 "$X_SERVER" 2> /dev/null || break
    sleep 0.05
  done
  [ -n "$number" ] || { cat "$work/xvfb.txt"; echo "no virtual display could be started"; exit 1; }
  export DISPLAY=":$number"
  xdotool getdisplaygeometry > /dev/null 2>&1 || { echo "the virtual display :$number takes no clients"; exit 1; }
  [ -z "$before" ] || eval "$before"
  ORVO_CHECK_DIR="$X_CHANNEL" "$exe" > "$work/out.txt" 2>&1 &
  X_PROGRAM=$!
  x_ask sync > /dev/null || { cat "$work/out.txt"; echo "the program did not answer on its check channel"; exit 1; }
}

x_stop() {
  [ -n "${X_PROGRAM:-}" ] && kill "$X_PROGRAM" 2> /dev/null || true
  [ -n "${X_SERVER:-}" ] && kill "$X_SERVER" 2> /dev/null || true
  X_PROGRAM=""
  X_SERVER=""
}

# x_ask command: sends one command on the check channel (sync, layout, snapshot PATH, report,
# quit) and prints the answer. It waits for the answer itself, bounded far above any real delay.
x_ask() {
  rm -f "$X_CHANNEL/answer"
  printf '%s\n' "$*" > "$X_CHANNEL/command.part"
  mv "$X_CHANNEL/command.part" "$X_CHANNEL/command"
  local tries
  for tries in $(seq 1 "${X_ASK_TRIES:-2400}"); do
    if [ -f "$X_CHANNEL/answer" ]; then cat "$X_CHANNEL/answer"; return 0; fi
    kill -0 "$X_PROGRAM" 2> /dev/null || { echo "the program has ended" >&2; return 1; }
    sleep 0.05
  done
  echo "no answer to '$*' on the check channel" >&2
  x_program_stacks >&2
  return 1
}

# x_program_stacks: where each thread of a program that stopped answering stands, so that a hang
# seen once on a loaded machine can be read from the check's output (gdb may be missing or refused
# the attach; the check fails either way).
x_program_stacks() {
  [ -n "${X_PROGRAM:-}" ] && command -v gdb > /dev/null || return 0
  echo "the program's threads:"
  timeout 90 gdb -p "$X_PROGRAM" -batch -nx -ex 'set pagination off' -ex 'set print frame-arguments none' -ex 'thread apply all bt 30' 2>&1 \
    | grep -E '^(Thread|#)' | head -n 400 || true
  echo "the display's server: $(timeout 10 xdotool getdisplaygeometry 2>&1 || echo "no answer")"
}

# x_find pattern: the layout line of the first visible component whose line matches the extended
# regular expression (class, name=, id= or text=), e.g. x_find 'id=presetNumber'.
x_find() {
  x_ask layout | grep -E -m 1 -- "$1"
}

# x_centre pattern: "x y", the screen centre of the component x_find finds, once it stands still:
# a cell that the grid still animates into its place (after a preset change, slower under load)
# would take the click where it was a moment ago.
x_centre() {
  local line centre last="" tries
  for tries in $(seq 1 200); do
    line=$(x_find "$1") || { echo "no component matches '$1'" >&2; return 1; }
    centre=$(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$line")
    [ "$centre" = "$last" ] && break
    last=$centre
  done
  echo "$centre"
}

# x_still_waiting started what [seen]: says once, on the check's output, that a wait begun at
# $SECONDS = started has lasted a minute, with what was seen instead when it is given: a check that
# CTest stops at its time limit on a loaded machine then shows where it stood.
x_still_waiting() {
  if [ $((SECONDS - $1)) -ge 60 ] && [ "${X_TOLD_WAIT:-}" != "$1 $2" ]; then
    X_TOLD_WAIT="$1 $2"
    echo "[$SECONDS s] still waiting for $2" >&2
    # What was seen instead, so that a check stopped by CTest's limit shows why it waited.
    [ -z "${3:-}" ] || { echo "  the answer is now:"; head -n 20 <<< "$3" | sed 's/^/    /'; } >&2
    # And the windows up, since a window still waiting for an answer is the usual reason.
    { echo "  the windows shown:"; x_ask layout 2> /dev/null | grep -E '^0 ' | head -n 10 | sed 's/^/    /'; } >&2 || true
  fi
}

# x_bounded [-s seconds] what -- command...: waits until the command succeeds (a quick question
# asked again and again: a file there, the program ended, an answer of the program); every wait
# of a check that is not one of the x_wait_* or x_until goes through it, never a bare `wait` or
# an endless loop. A wait that has not ended within the bound (4 minutes, or the seconds given:
# far above any step on two loaded cores, and below CTest's limit for a whole check) has hung:
# the check fails there, saying what it waited for, where each of the program's threads stands
# and the windows shown.
x_bounded() {
  local bound=240 what started=$SECONDS
  if [ "$1" = -s ]; then bound="$2"; shift 2; fi
  what="$1"
  shift
  [ "${1:-}" = "--" ] && shift
  until "$@"; do
    if [ $((SECONDS - started)) -ge "$bound" ]; then
      echo "waited $((SECONDS - started)) s for $what: the check has hung there"
      x_program_stacks
      x_windows_shown
      [ ! -s "${X_WORK:-}/out.txt" ] || { echo "the program's output ends:"; tail -n 40 "$X_WORK/out.txt"; }
      exit 1
    fi
    x_still_waiting "$started" "$what"
    sleep 0.05
  done
}
# x_program_ended: whether the program the check started has ended (a question for x_bounded,
# after which `wait "$X_PROGRAM"` only collects its exit status).
x_program_ended() {
  ! kill -0 "$X_PROGRAM" 2> /dev/null
}
# x_windows_shown: the windows the X server shows, by name, and the program's own list of its
# windows and their children with the keyboard focus marked (asked briefly: a program that does
# not answer has hung).
x_windows_shown() {
  local window
  echo "the X server shows:"
  for window in $(timeout 10 xdotool search --onlyvisible --name '' 2> /dev/null); do
    echo "  $(timeout 10 xdotool getwindowname "$window" 2> /dev/null) ($(timeout 10 xdotool getwindowgeometry "$window" 2> /dev/null | tr '\n' ' '))"
  done
  [ -n "${X_PROGRAM:-}" ] && kill -0 "$X_PROGRAM" 2> /dev/null || return 0
  echo "the program shows:"
  X_ASK_TRIES=600 x_ask layout 2> /dev/null | grep -E '^(0|1) ' | sed 's/^/  /' || echo "  (no answer)"
}

# x_wait_for pattern [gone]: waits until a shown component matches the pattern (with "gone":
# until none does); false when that does not happen within a bound far above any real delay.
x_wait_for() {
  local tries started=$SECONDS
  for tries in $(seq 1 600); do
    if [ "${2:-}" = gone ]; then x_find "$1" > /dev/null || return 0
    else x_find "$1" > /dev/null && return 0; fi
    x_still_waiting "$started" "'$1' ${2:-}"
    sleep 0.05
  done
  return 1
}

# x_wait_answer command pattern: asks again until the answer matches the extended regular
# expression; false (printing the last answer) when it does not within a bound far above what
# any step needs (the program answers as soon as it can).
x_wait_answer() {
  local answer="" tries started=$SECONDS
  for tries in $(seq 1 1200); do
    answer=$(x_ask "$1") || return 1
    grep -Eq -- "$2" <<< "$answer" && return 0
    x_still_waiting "$started" "'$2' in the answer to '$1'" "$answer"
    sleep 0.1
  done
  echo "$answer" | head -n 20
  return 1
}

# x_seen pattern [gone]: whether a shown component matches the pattern now (with "gone": whether
# none does), asked once; the effect an input step waits for in x_until.
x_seen() {
  if [ "${2:-}" = gone ]; then ! x_find "$1" > /dev/null; else x_find "$1" > /dev/null; fi
}

# x_within seconds command...: runs the command until it succeeds, false when it has not within
# the seconds given.
x_within() {
  local polls=$(( $1 * 20 )) tries
  shift
  for ((tries = 0; tries < polls; ++tries)); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# x_until effect... -- input...: sends the input step (x_click, x_key, ...) and waits for the effect
# it is meant to have (a command that succeeds once it has come: x_seen pattern [gone],
# x_tree_row pattern, ...). A server or program slowed by load can lose a click or a key: when the
# effect has not come, the step is sent again, each wait longer than the last (70 s in all, far
# above any real delay; the first wait is long enough that a step merely slow is not sent twice).
# False when the effect never came.
x_until() {
  local effect=() wait
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do effect+=("$1"); shift; done
  shift
  local started=$SECONDS
  for wait in 10 20 40; do
    # A step sent again is said: on an idle machine it shows a lost input or a check that sent
    # a step whose effect was already there.
    [ "$wait" = 10 ] || echo "[$SECONDS s] sent again after $((SECONDS - started)) s: $*" >&2
    "$@" || true
    x_within "$wait" "${effect[@]}" && return 0
    x_still_waiting "$started" "${effect[*]} after $*"
  done
  return 1
}

# x_tick pattern 0|1: leaves the tick box the pattern finds unticked (0) or ticked (1). As a user
# looks before clicking, it is clicked only while it shows the other state: a window can open with
# a box already as wanted (the sync ticks only the bank it was asked from), and a click then would
# flip it the wrong way and cost x_until a wait for a state that never comes.
x_tick() {
  x_seen "$1.*on=$2" || x_until x_seen "$1.*on=$2" -- x_click "$1"
}

# x_pick pattern: chooses a menu item with the mouse. A menu takes a release over an item as the
# choice only once it has seen the pointer over that item, after the menu has been up a moment,
# as a hand's movement gives it; the pause is that movement, not a wait for an outcome.
x_pick() {
  local xy
  xy=$(x_centre "$1") || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $xy sleep 0.4 mousemove_relative 1 0 sleep 0.1 mousedown 1 sleep 0.03 mouseup 1
  x_ask sync > /dev/null
}

# x_wait_mapped title: waits until the X server shows a window of that title (a component can be
# on the desktop a moment before the server maps its window, and a click there would go to the
# window below); false when it is not shown within a bound far above any real delay. Each look is
# a search of its own: a search ends with an X error when a window it walks goes away meanwhile
# (a menu, a tooltip), which a loaded machine makes likely, and its --sync gave up there at once.
x_wait_mapped() {
  local tries
  for tries in $(seq 1 1200); do
    timeout 10 xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# x_tree_row pattern: the line of the first row of the manager's source trees (the check channel's
# `tree` command) that the extended pattern matches. x_wait_tree pattern: waits until a row
# matches (folders are listed on the tree's own thread); false when none does within a bound far
# above any real delay.
x_tree_row() {
  x_ask tree | grep -E -m 1 -- "$1"
}
x_wait_tree() {
  local tries
  for tries in $(seq 1 600); do
    x_tree_row "$1" > /dev/null && return 0
    sleep 0.05
  done
  return 1
}
# x_tree_expand pattern: a click on the open/close button of the tree row the pattern finds.
# x_tree_click pattern [button]: a click on its name, which selects the row and opens it in the
# view (button 3: its menu).
x_tree_expand() {
  local line y h ex
  line=$(x_tree_row "$1") || { echo "no tree row matches '$1'" >&2; return 1; }
  read -r _ _ _ y _ h _ _ ex _ <<< "$line"
  x_click_at "${ex#expander=}" $((y + h / 2))
}
x_tree_click() {
  local line x y h
  line=$(x_tree_row "$1") || { echo "no tree row matches '$1'" >&2; return 1; }
  read -r _ _ x y _ h _ <<< "$line"
  x_click_at $((x + 30)) $((y + h / 2)) "${2:-1}"
}

# x_fail message: ends the check with the message, the windows shown at that moment and where
# each of the program's threads stands (a wait that ran out may have met a program that hung).
x_fail() {
  echo "$1"
  x_windows_shown
  x_program_stacks
  exit 1
}

# x_click pattern [button]: moves the pointer to the component's centre and clicks there, the
# press held briefly as a hand does. x_tap does the same with press and release together (a
# touchpad's tap). Both wait until the program has handled the click.
x_click() {
  local xy
  xy=$(x_centre "$1") || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $xy mousedown "${2:-1}" sleep 0.03 mouseup "${2:-1}"
  x_ask sync > /dev/null
}
x_tap() {
  local xy
  xy=$(x_centre "$1") || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $xy click "${2:-1}"
  x_ask sync > /dev/null
}
x_click_at() {
  xdotool mousemove "$1" "$2" mousedown "${3:-1}" sleep 0.03 mouseup "${3:-1}"
  x_ask sync > /dev/null
}

# x_choose pattern: chooses the item of an open popup menu that the pattern finds (its text shows
# as title=...). The pointer rests on the item, which lights it, and Return chooses it: the
# framework ignores a click that comes within a quarter second of the menu opening, as no hand
# clicks, and a check does not wait on time.
x_choose() {
  local xy x y
  xy=$(x_centre "$1") || return 1
  read -r x y <<< "$xy"
  xdotool mousemove "$x" $((y - 3))
  x_ask sync > /dev/null
  xdotool mousemove "$x" "$y"
  x_ask sync > /dev/null
  xdotool key Return
  x_ask sync > /dev/null
}

# x_save_workspace: answers the workspace window of a start with its "Save Changes" (the default
# workspace), sent again until the window has gone.
x_save_workspace() {
  x_until x_seen 'name=Workspace Settings' gone -- x_click 'TextButton.*id=save '
}

# x_answers command pattern: whether the answer to one check-channel command matches the extended
# regular expression now; the effect an input step waits for in x_until.
x_answers() {
  x_ask "$1" | grep -Eq -- "$2"
}

# x_click_in_dialog title pattern: clicks the first component matching the pattern inside the
# dialog window of that title (the main window has a close button of its own, listed first).
x_click_in_dialog() {
  local xy
  xy=$(x_ask layout | awk -v title="$1" -v pattern="$2" '
    /^0 / { inside = ($0 ~ ("^0 [^ ]*DialogWindow .* name=" title " ")) }
    inside && $0 ~ pattern { printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; exit }')
  [ -n "$xy" ] || return 1
  # shellcheck disable=SC2086
  x_click_at $xy
}

# x_escape_window pattern: presses Escape in the top-level window the pattern finds, the pointer
# over it first (keys go to the window under the pointer), until the window has gone: on a loaded
# server a key can be lost, and a window still there is sent another.
x_escape_window() {
  x_until x_seen "^0 .*$1" gone -- x_escape_once "$1"
}
x_escape_once() {
  local line
  x_find "^0 .*$1" > /dev/null || return 0
  # The window takes keys once it has the keyboard focus.
  x_wait_for "^0 .*$1.* focused=1" || { echo "no window matching '$1' took the keyboard focus" >&2; return 1; }
  line=$(x_find "^0 .*$1") || { echo "no window matches '$1'" >&2; return 1; }
  # shellcheck disable=SC2086
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 8 }' <<< "$line")
  x_ask sync > /dev/null
  x_key Escape
}

# x_key keys...: xdotool key names (Return, Delete, ctrl+z, shift+Tab), to the focused window.
x_key() {
  xdotool key --delay 30 "$@"
  x_ask sync > /dev/null
}
x_type() {
  xdotool type --delay 30 "$1"
  x_ask sync > /dev/null
}

# x_chooser_type window text: types text over the file name box of the open file chooser whose
# window name the pattern finds (a click into the box, then Ctrl+A).
x_chooser_type() {
  local box
  box=$(x_ask layout | awk -v window="$1" '/^0 / { inside = ($0 ~ ("name=" window)) } inside && /TextEditor/ { print; exit }')
  [ -n "$box" ] || { echo "the chooser $1 shows no file name box"; return 1; }
  # shellcheck disable=SC2086
  x_click_at $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$box")
  x_key ctrl+a
  x_type "$2"
}

# x_snapshot file: the program draws its windows on screen (alerts and menus too) into a PNG.
x_snapshot() {
  [ "$(x_ask snapshot "$1")" = ok ] || { echo "no snapshot was written to $1"; return 1; }
}

# x_pixels_differ before.png after.png "x y w h": the pixels of that area (x_snapshot_area) that differ by at
# least 40 grey levels between two snapshots, and the largest difference ("count largest").
x_pixels_differ() {
  python3 - "$@" <<'PYTHON'
import struct, sys, zlib
def load(path):
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), "unexpected PNG form"
    step = 4 if colour == 6 else 3
    raw, rows, prev = zlib.decompress(idat), [], bytearray(width * step)
    stride = width * step
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = prev[i], prev[i - step] if i >= step else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, step, rows
wa, sa, a = load(sys.argv[1])
wb, sb, b = load(sys.argv[2])
x0, y0, w, h = (int(v) for v in sys.argv[3].split())
count, largest = 0, 0
for y in range(y0, y0 + h):
    for x in range(x0, x0 + w):
        pa, pb = a[y][x * sa:x * sa + 3], b[y][x * sb:x * sb + 3]
        ga = (pa[0] * 30 + pa[1] * 59 + pa[2] * 11) // 100
        gb = (pb[0] * 30 + pb[1] * 59 + pb[2] * 11) // 100
        largest = max(largest, abs(ga - gb))
        count += abs(ga - gb) >= 40
print(count, largest)
PYTHON
}

# x_snapshot_area pattern: "x y w h" of the component the pattern finds, in the pixels of a
# snapshot taken now: a snapshot starts at the top left corner of all the windows shown.
x_snapshot_area() {
  x_ask layout | awk -v pattern="$1" '
    /^0 / { if (left == "" || $3 < left) left = $3; if (top == "" || $4 < top) top = $4 }
    $0 ~ pattern && found == "" { found = $3 " " $4 " " $5 " " $6 }
    END { split(found, a, " "); if (found != "") print a[1] - left, a[2] - top, a[3], a[4] }'
}

# x_quit: asks the program to quit the normal way and waits for it; fails when it does not end
# well. The answer to any question it asks on the way is the check's to give beforehand.
x_quit() {
  x_ask quit > /dev/null || true
  local status=0
  x_bounded "the program's end after quit" -- x_program_ended
  wait "$X_PROGRAM" || status=$?
  X_PROGRAM=""
  [ "$status" -eq 0 ] || { cat "$X_WORK/out.txt"; echo "Orvo-Edit exited with status $status"; return 1; }
}

# x_processor_preset_up pattern: once the processor chosen as the source shows its current preset
# ("Sim 1"), preset up until the report matches the pattern. The second generation shows its edit
# buffer, marked edited since it may differ from the stored preset: preset up then asks "Changing
# Editor Source..." first, and OK answers it.
x_processor_preset_up() {
  x_wait_answer report 'preset source 2, preset 1 "Sim 1", .*edited [01]' > /dev/null \
    || x_fail "the processor's current preset was not shown"
  if x_answers report 'preset source 2, preset 1 .*edited 1'; then
    x_until x_seen 'AlertWindow .* name=Changing Editor Source\.\.\.' -- x_click 'name=presetUpButton ' \
      || x_fail "preset up asked nothing about the edit buffer shown"
    x_until x_seen 'AlertWindow .* name=Changing Editor Source\.\.\.' gone -- x_click 'TextButton .* text=OK on=' \
      || x_fail "the question did not close after OK"
    x_wait_answer report "$1" > /dev/null || x_fail "preset up did not recall: $(x_ask report | grep 'preset source')"
  else
    x_until x_answers report "$1" -- x_click 'name=presetUpButton ' || x_fail "preset up did not recall"
  fi
}

# open_manager_on letter: the manager window, showing the processor's bank of that letter.
open_manager_on() {
  x_until x_wait_mapped 'Orvo-Manage' -- x_click 'name=OMButton|id=OMButton' || x_fail "the X server never showed the manager window"
  x_wait_tree " name=Bank $1 " || x_fail "the manager's tree shows no bank $1"
  x_until shows_bank "$1" -- x_tree_click " name=Bank $1 " || x_fail "the manager never showed bank $1's list"
  x_wait_answer lists ' name=' > /dev/null || x_fail "bank $1's list shows no row"
}
# x_raise name: the program's window whose title starts with name (Orvo-Edit, Orvo-Manage) is
# raised over the others, as a window manager raises it at a click (the bare server has none).
x_raise() {
  xdotool search --onlyvisible --name "^$1" windowraise > /dev/null 2>&1 || x_fail "the window $1 is not on the screen"
}
# x_main_close: "x y", the centre of the main window's close button, the main window raised
# first: the manager's window lies over the main window's title bar, its own close button over the
# main window's, and a click meant for the one closed the other. A window manager raises the window
# a user clicks; the bare server has none. False when the main window shows no close button.
x_main_close() {
  x_raise Orvo-Edit
  x_ask sync > /dev/null
  x_ask layout | awk '/^0 [^ ]*StandaloneFilterWindow/ { inside = 1; next } /^0 / { inside = 0 }
    inside && / name=close / { printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2; found = 1; exit }
    END { exit ! found }'
}
# shows_bank letter: the manager's list is the processor's bank of that letter.
shows_bank() {
  x_ask lists | grep -Eq -- " location=.*/Bank$1/?\$"
}

# ---- The manager's rows and the simulated processor's side ----
# x_past_load_error: a start-up preset the model cannot read (a damaged file, or a version this
# editor does not know) is reported in a box of its own before the main window shows; a user reads
# it and presses OK. A normal start, on empty slots too, shows none. Returns once the strip's
# manager button shows.
x_past_load_error() {
  x_wait_for 'name=OMButton|id=OMButton|AlertWindow .* name=Error whilst loading ' || x_fail "the start showed neither the strip nor a load error"
  if x_seen 'AlertWindow .* name=Error whilst loading '; then
    # Its OK button has the focus: Return closes it too, should the clicks land before the
    # server shows the box (on a loaded machine).
    x_until x_seen 'AlertWindow .* name=Error whilst loading ' gone -- x_click 'name=OK ' \
      || x_until x_seen 'AlertWindow .* name=Error whilst loading ' gone -- x_key Return \
      || x_fail "the load error did not close"
  fi
  x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
}
# alert_text title: the alert's message, as its label carries it: "<title>. <message>" on one line.
alert_text() {
  x_ask layout | sed -n "s|^.*juce::Label .* text=\\($1\\.\\.\\.\\. .*\\)\$|\\1|p" | head -n 1
}
# row_menu [index]: a right-click on the first row of the manager's list (or the row of that
# database index), as a hand gives it; a right-click selects the row it lands on. A menu
# still up (one that showed only after the wait for it had ended, on a loaded server) is closed
# first: a right-click on it would choose the item under the pointer.
row_menu() {
  local line x y h
  close_menus
  line=$(x_ask lists | grep -E -m 1 -- "${1:+ index=$1 .*} name=") || x_fail "the list shows no row${1:+ $1}"
  read -r _ _ x y _ h _ <<< "$line"
  x_click_at $((x + 60)) $((y + h / 2)) 3
}
# close_menus: Escape (which goes to the open menu) until no popup menu is shown.
close_menus() {
  x_seen '^0 juce::PopupMenu::HelperClasses::MenuWindow ' || return 0
  x_until x_seen '^0 juce::PopupMenu::HelperClasses::MenuWindow ' gone -- x_key Escape || x_fail "an open menu did not close"
}
# peer_clear: the simulated processor forgets what it has received, once every message already
# on its way has arrived (the tail of a transfer just stopped, say): a count taken afterwards
# counts only what the steps since sent.
peer_clear() {
  x_wait_answer "peer quiet" '^yes$' > /dev/null || x_fail "messages to the processor were still on their way"
  [ "$(x_ask "peer clear")" = ok ] || x_fail "the processor's messages could not be cleared"
}
# processor_command title [index]: the menu of the first row (or of that row), its "Processor"
# submenu, then the command.
processor_command() {
  x_until x_seen 'title=Processor' -- row_menu "${2:-}" || x_fail "the row's menu has no Processor submenu"
  x_until x_seen "title=$1" -- x_choose 'title=Processor' || x_fail "the Processor submenu offers no \"$1\""
  x_choose "title=$1"
}

# sent_presets_match received.bin cachedir whole [last]: the presets a simulated processor
# received whole (the messages `peer save` wrote) are the bank's slots 0..whole-1 and, when last
# is given, none after slot last; each is byte for byte the cache file of its slot. A
# second-generation preset arrives as its header, 32 data messages and its end, and is its cache
# file whole; a first-generation bank arrives as one dump, whose 128 presets' data are those of
# the cache files (each file carries a frame of its own). Slots count within the bank.
sent_presets_match() {
  python3 - "$@" <<'PYTHON'
import os, sys
data = open(sys.argv[1], "rb").read()
whole = int(sys.argv[3])
last = int(sys.argv[4]) if len(sys.argv) > 4 else whole - 1
# SysEx messages whole; the channel messages between them (a program change) are stepped over by
# their length.
messages, start = [], 0
while start < len(data):
    if data[start] != 0xF0:
        start += 2 if data[start] & 0xF0 in (0xC0, 0xD0) else 3
        continue
    end = data.index(0xF7, start)
    messages.append(data[start:end + 1])
    start = end + 1
dumps, current = {}, None
for m in messages:
    if len(m) == 262156 and m[5] == 0x04:
        for p in range(128):
            dumps[p] = m[9 + p * 2048:9 + (p + 1) * 2048]
    elif len(m) > 7 and m[5] == 0x77:
        current, slot = bytearray(m), m[7]
    elif current is not None and len(m) > 5 and m[5] in (0x78, 0x79):
        current += m
        if m[5] == 0x79:
            dumps[slot], current = bytes(current), None
files = {}
for name in os.listdir(sys.argv[2]):
    blob = open(os.path.join(sys.argv[2], name), "rb").read()
    if len(blob) == 6487:
        files[blob[7]] = blob
    elif len(blob) == 2060:
        files[(blob[7] | blob[8] << 4) % 128] = blob[9:9 + 2048]
assert sorted(files) == list(range(128)), "cache slots: %s" % sorted(files)
missing = [s for s in range(whole) if s not in dumps]
assert not missing, "slots not received whole: %s (received %s)" % (missing, sorted(dumps))
beyond = [s for s in dumps if s > last]
assert not beyond, "slots received after the end: %s" % beyond
bad = [s for s in sorted(dumps) if dumps[s] != files.get(s)]
assert not bad, "slots that differ from the cache: %s" % bad
PYTHON
}
