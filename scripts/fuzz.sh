#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in the sanitizer tree (build-asan/, shared with the
# sanitizer test run of scripts/test.sh) and runs each of them.
#   scripts/fuzz.sh [seconds]   every target for that long (default 60), keeping what each one
#                               finds in build-asan/corpus/<target> for the next run
#   scripts/fuzz.sh --ci        every target from its seeds alone, with a fixed random seed, for
#                               a fixed number of runs or 15 seconds, whichever ends first: the
#                               inputs CI tries are the first of those tried here, so a run that
#                               passes here passes in CI
# A crash, a hang (10 s for one input), a leak or a sanitizer report fails the run; the input is
# kept as build-asan/artifacts/<target>-<kind>-<hash> and printed in the log.
# ORVO_FUZZ_BUILD_DIR names another build folder; ORVO_JOBS how many compile jobs and how many
# targets run at once (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/sanitizer-trees.sh"

ci=0
seconds=60
for arg in "$@"; do
  case "$arg" in
    --ci) ci=1; seconds=15 ;;
    ''|*[!0-9]*) echo "usage: $0 [--ci] [seconds]" >&2; exit 2 ;;
    *) seconds="$arg" ;;
  esac
done

"$root/scripts/setup.sh"

build="${ORVO_FUZZ_BUILD_DIR:-${ORVO_ASAN_BUILD_DIR:-$root/build-asan}}"
jobs="${ORVO_JOBS:-$(nproc)}"
configure_asan_tree "$build"
cmake --build "$build" --parallel "$jobs" --target orvo_fuzz

targets=(fuzz_protocol1 fuzz_protocol2 fuzz_syx fuzz_engine_preset1 fuzz_engine_preset2 fuzz_engine_sysex fuzz_xml fuzz_bank_cut
         fuzz_preset_csv fuzz_bank_image fuzz_skin_archive fuzz_saved_state fuzz_merge fuzz_preset_sources fuzz_effect_settings fuzz_host1
         fuzz_host2 fuzz_view_settings fuzz_firmware_file)
# Runs per target in --ci, 5 to 14 seconds each on a 2-core CI machine, so that the count and
# not the time bound ends a run there, and the whole step takes about as long as it always has.
declare -A ci_runs=([fuzz_protocol1]=1250 [fuzz_protocol2]=1500 [fuzz_syx]=15000 [fuzz_engine_preset1]=1250
                    [fuzz_engine_preset2]=600 [fuzz_engine_sysex]=350000 [fuzz_xml]=1000
                    [fuzz_bank_cut]=450 [fuzz_preset_csv]=5500 [fuzz_bank_image]=100
                    [fuzz_skin_archive]=1200 [fuzz_saved_state]=15000 [fuzz_merge]=1800
                    [fuzz_preset_sources]=60 [fuzz_effect_settings]=20000 [fuzz_host1]=200 [fuzz_host2]=250
                    [fuzz_view_settings]=60 [fuzz_firmware_file]=100000)
declare -A dict=([fuzz_protocol1]=sysex [fuzz_protocol2]=sysex [fuzz_syx]=sysex [fuzz_engine_preset1]=sysex
                 [fuzz_engine_preset2]=sysex [fuzz_engine_sysex]=sysex [fuzz_xml]=xml [fuzz_bank_cut]=sysex
                 [fuzz_preset_csv]=csv [fuzz_bank_image]=sysex [fuzz_skin_archive]=xml [fuzz_saved_state]=xml
                 [fuzz_merge]=sysex [fuzz_preset_sources]=sysex [fuzz_effect_settings]=sysex [fuzz_host1]=sysex [fuzz_host2]=sysex
                 [fuzz_view_settings]=xml [fuzz_firmware_file]=sysex)
# Longest input, where the seeds alone would leave it too short: whole XML documents grow
# well beyond the shipped ones cut down.
declare -A max_len=([fuzz_xml]=65536 [fuzz_skin_archive]=65536)

# The seeds of the XML target include the shipped configurations and skin, which the plain
# build generates.
plain="${ORVO_BUILD_DIR:-$root/build}"
if [ -d "$plain/Configs" ] && [ -d "$plain/Skins" ]; then export ORVO_PROGRAM_DIR="$plain"; fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$build/artifacts"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# One target: its seeds, then the run; the exit status goes to $logs/<target>.rc.
fuzz_target() {
  local t="$1" seeds="$build/seeds/$1" corpus limits status=0 started=$SECONDS
  rm -rf "$seeds"
  mkdir -p "$seeds"
  ORVO_FUZZ_WRITE_SEEDS="$seeds" "$build/tests/fuzz/$t"
  if [ "$ci" = 1 ]; then
    corpus="$logs/corpus-$t"
    mkdir -p "$corpus"
    # The time bound keeps the step's length fixed on a slow or busy CI machine: a target cut
    # short there has tried the same inputs as here, only fewer of them.
    limits=(-seed=1 -runs="${ci_runs[$t]}" -max_total_time=15)
  else
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    limits=(-max_total_time="$seconds")
  fi
  if [ -n "${max_len[$t]:-}" ]; then limits+=(-max_len="${max_len[$t]}"); fi
  "$build/tests/fuzz/$t" "$corpus" "$seeds" "${limits[@]}" -timeout=10 -rss_limit_mb=4096 \
    -dict="$root/tests/fuzz/${dict[$t]}.dict" -artifact_prefix="$build/artifacts/$t-" \
    -print_final_stats=1 > "$build/artifacts/$t.log" 2>&1 || status=$?
  echo "$((SECONDS - started))" > "$logs/$t.time"
  echo "$status" > "$logs/$t.rc"
}

# Each target runs on one core: as many run at once as there are jobs.
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  if [ "$ci" = 1 ]; then echo "== $t (${ci_runs[$t]} runs)"; else echo "== $t (${seconds} s)"; fi
  fuzz_target "$t" &
done
wait

failed=()
summary=""
for t in "${targets[@]}"; do
  log="$build/artifacts/$t.log"
  status="$(cat "$logs/$t.rc" 2>/dev/null || echo 1)"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  summary+="$(printf '%-22s %12s runs %6s s' "$t" "${runs:-?}" "$(cat "$logs/$t.time" 2>/dev/null || echo '?')")"$'\n'
  if [ "$status" -ne 0 ]; then
    failed+=("$t")
    echo "!! $t failed (exit $status):"
    tail -n 60 "$log"
    for f in $(grep -o "Test unit written to .*" "$log" | sed 's/Test unit written to //'); do
      echo "reproducer $f ($(stat -c %s "$f") bytes):"
      head -c 4096 "$f" | od -A d -t x1z | head -n 64
    done
  fi
done

printf '%s' "$summary"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
