#!/usr/bin/env bash
# Builds the soak test and plays a long random stream on the real window: long-soak.sh [EVENTS [SEED]].
set -euo pipefail
cd "$(dirname "$0")/../.."
events=${1:-1000000}
seed=${2:-20250613}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target soak_test
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
printf 'autospawn = no\n' >"$runtime/pulse-client.conf"
# Offscreen and with no sound server, as in the test command; Qt Test's limit of one function is
# lifted to a day, since a million moves take a good while.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" PULSE_SERVER="unix:$runtime/no-sound-server" \
    PULSE_CLIENTCONFIG="$runtime/pulse-client.conf" QTEST_FUNCTION_TIMEOUT=86400000 \
    STRAWLOT_SOAK_EVENTS="$events" STRAWLOT_SOAK_SEED="$seed" \
    build/tests/soak/soak_test 2>&1 | tee "build/soak-$events-$seed.log"
