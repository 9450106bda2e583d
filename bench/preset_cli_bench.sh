#!/usr/bin/env bash
# Times `rigmere --dump` and `rigmere --csv patch` on generated presets of
# 250, 500 and 1000 devices × 64 channels (Release build), and compares the
# dump of the largest with `xmllint --noout` (libxml2-utils) reading the same
# file. Each figure is the best of five runs, in seconds: wall-clock time and
# CPU time (user + system), the latter being steadier on a busy machine.
#   bash bench/preset_cli_bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j4 --target rigmere make_preset > /dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Prints "<best wall> <best cpu>" over five runs of the command.
best_of_five() {
    local wall="" cpu="" w u s c
    for _ in 1 2 3 4 5; do
        /usr/bin/time -o "$work/time" -f '%e %U %S' "$@" > /dev/null 2>&1
        read -r w u s < "$work/time"
        c=$(echo "$u + $s" | bc -l)
        if [[ -z "$wall" ]] || (( $(echo "$w < $wall" | bc -l) )); then wall=$w; fi
        if [[ -z "$cpu" ]] || (( $(echo "$c < $cpu" | bc -l) )); then cpu=$c; fi
    done
    printf '%.2f %.2f' "$wall" "$cpu"
}

printf '%8s %9s %6s | %-19s | %-19s\n' devices channels MB "--dump wall / cpu" "--csv patch wall / cpu"
for n in 250 500 1000; do
    preset="$work/preset-$n.xml"
    "$build/bench/make_preset" "$n" "$preset"
    size=$(stat -c %s "$preset")
    read -r dw dc <<< "$(best_of_five "$build/rigmere" --dump "$preset")"
    read -r cw cc <<< "$(best_of_five "$build/rigmere" --csv patch "$preset" "$work/patch-$n.csv")"
    printf '%8d %9d %6.1f | %8s / %-8s | %8s / %-8s\n' "$n" $((n * 64)) "$(echo "$size / 1048576" | bc -l)" \
        "$dw" "$dc" "$cw" "$cc"
done

largest="$work/preset-1000.xml"
read -r xw xc <<< "$(best_of_five xmllint --noout "$largest")"
read -r dw dc <<< "$(best_of_five "$build/rigmere" --dump "$largest")"
printf '\n1000 devices: xmllint --noout %s s wall / %s s cpu; rigmere --dump %s s wall / %s s cpu\n' "$xw" "$xc" "$dw" "$dc"
printf 'ratio rigmere --dump : xmllint --noout = %.2f (wall), %.2f (cpu); aim: 3 or less\n' \
    "$(echo "$dw / $xw" | bc -l)" "$(echo "$dc / $xc" | bc -l)"
