#!/usr/bin/env bash
# Installs what is missing, builds Glimmerdeck with its tests and runs the whole suite.
#   scripts/test.sh              regular build in build-test/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --clang      clang build in build-clang/: warnings are errors, the benchmarks
#                                are built too (not run), and the suite runs once more
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" --test

dir="$top/build-test"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
    "") ;;
    --sanitize)
        dir="$top/build-asan"
        flags=(-DCMAKE_BUILD_TYPE=Debug -DGLIMMER_SANITIZE=ON)
        # new_delete_type_mismatch: the web engine library (prebuilt, not ours) trips it on
        # closing a page; leaks: fontconfig and the engine keep caches until exit.
        export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        ;;
    --clang)
        # A second compiler finds other warnings, and evaluates function arguments in another
        # order than gcc, which the suite shows when code depends on it.
        dir="$top/build-clang"
        flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14
               -DGLIMMER_WERROR=ON -DGLIMMER_BENCH=ON)
        ;;
    *)
        echo "usage: $0 [--sanitize | --clang]" >&2
        exit 2
        ;;
esac
# Every core unless CMAKE_BUILD_PARALLEL_LEVEL (build) or CTEST_PARALLEL_LEVEL (tests) says otherwise.
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake -S "$top" -B "$dir" -G Ninja -DBUILD_TESTING=ON "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$build_jobs"
ctest --test-dir "$dir" -j "$test_jobs" --output-on-failure --timeout 600
