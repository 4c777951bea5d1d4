#!/bin/bash
# Builds the picture reader's fuzz targets (a build tree of the whole project with clang,
# libFuzzer, ASan + UBSan; the targets link lum_picture itself) and runs each target twice:
#   1. replay: every committed input in fuzz/corpus (the target's folder; the recogniser
#      gets all of them) is run once;
#   2. random: a bounded run from the committed corpus alone, with a fixed seed, so that the
#      same seed, time and checkout explore the same inputs.
# Fails when either finds a crash, leak, timeout or out-of-memory, and prints how to
# reproduce each finding.
#
# Environment:
#   FUZZ_TARGETS    space-separated subset (default: all, as listed in fuzz_targets.txt)
#   FUZZ_SECONDS    random run per target in seconds (default 20)
#   FUZZ_RUNS       bound the random run by inputs instead of time (fully repeatable)
#   FUZZ_SEED       seed of the random run (default 1)
#   FUZZ_BUILD_DIR  build tree (default build-fuzz)
#   FUZZ_REPRODUCE  a file: only build and run the (single) target of FUZZ_TARGETS on it
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
seed=${FUZZ_SEED:-1}

cmake -S "$root" -B "$build" -G Ninja \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLUMERANDO_BUILD_FUZZ=ON -DLUMERANDO_BUILD_TESTS=OFF -DLUMERANDO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all

if [[ -n "${FUZZ_TARGETS:-}" ]]; then
    read -r -a targets <<<"$FUZZ_TARGETS"
else
    mapfile -t targets <"$build/fuzz_targets.txt"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

# Pictures up to the reader's own limit (1 GiB of pixels) are legitimate; more is a finding.
limits=(-timeout=10 -rss_limit_mb=4096 -malloc_limit_mb=2200 -max_len=262144)

if [[ -n "${FUZZ_REPRODUCE:-}" ]]; then
    if ((${#targets[@]} != 1)); then
        echo "FUZZ_REPRODUCE needs exactly one target in FUZZ_TARGETS" >&2
        exit 2
    fi
    exec "$build/fuzz/fuzz_${targets[0]}" "${limits[@]}" "$FUZZ_REPRODUCE"
fi

# What to do about a finding: the file to keep, the command that runs it again here, and
# the input itself (when small) so that a log from another machine suffices.
report() {
    local name=$1 input=$2
    local shown=${input#"$root"/}
    echo "---- fuzz_$name: finding in $shown"
    echo "Run it again (from the repository's top folder):"
    echo "  FUZZ_TARGETS=$name FUZZ_REPRODUCE=$shown bash scripts/fuzz.sh"
    local size
    size=$(stat -c %s "$input")
    if ((size <= 16384)); then
        echo "Or, on any checkout, recreate the input ($size bytes) first:"
        echo "base64 -d >/tmp/fuzz-$name.bin <<'END'"
        base64 -w 76 "$input"
        echo "END"
        echo "FUZZ_TARGETS=$name FUZZ_REPRODUCE=/tmp/fuzz-$name.bin bash scripts/fuzz.sh"
    fi
    local folder=$name
    [[ "$name" == recogniser ]] && folder="<format>"
    echo "Once fixed, keep it in fuzz/corpus/$folder/ so that every run replays it."
}

failed=()
for name in "${targets[@]}"; do
    [[ -z "$name" ]] && continue
    bin="$build/fuzz/fuzz_$name"
    artifacts="$build/artifacts/$name"
    work="$build/corpus/$name"
    log="$build/fuzz_$name.log"
    rm -rf "$artifacts" "$work"
    mkdir -p "$artifacts" "$work"

    seeds=()
    if [[ "$name" == recogniser ]]; then
        mapfile -t seeds < <(find "$root/fuzz/corpus" -type f | sort)
    elif [[ -d "$root/fuzz/corpus/$name" ]]; then
        mapfile -t seeds < <(find "$root/fuzz/corpus/$name" -type f | sort)
    fi

    echo "== fuzz_$name: replay of ${#seeds[@]} committed inputs"
    if ((${#seeds[@]})) && ! "$bin" "${limits[@]}" -artifact_prefix="$artifacts/" "${seeds[@]}" >"$log" 2>&1; then
        echo "fuzz_$name FAILED on a committed input; see $log"
        tail -n 40 "$log"
        input=$(grep -E "^Running: " "$log" | tail -n 1 | cut -d" " -f2- || true)
        report "$name" "$input"
        failed+=("$name")
        continue
    fi

    # The random run starts from the committed inputs alone (read-only, after the empty
    # working folder that takes what the run adds), so that it does not depend on earlier runs.
    bound=(-max_total_time="$seconds")
    [[ -n "${FUZZ_RUNS:-}" ]] && bound=(-runs="$FUZZ_RUNS")
    dirs=("$work")
    if [[ "$name" == recogniser ]]; then
        dirs+=("$root"/fuzz/corpus/*/)
    elif [[ -d "$root/fuzz/corpus/$name" ]]; then
        dirs+=("$root/fuzz/corpus/$name")
    fi
    echo "== fuzz_$name: random run, seed $seed, ${bound[0]#-}"
    if ! "$bin" -seed="$seed" "${bound[@]}" "${limits[@]}" -print_final_stats=1 \
            -artifact_prefix="$artifacts/" "${dirs[@]}" >"$log" 2>&1; then
        echo "fuzz_$name FAILED; see $log"
        tail -n 40 "$log"
        found=0
        for input in "$artifacts"/*; do
            [[ -f "$input" ]] || continue
            report "$name" "$input"
            found=1
        done
        if ((found == 0)); then
            echo "No input was saved; the same run again:"
            echo "  FUZZ_TARGETS=$name FUZZ_SEED=$seed ${FUZZ_RUNS:+FUZZ_RUNS=$FUZZ_RUNS }FUZZ_SECONDS=$seconds bash scripts/fuzz.sh"
        fi
        failed+=("$name")
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" | tr '\n' ' '
        echo
    fi
done

if ((${#failed[@]})); then
    echo "fuzzing found problems in: ${failed[*]}"
    exit 1
fi
echo "fuzzing: no findings in ${#targets[@]} targets"
