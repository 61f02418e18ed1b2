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
foreach(need libqt6widgets6 libpulse0 libqt6gui6 qt6-qpa-plugins fonts-lato)
    if(NOT depends MATCHES "(^|[ ,])${need}([ ,(]|$)")
        message(FATAL_ERROR "Depends lacks ${need}: ${depends}")
    endif()
endforeach()
if(depends MATCHES "libqt6multimedia")
    message(FATAL_ERROR "Depends still names Qt Multimedia: ${depends}")
endif()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents)
foreach(path ./usr/bin/strawlot
             ./usr/share/applications/io.github.strawlot.Strawlot.desktop
             ./usr/share/metainfo/io.github.strawlot.Strawlot.metainfo.xml
             ./usr/share/icons/hicolor/128x128/apps/io.github.strawlot.Strawlot.png
             ./usr/lib/strawlot/libstrawlot-sound.so)
    string(FIND "${contents}" "${path}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "package lacks ${path}:\n${contents}")
    endif()
endforeach()

# The unpacked game runs until it is stopped: exit status 124 from timeout means it was still running.
execute_process(COMMAND dpkg-deb -x ${debs} "${WORK_DIR}/root")
execute_process(COMMAND timeout 3 "${WORK_DIR}/root/usr/bin/strawlot" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 124)
    message(FATAL_ERROR "the packaged game did not keep running (status ${rc}):\n${out}")
endif()
