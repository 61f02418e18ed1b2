#!/usr/bin/env bash
# Builds the game and plays a long session of results on the real window, every run left to finish
# and counted from the recording: long-session.sh [RESULTS [SERVER [RESTART_SECONDS]]], SERVER
# pulseaudio or pipewire; with RESTART_SECONDS the server is restarted that often, in the middle
# of a run. 200 results take about ten minutes; an hour of play is about 1200 (hour-of-play.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
results=${1:-200}
server=${2:-pulseaudio}
restart=()
[ -n "${3:-}" ] && restart=(--restart-every "$3")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target strawlot
/usr/bin/python3 tests/sound/window_playback.py build/app/strawlot --server "$server" --plan whole \
    --results "$results" "${restart[@]}" 2>&1 | tee "build/long-session-$results-$server${3:+-restart-$3}.log"
