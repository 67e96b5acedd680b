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
if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DORVO_BUILD_BENCH=ON -DORVO_BUILD_TESTS=OFF > /dev/null
fi
cmake --build "$build" --parallel "$jobs" --target orvo_bench

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "running $(basename "$program") ..." >&2
  "$program" --benchmark_format=csv "$@" 2>/dev/null >> "$results"
done

# Google Benchmark's CSV: one header per program (its counters as the last columns), then rows.
awk -F',' '
  function unq(s) { gsub(/"/, "", s); return s }
  function human(v, unit,   i, p) {
    split("|k|M|G|T", p, "|"); i = 1
    while (v >= 1000 && i < 5) { v /= 1000; i++ }
    return sprintf("%.3g %s%s", v, p[i], unit)
  }
  BEGIN { printf "%-34s %12s %14s  %s\n", "benchmark", "time", "throughput", "figures" }
  $1 == "name" { n = NF; for (i = 1; i <= NF; i++) col[i] = unq($i); next }
  {
    for (i = 1; i <= n; i++) { v[col[i]] = unq($i) }
    name = v["name"]; sub(/^BM_/, "", name)
    if (v["error_occurred"] == "true") { printf "%-34s FAILED: %s\n", name, v["error_message"]; next }
    rate = v["bytes_per_second"] != "" ? human(v["bytes_per_second"], "B/s") \
         : v["items_per_second"] != "" ? human(v["items_per_second"], "/s") : "-"
    figs = ""
    for (i = 11; i <= n; i++) if (v[col[i]] != "") figs = figs sprintf("%s=%.4g  ", col[i], v[col[i]])
    printf "%-34s %9.4g %-2s %14s  %s\n", name, v["real_time"], v["time_unit"], rate, figs
    delete v
  }' "$results"
