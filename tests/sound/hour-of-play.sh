#!/usr/bin/env bash
# An hour of play on the real window: 1200 results through PipeWire's PulseAudio service, the
# server restarted every ten minutes in the middle of a run: hour-of-play.sh [RESULTS [SERVER]].
# Prints every run whole but the ones a restart cut, and the game's memory at the start and the end.
exec "$(dirname "$0")/long-session.sh" "${1:-1200}" "${2:-pipewire}" 600
