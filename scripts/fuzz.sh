#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, seeded with the
# third-party fixtures:  scripts/fuzz.sh [seconds-per-target]   (default 60)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$top/scripts/deps.sh" --fuzz
dir="$top/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_FUZZ=ON >/dev/null
cmake --build "$dir" --target fuzzers
fixtures="${GLIMMER_FIXTURES_DIR:-$top/tests/fixtures}"
[[ -f "$fixtures/MANIFEST.tsv" ]] || { echo "no fixtures in $fixtures" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
for target in $(find "$dir/fuzz" -maxdepth 3 -type f -name 'fuzz_*' -perm -u+x | sort); do
    name=$(basename "$target")
    corpus="$dir/corpus/$name"
    mkdir -p "$corpus"
    case "$name" in
        fuzz_bmp) seeds="bmp dib rle" ;;
        fuzz_jpeg) seeds="jpg jpe jpeg jif" ;;
        fuzz_plaintext) seeds="txt" ;;
        *) seeds="${name#fuzz_}" ;;
    esac
    for ext in $seeds; do
        cp -n "$fixtures"/*."$ext" "$corpus"/ 2>/dev/null || true
    done
    echo "== $name ($seconds s)"
    "$target" -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=2048 "$corpus"
done
