#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes every parser of ours from the corpora kept in
# fuzz/corpus/<target>/ (the fixtures seed a corpus that is missing) and the findings kept as tests
# under tests/fuzz/data/<target>/.
#
#   scripts/fuzz.sh [SECONDS]        each target in turn: every corpus input once, then SECONDS of
#                                    fuzzing (default 60); new inputs go to build-fuzz/corpus/
#   scripts/fuzz.sh --long MINUTES   every target at once, one niced process each, for MINUTES;
#                                    what they found is merged back into fuzz/corpus/ (minimised
#                                    with -merge=1) and each target's executions, coverage and
#                                    findings are printed
#   scripts/fuzz.sh --minimise       merges what short runs found into fuzz/corpus/<target>/ and
#                                    re-minimises it with -merge=1
#
# FUZZ_TARGETS="fuzz_rtf fuzz_tga" limits any of these to some targets; FUZZ_BUILD_DIR builds
# elsewhere than build-fuzz/ (a long run keeps its own binaries while the sources change). A crash, a leak, a run over
# the time limit or memory over the limits is a finding; findings are written to
# build-fuzz/findings/<target>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=short
seconds=60
case "${1:-}" in
    --long) mode=long; seconds=$(( ${2:?--long needs MINUTES} * 60 )) ;;
    --minimise) mode=minimise ;;
    "") ;;
    *) seconds=$1 ;;
esac

"$top/scripts/deps.sh" --fuzz
dir="${FUZZ_BUILD_DIR:-$top/build-fuzz}"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_FUZZ=ON >/dev/null
cmake --build "$dir" --target fuzzers
fixtures="${GLIMMER_FIXTURES_DIR:-$top/tests/fixtures}"

export QT_QPA_PLATFORM=offscreen
# Leaks are findings; the targets suppress the font cache Qt keeps for the process.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
limits=(-rss_limit_mb=2048 -malloc_limit_mb=1536 -timeout=5)

# The fixture kinds that seed a target, and the largest input it is given: a few kilobytes hold
# every structure of the small formats, and long inputs only slow every run down.
seeds_of() {
    case "$1" in
        fuzz_bmp) echo "bmp dib rle" ;;
        fuzz_jpeg) echo "jpg jpe jpeg jif" ;;
        fuzz_plaintext | fuzz_codepage) echo "txt" ;;
        fuzz_rtf | fuzz_rtfread) echo "rtf" ;;
        fuzz_pcx | fuzz_tga | fuzz_ico | fuzz_wmf | fuzz_emf) echo "${1#fuzz_}" ;;
    esac
}
max_len_of() {
    case "$1" in
        fuzz_desktop | fuzz_hidden | fuzz_settings | fuzz_codepage | fuzz_him | fuzz_plaintext) echo 16384 ;;
        # Rich text is read in time proportional to its length: 8 KB hold every construct the
        # reader knows and keep its corpus a few megabytes.
        fuzz_rtf | fuzz_rtfread) echo 8192 ;;
        *) echo 65536 ;;
    esac
}
options_of() {
    local opts=(-max_len="$(max_len_of "$1")" "${limits[@]}")
    local dict=${1#fuzz_}
    [[ "$dict" == rtfread ]] && dict=rtf
    [[ -f "$top/fuzz/dict/$dict.dict" ]] && opts+=(-dict="$top/fuzz/dict/$dict.dict")
    echo "${opts[@]}"
}

targets=()
for target in $(find "$dir/fuzz" -maxdepth 3 -type f -name 'fuzz_*' -perm -u+x | sort); do
    name=$(basename "$target")
    [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $name "* ]] && continue
    targets+=("$target")
    corpus="$top/fuzz/corpus/$name"
    if [[ ! -d "$corpus" ]]; then
        mkdir -p "$corpus"
        for ext in $(seeds_of "$name"); do
            cp -n "$fixtures"/*."$ext" "$corpus"/ 2>/dev/null || true
        done
    fi
    mkdir -p "$dir/corpus/$name" "$dir/findings/$name" "$top/tests/fuzz/data/$name"
done

# The inputs a target starts from: the kept corpus and the findings kept as tests.
inputs_of() {
    echo "$top/fuzz/corpus/$1 $top/tests/fuzz/data/$1"
}

# Replaces fuzz/corpus/<target> by the smallest set of its inputs (and those of the extra
# folders) that keeps every feature.
minimise() {
    local target=$1 name
    name=$(basename "$target")
    shift
    local merged
    merged=$(mktemp -d)
    # shellcheck disable=SC2046
    "$target" -merge=1 $(options_of "$name") -timeout=30 "$merged" "$top/fuzz/corpus/$name" "$@" \
        >"$dir/findings/$name/merge.log" 2>&1 || { echo "$name: merge failed, see $dir/findings/$name/merge.log" >&2; rm -rf "$merged"; return 1; }
    # The findings kept as tests stay in the corpus too, under their content's name.
    local finding
    for finding in "$top/tests/fuzz/data/$name"/*; do
        [[ -f "$finding" ]] && cp "$finding" "$merged/$(sha1sum "$finding" | cut -d' ' -f1)"
    done
    rm -rf "$top/fuzz/corpus/$name"
    mv "$merged" "$top/fuzz/corpus/$name"
}

# Features and inputs of a corpus, by replaying it once.
features() {
    local target=$1 name
    name=$(basename "$target")
    # shellcheck disable=SC2046
    "$target" -runs=0 $(options_of "$name") $(inputs_of "$name") 2>&1 | grep -E '(INITED|DONE)' | tail -1 |
        sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/cov \1, ft \2, \3 inputs/'
}

case "$mode" in
short)
    for target in "${targets[@]}"; do
        name=$(basename "$target")
        echo "== $name: $(find $(inputs_of "$name") -type f | wc -l) inputs, then $seconds s"
        # libFuzzer runs every input of the corpus folders once before it mutates any.
        # shellcheck disable=SC2046
        "$target" -max_total_time="$seconds" $(options_of "$name") -artifact_prefix="$dir/findings/$name/" \
            "$dir/corpus/$name" $(inputs_of "$name")
    done
    ;;
minimise)
    for target in "${targets[@]}"; do
        minimise "$target" "$dir/corpus/$(basename "$target")"
        echo "$(basename "$target"): $(find "$top/fuzz/corpus/$(basename "$target")" -type f | wc -l) inputs," \
            "$(du -sh "$top/fuzz/corpus/$(basename "$target")" | cut -f1)"
    done
    ;;
long)
    declare -A before
    for target in "${targets[@]}"; do
        before[$(basename "$target")]=$(features "$target")
    done
    echo "fuzzing ${#targets[@]} targets for $((seconds / 60)) min each, niced; logs in $dir/findings/<target>/"
    pids=()
    for target in "${targets[@]}"; do
        name=$(basename "$target")
        (
            # Fork mode keeps fuzzing after a finding; each is written as an artifact.
            # shellcheck disable=SC2046
            nice -n 19 "$target" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
                -max_total_time="$seconds" $(options_of "$name") -artifact_prefix="$dir/findings/$name/" \
                "$dir/corpus/$name" $(inputs_of "$name") >"$dir/findings/$name/fuzz.log" 2>&1 || true
            # The second line: what this subshell's children used (a pipe would run it elsewhere).
            times >"$dir/findings/$name/times"
            tail -1 "$dir/findings/$name/times" >"$dir/findings/$name/cpu"
        ) &
        pids+=($!)
    done
    wait "${pids[@]}"
    printf '%-16s %10s %12s %-34s %-34s %s\n' target cpu-min execs before after findings
    for target in "${targets[@]}"; do
        name=$(basename "$target")
        minimise "$target" "$dir/corpus/$name" || true
        log="$dir/findings/$name/fuzz.log"
        execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
        cpu=$(awk '{ gsub(/s/, ""); split($1, u, "m"); split($2, s, "m"); printf "%.1f", u[1] + u[2] / 60 + s[1] + s[2] / 60 }' \
            "$dir/findings/$name/cpu")
        found=$(find "$dir/findings/$name" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
            -o -name 'oom-*' -o -name 'slow-unit-*' \) | wc -l)
        printf '%-16s %10s %12s %-34s %-34s %s\n' "$name" "$cpu" "${execs:-0}" "${before[$name]}" "$(features "$target")" "$found"
    done
    echo "corpora: $(du -sh "$top/fuzz/corpus" | cut -f1) in fuzz/corpus; findings under $dir/findings/"
    ;;
esac
