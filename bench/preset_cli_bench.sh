#!/usr/bin/env bash
# Times `rigmere --dump` and `rigmere --csv patch` on generated presets of
# 250, 500 and 1000 devices × 64 channels (Release build), then sets the
# largest against its peers in one interleaved run:
#   - `--csv patch` against bench/patch_peer.py, which writes the same rows
#     with Python's xml.etree.ElementTree (aim: 8 times faster or more);
#   - `--dump` against `xmllint --stream --noout` (aim: 2.5 times its time or less);
#   - the peak memory of each against the file's size (aim: under 3).
# Figures are medians of five runs: wall-clock seconds and CPU seconds (user +
# system, steadier on a busy machine), and the peak resident size.
#   bash bench/preset_cli_bench.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-rel}"
runs="${2:-5}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j4 --target rigmere make_preset > /dev/null
# The interpreter itself, not a version manager's shim in front of it.
python="$(python3 -c 'import sys; print(sys.executable)')"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs the command once and appends "<label> <wall> <cpu> <peak KB>" to the log.
timed() {
    local label="$1"
    shift
    /usr/bin/time -o "$work/time" -f '%e %U %S %M' "$@" > /dev/null 2>&1
    read -r w u s m < "$work/time"
    echo "$label $w $(echo "$u + $s" | bc -l) $m" >> "$work/log"
}

# Prints "<median wall> <median cpu> <median peak MB>" of a label's runs.
median() {
    grep "^$1 " "$work/log" | awk '{print $2, $3, $4}' | sort -n -k1,1 > "$work/w"
    local n; n=$(wc -l < "$work/w")
    local mid=$(( (n + 1) / 2 ))
    local wall cpu mem
    wall=$(sort -n -k1,1 "$work/w" | sed -n "${mid}p" | awk '{print $1}')
    cpu=$(sort -n -k2,2 "$work/w" | sed -n "${mid}p" | awk '{print $2}')
    mem=$(sort -n -k3,3 "$work/w" | sed -n "${mid}p" | awk '{print $3 / 1024}')
    echo "$wall $cpu $mem"
}

printf '%8s %9s %6s | %-26s | %-26s\n' devices channels MB "--dump wall / cpu / peak MB" "--csv patch wall / cpu / peak MB"
for n in 250 500 1000; do
    preset="$work/preset-$n.xml"
    "$build/bench/make_preset" "$n" "$preset"
    size=$(stat -c %s "$preset")
    for _ in $(seq "$runs"); do
        timed "dump$n" "$build/rigmere" --dump "$preset"
        timed "csv$n" "$build/rigmere" --csv patch "$preset" "$work/patch-$n.csv"
    done
    read -r dw dc dm <<< "$(median "dump$n")"
    read -r cw cc cm <<< "$(median "csv$n")"
    printf '%8d %9d %6.1f | %6.2f / %6.2f / %-10.1f | %6.2f / %6.2f / %-10.1f\n' "$n" $((n * 64)) \
        "$(echo "$size / 1048576" | bc -l)" "$dw" "$dc" "$dm" "$cw" "$cc" "$cm"
done

largest="$work/preset-1000.xml"
size=$(stat -c %s "$largest")
"$python" bench/patch_peer.py "$largest" "$work/peer.csv"
if ! cmp -s "$work/peer.csv" "$work/patch-1000.csv"; then
    echo "the peer script's rows differ from rigmere's" >&2
    exit 1
fi
for _ in $(seq "$runs"); do
    timed peer "$python" bench/patch_peer.py "$largest" "$work/peer.csv"
    timed csv "$build/rigmere" --csv patch "$largest" "$work/patch.csv"
    timed xmllint xmllint --stream --noout "$largest"
    timed dump "$build/rigmere" --dump "$largest"
done
read -r pw pc pm <<< "$(median peer)"
read -r cw cc cm <<< "$(median csv)"
read -r xw xc xm <<< "$(median xmllint)"
read -r dw dc dm <<< "$(median dump)"
mb=$(echo "$size / 1048576" | bc -l)
printf '\n1000 devices (%.1f MB), medians of %d interleaved runs (wall s / cpu s / peak MB):\n' "$mb" "$runs"
printf '  ElementTree peer  %6.2f / %6.2f / %6.1f\n' "$pw" "$pc" "$pm"
printf '  rigmere --csv     %6.2f / %6.2f / %6.1f\n' "$cw" "$cc" "$cm"
printf '  xmllint --stream  %6.2f / %6.2f / %6.1f\n' "$xw" "$xc" "$xm"
printf '  rigmere --dump    %6.2f / %6.2f / %6.1f\n' "$dw" "$dc" "$dm"
printf 'peer : rigmere --csv patch      = %5.2f wall, %5.2f cpu   (aim: 8 or more)\n' \
    "$(echo "$pw / $cw" | bc -l)" "$(echo "$pc / $cc" | bc -l)"
printf 'rigmere --dump : xmllint        = %5.2f wall, %5.2f cpu   (aim: 2.5 or less)\n' \
    "$(echo "$dw / $xw" | bc -l)" "$(echo "$dc / $xc" | bc -l)"
printf 'peak memory : file size         = %5.2f --csv, %5.2f --dump (aim: under 3)\n' \
    "$(echo "$cm / $mb" | bc -l)" "$(echo "$dm / $mb" | bc -l)"
