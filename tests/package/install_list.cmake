# Installs the build as the package build does and checks it against debian/strawlot.install, and that the installed game starts.
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR)
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

# The lines of a debhelper list (strawlot.install, not-installed) as patterns of whole paths.
function(read_list file out)
    file(STRINGS "${file}" lines REGEX "^[^#]")
    set(patterns "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[.+]" "\\\\\\0" pattern "${line}")
        string(REPLACE "*" "[^/]*" pattern "${pattern}")
        list(APPEND patterns "^${pattern}$")
    endforeach()
    set(${out} "${patterns}" PARENT_SCOPE)
endfunction()
read_list("${SOURCE_DIR}/debian/strawlot.install" taken)
read_list("${SOURCE_DIR}/debian/not-installed" left)

# Every installed file is taken by the package or named as left out, as dh_missing --fail-missing
# wants; every line of strawlot.install takes something.
file(GLOB_RECURSE installed RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
set(problems "")
foreach(path IN LISTS installed)
    set(covered FALSE)
    foreach(pattern IN LISTS taken left)
        if(path MATCHES "${pattern}")
            set(covered TRUE)
        endif()
    endforeach()
    if(NOT covered)
        string(APPEND problems "installed, but neither in debian/strawlot.install nor in debian/not-installed: ${path}\n")
    endif()
endforeach()
foreach(pattern IN LISTS taken)
    set(matches ${installed})
    list(FILTER matches INCLUDE REGEX "${pattern}")
    if(NOT matches)
        string(APPEND problems "debian/strawlot.install takes nothing with ${pattern}\n")
    endif()
endforeach()
# The manual page the package takes through dh_installman is the one CMake installs.
file(STRINGS "${SOURCE_DIR}/debian/strawlot.manpages" pages)
foreach(page IN LISTS pages)
    get_filename_component(name "${page}" NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SOURCE_DIR}/${page}"
                            "${WORK_DIR}/usr/share/man/man6/${name}" RESULT_VARIABLE differ)
    if(differ)
        string(APPEND problems "debian/strawlot.manpages names ${page}, which is not the installed man6/${name}\n")
    endif()
endforeach()
if(problems)
    message(FATAL_ERROR "${problems}")
endif()

# The game and its sound module carry no run path: they use the system's libraries alone.
foreach(elf usr/games/strawlot usr/lib/strawlot/libstrawlot-sound.so)
    execute_process(COMMAND readelf -d "${WORK_DIR}/${elf}" OUTPUT_VARIABLE dynamic)
    if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
        message(FATAL_ERROR "${elf} has a run path: ${CMAKE_MATCH_0}")
    endif()
endforeach()

# The installed game runs until it is stopped, and SIGTERM then ends it like a close of its window.
# Status 90: it had ended by itself. (The test's timeout ends a game that ignores SIGTERM.)
execute_process(COMMAND sh -c "\"$1\" & game=$!; sleep 3; kill -0 $game || exit 90; kill -TERM $game; wait $game"
                        sh "${WORK_DIR}/usr/games/strawlot"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed game did not run until SIGTERM and end with status 0 (status ${rc}):\n${out}")
endif()
list(LENGTH installed count)
message("${count} files installed, each taken by the package or named as left out; the game starts and stops")
