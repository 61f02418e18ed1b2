#!/usr/bin/env bash
# Builds the game and plays a long session of results on the real window, every run left to finish
# and counted from the recording: long-session.sh [RESULTS [SERVER]], SERVER pulseaudio or pipewire.
# 200 results take about ten minutes; an hour of play is about 1200.
set -euo pipefail
cd "$(dirname "$0")/../.."
results=${1:-200}
server=${2:-pulseaudio}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target strawlot
/usr/bin/python3 tests/sound/window_playback.py build/app/strawlot --server "$server" --plan whole \
    --results "$results" 2>&1 | tee "build/long-session-$results-$server.log"
