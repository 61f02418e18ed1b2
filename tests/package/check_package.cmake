# Builds the Debian package, then checks its dependencies and files and that the packaged game starts.
foreach(var BUILD_DIR WORK_DIR)
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(COMMAND cpack -G DEB -B "${WORK_DIR}" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends RESULT_VARIABLE rc)
# libpulse0 comes in through the sound module, which the game loads at run time.
foreach(need libqt6widgets6 libpulse0 libqt6gui6 qt6-qpa-plugins qt6-wayland fonts-lato)
    if(NOT depends MATCHES "(^|[ ,])${need}([ ,(]|$)")
        message(FATAL_ERROR "Depends lacks ${need}: ${depends}")
    endif()
endforeach()
if(depends MATCHES "libqt6multimedia")
    message(FATAL_ERROR "Depends still names Qt Multimedia: ${depends}")
endif()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents)
foreach(path ./usr/games/strawlot
             ./usr/share/man/man6/strawlot.6.gz
             ./usr/share/doc/strawlot/changelog.Debian.gz
             ./usr/share/doc/strawlot/copyright
             ./usr/share/applications/io.github.strawlot.Strawlot.desktop
             ./usr/share/metainfo/io.github.strawlot.Strawlot.metainfo.xml
             ./usr/share/icons/hicolor/128x128/apps/io.github.strawlot.Strawlot.png
             ./usr/lib/strawlot/libstrawlot-sound.so)
    string(FIND "${contents}" "${path}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "package lacks ${path}:\n${contents}")
    endif()
endforeach()

# The changelog's newest entry is the package's version.
execute_process(COMMAND dpkg-deb -f ${debs} Version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND dpkg-deb -x ${debs} "${WORK_DIR}/root")
execute_process(COMMAND gzip -dc "${WORK_DIR}/root/usr/share/doc/strawlot/changelog.Debian.gz" OUTPUT_VARIABLE changelog)
if(NOT changelog MATCHES "^strawlot \\(${version}\\) ")
    string(REGEX MATCH "^[^\n]*" first "${changelog}")
    message(FATAL_ERROR "the changelog's newest entry is '${first}', the package is version ${version}")
endif()

# Every program and module in it is stripped and carries no run path.
file(GLOB_RECURSE elves "${WORK_DIR}/root/usr/games/*" "${WORK_DIR}/root/usr/lib/*")
foreach(elf IN LISTS elves)
    execute_process(COMMAND readelf -d -S "${elf}" OUTPUT_VARIABLE dynamic ERROR_QUIET)
    if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
        message(FATAL_ERROR "${elf} has a run path: ${CMAKE_MATCH_0}")
    endif()
    if(dynamic MATCHES " \\.(symtab|debug_info) ")
        message(FATAL_ERROR "${elf} is not stripped")
    endif()
endforeach()

# The unpacked game runs until it is stopped, and SIGTERM then ends it like a close of its window.
# Status 90: it had ended by itself. (The test's timeout ends a game that ignores SIGTERM.)
execute_process(COMMAND sh -c "\"$1\" & game=$!; sleep 3; kill -0 $game || exit 90; kill -TERM $game; wait $game"
                        sh "${WORK_DIR}/root/usr/games/strawlot"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the packaged game did not run until SIGTERM and end with status 0 (status ${rc}):\n${out}")
endif()
