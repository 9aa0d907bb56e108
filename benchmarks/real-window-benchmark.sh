#!/usr/bin/env bash
# What the open editor of the built VST3 module costs a user, in a real window of a JUCE host on a
# private Xvfb display (large enough for 200 %), each run in a fresh HOME:
#   - the host's message thread's CPU time with the editor open minus closed, and the X damage
#     events a second, at rest (no audio) and with audio playing, at 100 % and 200 %, side panel
#     closed and open;
#   - the message thread's CPU time a warm open of the editor takes, with no user presets and with
#     10,000 of them, and at 200 % (the first open of the process printed too);
#   - the grit shortcut (M, sent with xdotool) pressed four times in a fresh process, at 100 % and
#     200 %: how long the first switch and the later ones hold the message thread (its longest
#     single step while the switch and its fade run) and take to reach the screen.
# It is a benchmark, not a test. Other work on the machine moves the figures: run it more than once.
#   benchmarks/real-window-benchmark.sh [BUILD_DIR] [VST3_BUNDLE]
# BUILD_DIR holds murok_window_benchmark (a Release build with -DMUROK_BUILD_BENCHMARKS=ON, default
# build/bench); VST3_BUNDLE is the module to measure (default: the one that build made).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
bundle=${2:-$build/muROK_artefacts/Release/VST3/muROK.vst3}
tool=$build/benchmarks/murok_window_benchmark
seconds=${MUROK_BENCH_SECONDS:-6}
repeats=${MUROK_BENCH_REPEATS:-3}
grit_runs=${MUROK_BENCH_GRIT_RUNS:-5}

for need in "$tool" "$bundle"; do
    [ -e "$need" ] || { echo "missing: $need" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "xdotool is missing (apt-get install xdotool)" >&2; exit 1; }

bundle=$(realpath "$bundle")
homes=()
trap 'rm -rf "${homes[@]}"' EXIT
fresh_home() {
    local home
    home=$(mktemp -d /tmp/murok-window-bench-XXXXXX)
    homes+=("$home")
    echo "$home"
}

run() {
    HOME="$1" MUROK_XVFB_SCREEN=2200x1400x24 tests/support/run-under-xvfb.sh "$tool" --plugin "$bundle" "${@:2}"
}

echo "== The editor open minus closed, $seconds s a case, $repeats runs"
run "$(fresh_home)" --seconds "$seconds" --repeats "$repeats" cases

for presets in 0 10000; do
    echo
    echo "== Opening the editor with $presets user presets"
    run "$(fresh_home)" --user-presets "$presets" --opens 5 opens
done

echo
echo "== Opening the editor at 200 %"
run "$(fresh_home)" --percent 200 --opens 5 opens

for percent in 100 200; do
    echo
    echo "== The grit shortcut in $grit_runs fresh processes, $percent %"
    lines=$(mktemp /tmp/murok-window-bench-XXXXXX)
    homes+=("$lines")
    for ((i = 0; i < grit_runs; ++i)); do
        run "$(fresh_home)" --percent "$percent" grit | tee -a "$lines"
    done
    awk -v percent="$percent" '
        function span(kind, lo, hi) { return n[kind] ? sprintf("%.1f-%.1f ms", lo[kind], hi[kind]) : "-" }
        function add(kind, value, lo, hi) {
            if (n[kind] == 1 || value < lo[kind]) lo[kind] = value
            if (n[kind] == 1 || value > hi[kind]) hi[kind] = value
        }
        / switch \(grit / {
            for (i = 1; i <= NF; ++i) {
                if ($i == "screen") screen = $(i + 1)
                if ($i == "step") step = $(i + 1)
                if ($i == "thread") cpu = $(i + 1)
            }
            kind = $2
            n[kind]++
            add(kind, step, slo, shi); add(kind, screen, dlo, dhi); add(kind, cpu, clo, chi)
        }
        END {
            print ""
            print "| grit switch, " percent " % | longest message-loop step | key to screen | message thread |"
            print "|---|---|---|---|"
            print "| first | " span("first", slo, shi) " | " span("first", dlo, dhi) " | " span("first", clo, chi) " |"
            print "| later | " span("later", slo, shi) " | " span("later", dlo, dhi) " | " span("later", clo, chi) " |"
        }' "$lines"
done
