#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the suites in a
# normal build, again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the save reader's fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Build and test"
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tests -j "$jobs"
ctest --test-dir build-tests --output-on-failure -j "$jobs"

echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENYRA_SANITIZE=ON -DFENYRA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== Fuzz the save reader"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DFENYRA_FUZZ=ON -DFENYRA_TESTS=OFF -DFENYRA_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_save_reader
  bash fuzz/run.sh build-fuzz
fi

# Reaching this line means every step above passed.
suites=$(ctest --test-dir build-tests -N | sed -n 's/^Total Tests: //p')
sanitized=$(ctest --test-dir build-asan -N | sed -n 's/^Total Tests: //p')
fuzzed=0
[ -f fuzz/CMakeLists.txt ] && fuzzed=1
echo "fenyra: $((suites + sanitized + fuzzed)) passed, 0 failed"
