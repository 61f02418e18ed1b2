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

# The sound module under ThreadSanitizer, with the tests that drive it through a real server:
# playback, replacement, stop, the server's death and return, closes at any moment. Any report
# fails the run. Debian's libraries are not instrumented, so what they do through the sanitizer's
# interceptors (a memmove inside Qt's event queue, whose lock it cannot see) is not judged, as their
# own code is not; every access of the game's and the module's code is. The tests start servers
# and recorders with fork and exec, which it allows once told to.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTRAWLOT_SANITIZE=thread -DBUILD_TESTING=ON >/dev/null
cmake --build build-tsan --target strawlot-sound module_test pulse_playback_test sound_server_gone_test close_test
TSAN_OPTIONS="halt_on_error=1:ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=$PWD/tests/sanitize/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -R '^sound\.(module|pulse_playback)_test$|^faults\.(sound_server_|close$)'
