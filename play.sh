#!/usr/bin/env bash
# Builds Strawlot (installing what is missing when run as root) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $build_packages
# The game alone: the tests and what only they need stay out of this build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target strawlot
exec build/app/strawlot
