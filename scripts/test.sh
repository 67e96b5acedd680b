#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test:
#   0. scripts/check-xml-readers.sh: JUCE's XML parser is reached only through XmlReader;
#      scripts/check-file-reads.sh: every file is read through the bounded platform::readRegularFile;
#      scripts/check-layers.sh: every include of src/ runs down the layers;
#      scripts/check-thread-stops.sh: every thread is stopped without a bound that kills it;
#      scripts/check-buttons.sh: every tick box and push button of src/ gives Return one home;
#   1. every test program under AddressSanitizer + UBSan (leak checks on), in build-asan/ (clang;
#      the same tree makes the fuzz targets);
#   2. the test programs with threads under ThreadSanitizer, in build-tsan/ (built while step 1's
#      tests run);
#   3. every fuzz target for a fixed number of runs (scripts/fuzz.sh --ci);
#   4. the plain build's test programs, then the same with JUCE's timers firing a hundred times
#      sooner than the clock says (tests/support/FastTimers.cpp), then CTest's smoke tests of the
#      program.
# Exits non-zero on any failure. ORVO_JOBS limits the parallel jobs (default: every core);
# ORVO_SKIP_SANITIZERS=1 runs only steps 3 and 4.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${ORVO_JOBS:-$(nproc)}"
"$root/scripts/setup.sh"

# Before anything is built: no reader of a file or a setting reaches JUCE's XML parser but
# through the program's own XML reader.
"$root/scripts/check-xml-readers.sh"
# Every file is read through the one bounded reader, never in a way that could wait or fill memory.
"$root/scripts/check-file-reads.sh"
# Every include of src/ runs down the layers (docs/DEVELOPING.md, "The layers").
"$root/scripts/check-layers.sh"
# Every thread of src/ is asked to end and waited for, never killed (platform::stopThread).
"$root/scripts/check-thread-stops.sh"
# Every tick box of src/ is a TickBox and every push button a OrvoTextButton: Return presses one button.
"$root/scripts/check-buttons.sh"

# Each step says how long it took and how much processor time its programs used (user + system,
# of every finished child process), so a slow CI run shows where its time went even on a machine
# shared with other work.
# cpu_seconds [pid]: of this shell by default.
cpu_seconds() {
  local stat ticks
  stat="$(cat "/proc/${1:-$$}/stat" 2>/dev/null)" || { echo 0; return; }
  read -r -a ticks <<< "${stat##*) }"
  # Fields 16 and 17 of the file (cutime, cstime), counted here from field 3, after the name.
  echo $(( (ticks[13] + ticks[14]) / $(getconf CLK_TCK) ))
}
step_started=$SECONDS
step_cpu=$(cpu_seconds)
step_done() {
  local cpu
  cpu=$(cpu_seconds)
  echo "== $1: $((SECONDS - step_started)) s, CPU $((cpu - step_cpu)) s (run so far: $SECONDS s, CPU $cpu s)"
  step_started=$SECONDS
  step_cpu=$cpu
}

source "$root/scripts/sanitizer-trees.sh"

# The sanitizer trees build test programs only: the program, its smoke test and its data
# (configurations, profiles, skin) are the plain build's, and their tests read that data there.
plain="${ORVO_BUILD_DIR:-$root/build}"
sanitizer_build() {
  local dir="$1"; shift
  cmake --build "$dir" --parallel "$jobs" --target "$@"
}

# Runs whole test programs of a build as CTest would run them (working folder, test data, the
# plain build's program folder), $run_jobs at a time. A program named as "test_x/N" is run as N
# shards (GoogleTest's GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX, each shard its own process with its
# own home folder), so that one long program does not finish the step alone on one core. Prints
# each part's wall and processor time, and each failing part's output. One more part runs than
# there are jobs: the device tests spend part of their time waiting on the clock.
run_jobs="${ORVO_TEST_JOBS:-$((jobs + 1))}"
# bounded_run command...: runs a test program to its end, and stops one that has not ended within
# a bound far above any part's run on loaded cores (40 minutes; a sanitizer shard takes some 8)
# as hung, printing where each of its threads stood: a hang fails the run instead of holding it.
bounded_run() {
  local pid started=$SECONDS rc=0
  "$@" &
  pid=$!
  while kill -0 "$pid" 2> /dev/null; do
    if [ $((SECONDS - started)) -ge "${ORVO_TEST_PART_BOUND:-2400}" ]; then
      echo "---- not ended after $((SECONDS - started)) s: hung; its threads:"
      if command -v gdb > /dev/null; then
        timeout 90 gdb -p "$pid" -batch -nx -ex 'set pagination off' -ex 'thread apply all bt 30' 2>&1 \
          | grep -E '^(Thread|#)' | head -n 400 || true
      fi
      kill -9 "$pid" 2> /dev/null || true
      break
    fi
    sleep 1
  done
  wait "$pid" || rc=$?
  return "$rc"
}
run_programs() {
  local dir="$1" label="$2"; shift 2
  local logs status=0 entry program count index parts=()
  logs="$(mktemp -d)"
  for entry in "$@"; do
    program="${entry%%/*}"
    count=1
    if [ "$entry" != "$program" ]; then count="${entry#*/}"; fi
    for ((index = 0; index < count; ++index)); do
      if [ "$count" = 1 ]; then parts+=("$program"); else parts+=("$program/$index/$count"); fi
    done
  done
  for part in "${parts[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$run_jobs" ]; do wait -n || true; done
    ( program="${part%%/*}"; log="$logs/${part//\//-}"; shard=()
      if [ "$part" != "$program" ]; then
        index="${part#*/}"; index="${index%%/*}"
        shard=(GTEST_SHARD_INDEX="$index" GTEST_TOTAL_SHARDS="${part##*/}")
      fi
      me=$BASHPID; cd "$dir/tests" && rc=0 && started=$SECONDS && cpu_before=$(cpu_seconds "$me")
      bounded_run env "${shard[@]}" ORVO_TEST_DATA="$root/tests/data" ORVO_PROGRAM_DIR="$plain" \
        "./$program" --gtest_brief=1 > "$log.txt" 2>&1 || rc=$?
      echo "$((SECONDS - started)) s, CPU $(($(cpu_seconds "$me") - cpu_before)) s" > "$log.time"
      echo "$rc" > "$log.rc" ) &
  done
  wait
  for part in "${parts[@]}"; do
    log="$logs/${part//\//-}"
    if [ "$(cat "$log.rc")" != 0 ]; then
      echo "---- $label: $part FAILED (exit status $(cat "$log.rc"))"
      cat "$log.txt"
      status=1
    else
      echo "$label: $part: $(grep -E '^\[  PASSED  \]' "$log.txt" | tail -n 1) ($(cat "$log.time"))"
    fi
  done
  rm -rf "$logs"
  return "$status"
}

# One test program per folder of tests/, as tests/CMakeLists.txt makes them.
test_programs() {
  local dir name
  for dir in "$root"/tests/*/; do
    name="$(basename "$dir")"
    case "$name" in support|smoke|fuzz|data) continue ;; esac
    if find "$dir" -name '*.cpp' | grep -q .; then echo "test_$name"; fi
  done
}

# The programs that take longest under the sanitizers run in shards, longest first (by the
# processor time their parts print), so that the step does not end with one of them running
# alone. Under ASan+UBSan test_editor took 190 s of processor time, test_grid 135 s and
# test_device 125 s (but 460 s of wall time: its transfers wait on the processor's answers and
# leave the cores idle); test_editor runs in twice as many shards as the others, test_device in
# four times as many (under TSan one of its four parts took 396 s and ended the step alone).
with_shards() {
  local program entry shards longest=(test_editor:2 test_device:4 test_grid test_library test_manager test_app test_dialogs test_config test_engine test_document)
  local -A listed=()
  while read -r program; do listed[$program]=1; done
  for entry in "${longest[@]}"; do
    program="${entry%%:*}"
    shards="${ORVO_TEST_SHARDS:-2}"
    if [ "$entry" != "$program" ]; then shards=$((shards * ${entry#*:})); fi
    if [ -n "${listed[$program]:-}" ]; then echo "$program/$shards"; unset "listed[$program]"; fi
  done
  for program in "${!listed[@]}"; do echo "$program"; done | sort
}

"$root/scripts/build.sh"
step_done "plain build"

# The plain build's test programs, whole, as the sanitizer steps run theirs: CTest starts a
# process per test, which costs several times the tests' own work. Most of these tests wait on
# real time rather than compute, so twice as many run at once as there are jobs. Then CTest's
# other tests: the smoke tests of the program under Xvfb and the generator's check.
plain_checks() {
  local programs status=0 started=$SECONDS
  mapfile -t programs < <(test_programs | with_shards)
  run_jobs="${ORVO_TEST_JOBS:-$((2 * jobs))}" run_programs "$plain" "plain" "${programs[@]}" || status=1
  # A test that lets the real clock near a timer it fires by hand, or that counts on a timer not
  # having fired yet, passes on an idle machine and fails now and then on a loaded one. With the
  # timers a hundred times sooner the first fails on every run, the second far more often.
  # The firmware model's tests are built without JUCE: they have no such timers.
  mapfile -t programs < <(test_programs | grep -vx test_engine | with_shards)
  ORVO_TEST_TIMER_SPEEDUP=100 run_jobs="${ORVO_TEST_JOBS:-$((2 * jobs))}" \
    run_programs "$plain" "plain, timers 100 times sooner" "${programs[@]}" || status=1
  if [ -n "$beside_pid" ]; then echo "plain tests: $((SECONDS - started)) s"; else step_done "plain tests"; fi
  cd "$plain"
  # CTest's summary stays the output's last line.
  ctest --output-on-failure --parallel "$jobs" --timeout 600 --label-exclude unit || status=1
  return "$status"
}

# With the sanitizer steps, the plain checks run beside them from here on: they mostly wait (on
# the clock, the X server, a program starting), and the cores then build and test the
# sanitizer trees. Their output is shown once the sanitizer steps and fuzzing are done.
beside_log=""
beside_pid=""
if [ "${ORVO_SKIP_SANITIZERS:-0}" != 1 ]; then
  beside_log="$(mktemp)"
  beside_pid=starting
  ( started=$SECONDS; rc=0
    plain_checks > "$beside_log" 2>&1 || rc=$?
    echo "$((SECONDS - started)) s, CPU $(cpu_seconds "$BASHPID") s" > "$beside_log.time"
    exit "$rc" ) &
  beside_pid=$!
fi
# Waits for the plain checks started beside the sanitizer steps, shows their output; their
# status is the function's. Their processor time is already in the step during which they ended
# (the shell collects a finished job's time then); the line says how much it was.
finish_beside() {
  local rc=0
  [ -n "$beside_pid" ] || return 0
  wait "$beside_pid" || rc=$?
  beside_pid=""
  step_done "plain tests and smoke tests, beside the steps above ($(cat "$beside_log.time") in all)"
  cat "$beside_log"
  rm -f "$beside_log" "$beside_log.time"
  return "$rc"
}
# A step that stops the run still shows them (and leaves nothing running).
trap '[ -z "$beside_pid" ] || finish_beside || true' EXIT

asan="${ORVO_ASAN_BUILD_DIR:-$root/build-asan}"
if [ "${ORVO_SKIP_SANITIZERS:-0}" != 1 ]; then
  # Every test program under AddressSanitizer, UBSan (float-cast-overflow included) and
  # LeakSanitizer. A report stops the program, so the run fails. The same tree makes the fuzz
  # targets, run below.
  configure_asan_tree "$asan"
  sanitizer_build "$asan" orvo_tests orvo_fuzz Orvo-Edit-SimulatedProcessor
  step_done "ASan+UBSan build"

  # The programs whose code runs on several threads: the protocols and the MIDI link (device),
  # the asset library with its scan thread (AssetManager), the application and its clock (app).
  # Their TSan tree is built while the ASan+UBSan tests run, at a lower priority: many of those
  # tests wait on the clock or on another thread and leave the cores idle, and the build takes
  # only what they leave. Its output is shown when it is done.
  tsan="${ORVO_TSAN_BUILD_DIR:-$root/build-tsan}"
  threaded=(test_device test_library test_manager test_app test_tools)
  mapfile -t threaded_parts < <(printf '%s\n' "${threaded[@]}" | with_shards)
  configure_tsan_tree "$tsan"
  tsan_log="$(mktemp)"
  ( me=$BASHPID; started=$SECONDS; rc=0
    nice -n 10 cmake --build "$tsan" --parallel "$jobs" --target "${threaded[@]}" > "$tsan_log" 2>&1 || rc=$?
    echo "TSan build beside the ASan+UBSan tests: $((SECONDS - started)) s, CPU $(cpu_seconds "$me") s" >> "$tsan_log"
    exit "$rc" ) &
  tsan_build=$!

  # The windowed checks whose faults were reads of freed memory (the manager's views of folders
  # that the tree or the disk took away) also run the program built under the sanitizers, beside
  # the test programs; it reads the plain build's data. A program stopped by a report leaves the
  # check waiting on its bounds: it has half again CTest's limit for windowed checks (the
  # instrumented program is slower).
  asan_windowed_log="$(mktemp)"
  ( rc=0
    for check in run_manager_gone_folder_check.sh; do
      work="$asan/tests/windowed-${check%.sh}"
      rm -rf "$work"
      if ORVO_PROGRAM_DIR="$plain" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:check_initialization_order=1 \
           UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
           timeout 900 "$root/tests/smoke/$check" "$asan/Orvo-Edit-SimulatedProcessor" "$work" > "$work.txt" 2>&1; then
        echo "ASan+UBSan: windowed $check: $(tail -n 1 "$work.txt")"
      else
        rc=1
        echo "---- ASan+UBSan: windowed $check FAILED"
        cat "$work.txt"
        find "$work" -name out.txt -exec sh -c 'echo "-- $1"; tail -n 80 "$1"' _ {} \;
      fi
    done
    exit "$rc" ) > "$asan_windowed_log" 2>&1 &
  asan_windowed=$!

  mapfile -t programs < <(test_programs | with_shards)
  asan_status=0
  # In a subshell, whose job list and `wait` do not see the build.
  ( ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:check_initialization_order=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      run_programs "$asan" "ASan+UBSan" "${programs[@]}" ) || asan_status=$?
  wait "$asan_windowed" || asan_status=1
  cat "$asan_windowed_log"
  rm -f "$asan_windowed_log"
  # The TSan build is not reaped yet, so its processor time is not in this step's.
  step_done "ASan+UBSan tests"
  tsan_status=0
  wait "$tsan_build" || tsan_status=$?
  cat "$tsan_log"
  rm -f "$tsan_log"
  # Its wall time here is only what was left after the tests; its processor time is all of it.
  step_done "TSan build (rest)"
  if [ "$asan_status" != 0 ] || [ "$tsan_status" != 0 ]; then exit 1; fi
  # In a subshell, whose `wait` does not wait for the plain checks.
  ( TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp" \
      run_programs "$tsan" "TSan" "${threaded_parts[@]}" )
  step_done "TSan tests"
fi

# Every fuzz target for a bounded time; a crash, a leak or a sanitizer report fails the run.
# A fuzz target has no test main to point DISPLAY at no server: without one, JUCE opens ":0",
# where a smoke test's virtual display (running beside it) may come and go.
if [ -x "$root/scripts/fuzz.sh" ]; then
  DISPLAY="${DISPLAY:-:65535}" ORVO_FUZZ_BUILD_DIR="$asan" ORVO_JOBS="$jobs" "$root/scripts/fuzz.sh" --ci
  step_done "fuzzing"
fi

# The plain checks' output comes last, so CTest's summary stays the run's last line.
if [ -n "$beside_pid" ]; then
  finish_beside
else
  plain_checks
fi
