#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

# The firmware model (plain C++, no JUCE) also runs under AddressSanitizer and UBSan: it is cheap.
asan="${ORVO_ASAN_BUILD_DIR:-$root/build-asan}"
if [ ! -f "$asan/CMakeCache.txt" ]; then
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  cmake -S "$root" -B "$asan" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON > /dev/null
fi
cmake --build "$asan" --parallel "$(nproc)" --target test_engine
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$asan/tests/test_engine" --gtest_brief=1

cd "${ORVO_BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
