#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Longer fuzz runs: scripts/fuzz.sh [MINUTES] [TARGET...]
#
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz/ and runs
# each named target (all of them by default) for MINUTES (10 by default), one
# after the other, from its seeds, its kept inputs and its dictionary. What a
# run finds is merged back, minimised (set cover), into the target's kept inputs
# (fuzz/<module>/corpus/<target>/), which the ordinary test suite replays.
# MINUTES 0 only minimises the kept inputs again. A crash leaves its input
# under build-fuzz/fuzz-artifacts/<target>/; the script then goes on with the
# next target and fails at the end.
# PARLOMAT_FUZZ_BUILD_DIR and PARLOMAT_FUZZ_JOBS change the build folder and
# the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

minutes=10
if [[ ${1:-} =~ ^[0-9]+([.][0-9]+)?$ ]]; then
    minutes=$1
    shift
fi
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
build=${PARLOMAT_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${PARLOMAT_FUZZ_JOBS:-$(nproc)}

command -v clang++ >/dev/null || bash scripts/deps.sh
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DPARLOMAT_FUZZ=ON >&2
else
    cmake "$build" >/dev/null # new seeds or kept inputs are picked up
fi
manifest=$build/fuzz/targets.txt

declare -A known=()
order=()
while IFS='|' read -r name _; do
    [ -n "$name" ] || continue
    known[$name]=1
    order+=("$name")
done <"$manifest"
if [ $# -gt 0 ]; then
    for name in "$@"; do
        [ -n "${known[$name]:-}" ] || { echo "unknown fuzz target: $name (known: ${order[*]})" >&2; exit 2; }
    done
    order=("$@")
fi
cmake --build "$build" -j"$jobs" --target "${order[@]}" >&2

summary=$build/fuzz-summary.txt
: >"$summary"
failed=()
for name in "${order[@]}"; do
    IFS='|' read -r _ program kept options seed_dirs < <(grep "^$name|" "$manifest")
    read -r -a options <<<"$options"
    read -r -a seed_dirs <<<"$seed_dirs"
    work=$build/fuzz-work/$name
    artifacts=$build/fuzz-artifacts/$name
    [ "$seconds" -eq 0 ] || rm -rf "$work"
    mkdir -p "$work" "$artifacts" "$kept"
    log=$build/fuzz-work/$name.log
    inputs=("$work" "$kept")
    for dir in "${seed_dirs[@]}"; do
        [ -d "$dir" ] && inputs+=("$dir")
    done

    echo "== $name: $minutes min" >&2
    status=0
    if [ "$seconds" -gt 0 ]; then
        QT_QPA_PLATFORM=offscreen "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$artifacts/" "${options[@]}" "${inputs[@]}" >"$log" 2>&1 || status=$?
    else
        : >"$log" # no run: only the kept inputs are minimised again
    fi

    # The kept inputs: the fewest that cover what the seeds do not. Seeds go
    # in first so that only what adds to them is kept; inputs over 16 KiB stay
    # out, so the tree holds small files only.
    find "$work" "$kept" -type f -size +16k -delete
    merged=$build/fuzz-work/$name.merged
    rm -rf "$merged"
    mkdir -p "$merged"
    for dir in "${seed_dirs[@]}"; do
        [ -d "$dir" ] || continue
        for file in "$dir"/*; do
            [ -f "$file" ] && cp "$file" "$merged/seed-$(sha1sum "$file" | cut -c1-40)"
        done
    done
    QT_QPA_PLATFORM=offscreen "$program" -set_cover_merge=1 -rss_limit_mb=2048 "${options[@]}" "$merged" "$kept" "$work" \
        >"$build/fuzz-work/$name.merge.log" 2>&1 || true
    rm -f "$merged"/seed-*
    if [ -n "$(ls -A "$merged")" ] || [ -z "$(ls -A "$kept")" ]; then
        rm -rf "$kept"
        mv "$merged" "$kept"
    fi

    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | awk '{print $2}' || true)
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | awk '{print $2}' || true)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
    line="$name: ${runs:-?} runs, ${speed:-?} exec/s, ${cov:-cov ?}, $(ls "$kept" | wc -l) kept inputs"
    if [ $status -ne 0 ]; then
        line="$line, FAILED (exit $status, see $log; input: $(ls "$artifacts" | head -1))"
        failed+=("$name")
    fi
    echo "$line" | tee -a "$summary"
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz findings in: ${failed[*]}" >&2; exit 1; }
