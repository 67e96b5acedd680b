#!/usr/bin/env bash
# The parameter profiler run to its end against the simulated processor of either generation
# (quartz: the second generation's profiler, granite: the first's), through the X server as a
# user starts it: Ctrl held as the utilities menu opens, Configs > "Run Profiler...", "Run
# Profiler" in the question; then "Profile Complete...". The profile written is compared, row by
# row, with the parameters the processor answered from; and the amp's page, read from the new
# profile after the run, shows the range of a parameter the processor changed before the run.
#
# A whole model walks some 200 variants with the processor's real pauses, far too long for a
# check. The program and the simulated processor both take a shortened model from a program
# folder of the check's own (ORVO_PROGRAM_DIR): the effect pool up to the first cabinet (ids 100
# to 108: compressor, graphic and parametric EQ, amp, cabinet) and three amp models. The profile
# is written into that folder, never beside the built program, where later runs would read it.
#   run_profiler_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> <quartz|granite>
set -euo pipefail
exe="$1"
work="$2"
kind="$3"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"

if [ "$kind" = granite ]; then
  model=Granite line='Status : Kestrix : Granite : 9.03' written=Granite_9_3.profile
else
  model=Quartz line='Status : Kestrix : Quartz : 2.05' written=Quartz_2_5.profile
fi
# The amp's output level (effect 106, parameter 21): -50.0 to 13.5 dB in the model; the processor
# answers this range instead once the check has changed it.
level_from='-50.0..13.5' level_to='-72.5..27.5'

fail() { echo "$kind: $*"; x_ask layout > "$work/layout-at-failure.txt" 2> /dev/null || true; exit 1; }

# The program folder: the built program's data, with the model's configuration and profile
# shortened.
built=$(dirname "$exe")
program="$work/program"
mkdir -p "$program"
for data in Skins Firmware Banks Configs Profiles; do
  [ ! -e "$built/$data" ] || cp -R "$built/$data" "$program/$data"
done
perl -0pe 's{\s*<EffectPoolInstance\b[^>]*?\bid="(\d+)"[^>]*/>}{$1 > 108 ? "" : $&}ge' \
  "$built/Configs/$model/default.orvoml" > "$program/Configs/$model/default.orvoml"
perl -0pe '
  # The amp models parameter (0) keeps its first three values.
  sub three { my $p = shift; $p =~ s/numVals="\d+"/numVals="3"/; $p =~ s/maximum="\d+"/maximum="2"/;
              $p =~ s/\s+item(\d+)="[^"]*"/$1 >= 3 ? "" : $&/ge; return $p; }
  # Second generation: the amp effect keeps the variants of those three.
  s{<Effect effectType="Amp".*?</Effect>}{ my $e = $&;
      $e =~ s{\s*<Variant effectVariantID="(\d+)">.*?</Variant>}{$1 >= 3 ? "" : $&}gse;
      $e =~ s{<Parameter paramID="0" [^>]*/>}{three ($&)}se; $e }se;
  # First generation.
  s{<Parameter effectType="Amp" [^>]*?paramID="0" [^>]*/>}{three ($&)}se;
' "$built/Profiles/$model/default.profile" > "$program/Profiles/$model/default.profile"
export ORVO_PROGRAM_DIR="$program"

# profile_rows file: one line per parameter of each effect type's first variant (all of a first-
# generation profile): type, parameter, kind, range, decimals, unit, count and value texts, the
# numbers to the parameter's decimals. The default is left out: the processor's parameters all
# start at 0. Only the effects up to the shortened pool's last are listed.
profile_rows() {
  LAST_EFFECT=108 perl -0ne '
    sub attr { my ($e, $n) = @_; return $e =~ /\s$n="([^"]*)"/ ? $1 : ""; }
    sub row {
      my ($type, $p) = @_;
      my $precision = attr ($p, "precision");
      my $kind = attr ($p, "paramType");
      my $number = sub { my $v = attr ($p, shift); return $kind eq "INT" ? sprintf ("%d", $v) : sprintf ("%.${precision}f", $v); };
      my $row = join (" ", $type, attr ($p, "paramID"), $kind, $number->("minimum") . ".." . $number->("maximum"), $precision,
                      "\x27" . attr ($p, "unit") . "\x27", attr ($p, "numVals"));
      for (my $i = 0; $p =~ /\sitem$i="/; ++$i) { $row .= " " . attr ($p, "item$i"); }
      print "$row\n";
    }
    while (/<Effect effectType="([^"]*)"[^>]*effectID="(\d+)".*?<Variant effectVariantID="0">(.*?)<\/Variant>/gs) {
      my ($type, $id, $parameters) = ($1, $2, $3);
      next if $id > $ENV{LAST_EFFECT};
      row ($type, $1) while $parameters =~ /(<Parameter [^>]*\/>)/gs;
    }
    while (/(<Parameter effectType="([^"]*)"[^>]*\/>)/gs) {
      my ($p, $type) = ($1, $2);
      row ($type, $p) unless attr ($p, "effectID") > $ENV{LAST_EFFECT};
    }
  ' "$1"
}

# shown_level: the text of the amp's level knob as its readout shows it.
shown_level() {
  x_ask layout | grep -A 8 'KestrixKnob .* name=DISTORT_LEVEL ' | sed -n 's/.*KestrixReadout .* text=\(.*\)$/\1/p' | head -n 1
}

# level_to_bottom: the amp's level knob turned all the way down with the mouse. A knob follows the
# pointer's direction around its centre: pressed straight above it, then led round to the left
# and down past the bottom of its travel, it rests there, and its readout shows the bottom of the
# range.
level_to_bottom() {
  local overlay x y
  overlay=$(x_ask layout | grep -A 4 'KestrixKnob .* name=DISTORT_LEVEL ' | grep -m 1 'KestrixKnobRotaryOverlay') || return 1
  read -r x y < <(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$overlay")
  xdotool mousemove "$x" $((y - 20)) mousedown 1 sleep 0.03 mousemove $((x - 14)) $((y - 14)) mousemove $((x - 20)) "$y" \
    mousemove $((x - 14)) $((y + 14)) mousemove $((x - 8)) $((y + 20)) mousemove $((x - 4)) $((y + 22)) mouseup 1
  x_ask sync > /dev/null
}

# level_shows text: whether the level's readout begins with the text now.
level_shows() {
  [[ "$(shown_level)" == "$1"* ]]
}

x_start "$exe" "$work"

# First start: the workspace window; the model of the processor, then Save Changes.
x_wait_answer layout 'id=save ' > /dev/null || fail "no first-start window"
x_until x_seen "id=$kind .*on=1" -- x_click "id=$kind" || fail "the $kind choice did not light"
x_save_workspace
x_wait_answer report "status line \"$line" > /dev/null || fail "no status line naming the processor"
if x_ask layout | grep -q '^0 juce::AlertWindow .* name=Error whilst loading '; then
  x_click 'name=OK '
fi

# The processor as the preset source, its preset 2 recalled, and the amp's page opened.
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_wait_answer report 'preset source 2,' > /dev/null || fail "the processor did not become the preset source"
x_processor_preset_up 'preset 2 "Sim 2", engine blocks \[106'
x_until x_seen 'KestrixKnob .* name=DISTORT_LEVEL ' -- x_click '^[0-9]+ BlockComponent ' || fail "the amp's page did not open"
x_until level_shows "${level_from%..*}" -- level_to_bottom \
  || fail "the amp's level shows \"$(shown_level)\" before the run, not the model's minimum ${level_from%..*}"
before=$(shown_level)

# The processor's amp level now spans another range: the new profile must say so.
[ "$(x_ask "peer range 106 21 ${level_to%..*} ${level_to#*..}")" = ok ] || fail "the processor took no new range"

x_ask "peer clear" > /dev/null

# The profiler, with Ctrl held as the utilities menu opens.
open_configs() {
  xdotool keydown ctrl
  x_click 'name=settingsButton|id=settingsButton'
  xdotool keyup ctrl
  x_within 20 x_seen 'title=Configs' && x_choose 'title=Configs'
}
x_until x_seen 'title=Run Profiler\.\.\.' -- open_configs || fail "Configs shows no \"Run Profiler...\""
x_until x_seen '^0 juce::AlertWindow .* name=Kestrix Profiler\.\.\. ' -- x_choose 'title=Run Profiler\.\.\.' \
  || fail "\"Run Profiler...\" asked no question"
x_until x_seen 'text=Kestrix Profiler\.\.\.\. (Getting ready|Running Profiler|Profiling Hardware)' -- x_click 'TextButton .*text=Run Profiler ' \
  || fail "\"Run Profiler\" started no profiler window"

# Its end: "Done!", then the completion box (a profile that could not be written says so there).
x_within 480 x_seen '^0 juce::AlertWindow .* name=Profile Complete\.\.\. ' || fail "the profiler did not end within 8 minutes"
x_snapshot "$work/profile-complete.png" || fail "no snapshot of the completion box"
! x_ask layout | grep -q 'could not be written' || fail "the profile could not be written: $(x_ask layout | grep -m 1 'could not be written')"
x_until x_seen '^0 juce::AlertWindow .* name=Profile Complete\.\.\. ' gone -- x_click 'TextButton .*name=OK ' \
  || fail "the completion box did not close"

# The status polling's version queries rest while the profiler works: none came between its
# first and its last parameter request.
x_ask "peer received" > "$work/received.txt"
queries=$(awk '$6 == "02" { if (!first) first = NR; last = NR } $6 == "08" { at[++count] = NR }
               END { n = 0; for (k = 1; k <= count; ++k) if (at[k] > first && at[k] < last) n++; print (first ? n : "none") }' \
  "$work/received.txt")
[ "$queries" = 0 ] || fail "the processor was asked for its version $queries times while the profiler worked"

# The profile: the parameters the processor answered with, the changed level among them.
profile="$program/Profiles/$model/$written"
[ -f "$profile" ] || fail "no profile was written as $profile"
grep -q '^<PROFILE model="'"$([ "$kind" = granite ] && echo 1 || echo 3)"'"' "$profile" || fail "the profile's root names another model: $(grep -m 1 PROFILE "$profile")"
# The processor answers a logarithmic scale that starts at 0 or below in proportion (no
# logarithm starts there): the profiler rightly finds it linear.
expected=$(profile_rows "$program/Profiles/$model/default.profile" | sed "s/^Amp 21 LIN $level_from /Amp 21 LIN $level_to /" \
  | perl -pe 's/^(.+? \d+ )(?:LOG|16B)( (-[\d.]+|0(\.0*)?)\.\.)/$1LIN$2/')
grep -q "^Amp 21 LIN $level_to " <<< "$expected" || fail "the model's amp level is not $level_from"
profile_rows "$profile" > "$work/profiled-rows.txt"
diff <(echo "$expected") "$work/profiled-rows.txt" > "$work/rows.diff" || fail "the profile differs from the processor's parameters: $(head -n 20 "$work/rows.diff")"
types=$(grep -o 'effectType="[^"]*"' "$profile" | uniq | sed 's/effectType="\(.*\)"/\1/' | paste -sd ',' | sed 's/,/, /g')
if [ "$kind" = quartz ]; then
  variants=$(perl -0ne 'print scalar (() = /<Effect effectType="Amp".*?<\/Effect>/s ? $& =~ /<Variant /g : ())' "$profile")
  [ "$variants" = 3 ] || fail "the profile holds $variants variants of the amp, not 3"
fi

# The page reads the new profile: the level's minimum is the processor's new one.
x_until x_seen 'KestrixKnob .* name=DISTORT_LEVEL ' -- x_click '^[0-9]+ BlockComponent ' || fail "the amp's page did not open after the run"
x_until level_shows "${level_to%..*}" -- level_to_bottom \
  || fail "the amp's level shows \"$(shown_level)\" after the run, not the profile's new minimum ${level_to%..*}"
after=$(shown_level)

x_quit || fail "the program did not quit cleanly"
echo "$kind: profiler check passed: $(wc -l < "$work/profiled-rows.txt") parameters of $types profiled as the processor answered; the amp's level read \"$before\", then \"$after\""
