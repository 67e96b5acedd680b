#!/usr/bin/env bash
# Builds the benchmarks in Release in build-bench/ (or $ORVO_BENCH_BUILD_DIR), runs them all and
# prints one table. Extra arguments go to every benchmark program (--benchmark_filter=Gen2, ...).
# The figures: xUSB / xDIN, how many times faster than a USB-MIDI link (1 MB/s) or a DIN link
# (3,125 B/s) carries the same bytes; pctBlock, the share of one 512-sample block at 48 kHz.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${ORVO_BENCH_BUILD_DIR:-$root/build-bench}"
jobs="${ORVO_JOBS:-$(nproc)}"
# The tests' support library stays on: the benchmarks that talk to a device peer link it (only
# the bench targets are built). A build folder configured without it is configured again.
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q '^ORVO_BUILD_TESTS:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DORVO_BUILD_BENCH=ON -DORVO_BUILD_TESTS=ON > /dev/null
fi
cmake --build "$build" --parallel "$jobs" --target orvo_bench

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "running $(basename "$program") ..." >&2
  "$program" --benchmark_format=json "$@" 2>/dev/null >> "$results"
done

# Google Benchmark's JSON writes one field a line; each run is one object in "benchmarks".
# Times and rates are CPU time (a busy machine stretches the real time, not the work done);
# the real time is shown beside it, and counts for the library's scan, which runs on a thread.
awk '
  function human(v, unit,   i, p) {
    split("|k|M|G|T", p, "|"); i = 1; v += 0
    while (v >= 1000 && i < 5) { v /= 1000; i++ }
    return sprintf("%.3g %s%s", v, p[i], unit)
  }
  function htime(t, unit,   s) {
    s = t * (unit == "ns" ? 1e-9 : unit == "us" ? 1e-6 : unit == "ms" ? 1e-3 : 1)
    if (s < 1e-6) return sprintf("%.3g ns", s * 1e9)
    if (s < 1e-3) return sprintf("%.3g us", s * 1e6)
    if (s < 1) return sprintf("%.3g ms", s * 1e3)
    return sprintf("%.3g s", s)
  }
  BEGIN {
    fixed = " name run_name run_type repetitions repetition_index threads iterations real_time cpu_time time_unit family_index per_family_instance_index aggregate_name error_occurred error_message label bytes_per_second items_per_second "
    printf "%-32s %11s %11s %12s  %s\n", "benchmark", "cpu", "real", "throughput", "figures"
  }
  /"benchmarks": \[/ { inside = 1; next }
  inside && /^  \]/ { inside = 0; next }
  inside && /^    {/ { delete v; order = ""; next }
  inside && /^    }/ {
    name = v["name"]; sub(/^BM_/, "", name)
    if (v["error_occurred"] == "true") { printf "%-32s FAILED: %s\n", name, v["error_message"]; next }
    rate = v["bytes_per_second"] != "" ? human(v["bytes_per_second"], "B/s") \
         : v["items_per_second"] != "" ? human(v["items_per_second"], "/s") : "-"
    figs = ""
    n = split(order, keys, " ")
    for (i = 1; i <= n; i++) figs = figs sprintf("%s=%.4g  ", keys[i], v[keys[i]])
    printf "%-32s %11s %11s %12s  %s\n", name, htime(v["cpu_time"], v["time_unit"]), htime(v["real_time"], v["time_unit"]), rate, figs
    next
  }
  inside && /^      "/ {
    line = $0; sub(/^ *"/, "", line)
    key = line; sub(/".*/, "", key)
    val = line; sub(/^[^"]*": */, "", val); sub(/,$/, "", val); gsub(/"/, "", val)
    v[key] = val
    if (index(fixed, " " key " ") == 0) order = order " " key
  }' "$results"
