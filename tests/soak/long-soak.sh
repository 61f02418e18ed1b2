#!/usr/bin/env bash
# Builds the soak test and plays a long random stream on the real window:
# long-soak.sh [--wayland] [EVENTS [SEED]]. Offscreen by default; with --wayland the window is a
# native Wayland client of a headless Weston that the script starts.
set -euo pipefail
cd "$(dirname "$0")/../.."
platform=offscreen
if [ "${1:-}" = --wayland ]; then
    platform=wayland
    shift
fi
events=${1:-1000000}
seed=${2:-20250613}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target soak_test
runtime=$(mktemp -d)
compositor=
trap '[ -n "$compositor" ] && kill "$compositor"; rm -rf "$runtime"' EXIT
printf 'autospawn = no\n' >"$runtime/pulse-client.conf"
screen=(QT_QPA_PLATFORM=offscreen)
if [ "$platform" = wayland ]; then
    # Weston 12 renamed the headless backend and the pixman renderer's option (Debian 12 has 10).
    if [ "$(weston --version | sed -n 's/^weston \([0-9]*\).*/\1/p')" -ge 12 ]; then
        backend=(--backend=headless --renderer=pixman)
    else
        backend=(--backend=headless-backend.so --use-pixman)
    fi
    XDG_RUNTIME_DIR="$runtime" HOME="$runtime" weston "${backend[@]}" --socket=strawlot-soak --width=1024 \
        --height=768 --idle-time=0 >"$runtime/weston.log" 2>&1 &
    compositor=$!
    for _ in $(seq 600); do
        [ -S "$runtime/strawlot-soak" ] && break
        kill -0 "$compositor" 2>/dev/null || break
        sleep 0.1
    done
    [ -S "$runtime/strawlot-soak" ] || { cat "$runtime/weston.log" >&2; echo "weston did not start" >&2; exit 1; }
    screen=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=strawlot-soak)
fi
# With no sound server, as in the test command; Qt Test's limit of one function is lifted to a day,
# since a million moves take a good while.
env "${screen[@]}" XDG_RUNTIME_DIR="$runtime" PULSE_SERVER="unix:$runtime/no-sound-server" \
    PULSE_CLIENTCONFIG="$runtime/pulse-client.conf" QTEST_FUNCTION_TIMEOUT=86400000 \
    STRAWLOT_SOAK_EVENTS="$events" STRAWLOT_SOAK_SEED="$seed" \
    build/tests/soak/soak_test 2>&1 | tee "build/soak-$platform-$events-$seed.log"
