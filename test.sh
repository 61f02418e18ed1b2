#!/usr/bin/env bash
# Builds Strawlot and runs every test (installing what is missing when run as root).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $build_packages $test_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure --parallel 2

# Every test once more under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, but the
# two groups that cannot run there (tests/README.md says why): any report fails the run.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTRAWLOT_SANITIZE=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/sanitize/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-sanitize --output-on-failure --parallel 2 -LE 'strace|keyboard'
