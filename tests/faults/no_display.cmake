# The game with no display to open ends with one line on standard error and status 1, not an abort and a core dump.
if(NOT GAME)
    message(FATAL_ERROR "GAME is not set")
endif()

# Each case: a name, then the environment changes. Every case also passes arguments that Qt would
# obey (-platform offscreen would open an offscreen screen): the game takes no command line.
set(cases
    "no DISPLAY or WAYLAND_DISPLAY|--unset=DISPLAY|--unset=WAYLAND_DISPLAY"
    "a DISPLAY where no X server listens|DISPLAY=:4093|--unset=WAYLAND_DISPLAY"
    "a Wayland session with no compositor|--unset=DISPLAY|WAYLAND_DISPLAY=strawlot-no-such-compositor|XDG_SESSION_TYPE=wayland")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" changes "${case}")
    list(POP_FRONT changes name)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM ${changes}
                "${GAME}" -platform offscreen --help
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    # A signal shows as its name ("Child aborted", "Segmentation fault"), not as a number.
    if(NOT rc STREQUAL "1")
        message(FATAL_ERROR "${name}: the game ended with '${rc}', not status 1:\n${err}")
    endif()
    if(NOT out STREQUAL "")
        message(FATAL_ERROR "${name}: the game wrote to standard output:\n${out}")
    endif()
    if(NOT err MATCHES "^strawlot: no display to open: [^\n]*\n$")
        message(FATAL_ERROR "${name}: standard error is not the one line that says so:\n${err}")
    endif()
    message("${name}: ${err}")
endforeach()
