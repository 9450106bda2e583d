#!/usr/bin/env bash
# Regenerates the console examples beside this script (tour-show.ses, Log.txt,
# engine-a_20240315_091500.ddr) from the fixture builders in tests/fixtures/console.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target make_console_examples
build-release/bench/make_console_examples examples
