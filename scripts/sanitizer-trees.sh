# How the sanitizer build trees are configured. Sourced by test.sh and fuzz.sh (after they set
# $root), so the tree CI tests and fuzzes in is the one a developer gets from either script.
#
# build-asan/: clang, AddressSanitizer + UBSan (float-cast-overflow included, a report stops the
#   program) and libFuzzer's coverage hooks over every object. It makes both the test programs
#   (linked without libFuzzer) and the fuzz targets (linked with it), so the library and JUCE are
#   compiled once for both.
# build-tsan/: g++ with ThreadSanitizer, for the test programs whose code runs on several threads.
#
# Both keep assertions on and carry line tables only: enough for a stack trace with file and line,
# and much less to write and link than full debug information. The firmware model is optimised
# (-O1: its tests and fuzz targets compute); JUCE, the library and the tests are not
# (ORVO_JUCE_LINKED_FLAGS=-O0: instrumented at -O1, JUCE's GUI module alone takes three times the
# compile, more than the tests win back). Neither generates the program's data (skin,
# configurations, profiles: ORVO_GENERATE_DATA=OFF): their test programs read the plain build's,
# named in ORVO_PROGRAM_DIR.

sanitizer_generator=()
if command -v ninja >/dev/null 2>&1; then sanitizer_generator=(-G Ninja); fi

# A tree configured before the trees stopped generating data, or before they said how the code
# that links JUCE is optimised, is brought up to date.
without_data() {
  if ! grep -q '^ORVO_GENERATE_DATA:BOOL=OFF' "$1/CMakeCache.txt" \
     || ! grep -q '^ORVO_JUCE_LINKED_FLAGS:STRING=-O0$' "$1/CMakeCache.txt"; then
    cmake -DORVO_GENERATE_DATA=OFF -DORVO_JUCE_LINKED_FLAGS=-O0 "$1" > /dev/null
  fi
}

# configure_asan_tree <folder>: configures it unless it already is this kind of tree (an older
# tree of another kind is made afresh).
configure_asan_tree() {
  local dir="$1"
  if [ -f "$dir/CMakeCache.txt" ]; then
    if grep -q '^ORVO_FUZZ:BOOL=ON' "$dir/CMakeCache.txt" && grep -q '^ORVO_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt"; then
      without_data "$dir"
      return 0
    fi
    echo "$dir was configured differently: configuring it afresh"
    rm -rf "$dir"
  fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${sanitizer_generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
    -DORVO_SANITIZE=ON -DORVO_FUZZ=ON -DORVO_UNITY_BUILD=ON -DORVO_GENERATE_DATA=OFF -DORVO_JUCE_LINKED_FLAGS=-O0 > /dev/null
}

configure_tsan_tree() {
  local dir="$1"
  if [ -f "$dir/CMakeCache.txt" ]; then
    without_data "$dir"
    return 0
  fi
  cmake -S "$root" -B "$dir" "${sanitizer_generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    -DORVO_TSAN=ON -DORVO_UNITY_BUILD=ON -DORVO_GENERATE_DATA=OFF -DORVO_JUCE_LINKED_FLAGS=-O0 > /dev/null
}
