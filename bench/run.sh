#!/usr/bin/env bash
# Builds the benchmark's programs beside the game in build-bench/ and runs the benchmark; arguments go to bench.py.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S bench -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench --target bench_programs
# python3-xlib belongs to Debian's interpreter, whatever python3 comes first on the PATH.
exec /usr/bin/python3 bench/bench.py --build build-bench "$@"
