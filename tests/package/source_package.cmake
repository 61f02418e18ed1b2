# Makes the Debian source package of the tree as it stands and runs lintian on it: any error or warning fails.
foreach(var SOURCE_DIR VERSION WORK_DIR)
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
foreach(tool dpkg-source dpkg-parsechangelog lintian)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        if(DEFINED ENV{CI})
            message(FATAL_ERROR "${tool} is not installed (Debian packages dpkg-dev, lintian)")
        endif()
        message("${tool} is not installed: skipped")
        return()
    endif()
endforeach()

# The changelog's newest entry packages the version CMake builds.
execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/debian/changelog -S Version
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "-[^-]*$" "" upstream "${version}")
if(NOT upstream STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog's newest entry is ${version}, the project is version ${VERSION}")
endif()

# The tree without what building and testing leave in it (as .gitignore and debian/source/options
# name them), and an upstream tarball of it without debian/.
file(REMOVE_RECURSE "${WORK_DIR}")
set(tree "${WORK_DIR}/strawlot-${upstream}")
file(MAKE_DIRECTORY "${tree}")
execute_process(
    COMMAND tar -C ${SOURCE_DIR} --exclude=./build* --exclude=./.git --exclude=./.cache --exclude=*.swp
                --exclude=__pycache__ -cf - .
    COMMAND tar -C ${tree} -xf -
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND tar -C ${WORK_DIR} --exclude=strawlot-${upstream}/debian -cJf
                        ${WORK_DIR}/strawlot_${upstream}.orig.tar.xz strawlot-${upstream}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-source -b strawlot-${upstream} WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-source -b failed:\n${out}")
endif()

# Info tags are listed too, for the record; only errors and warnings fail the test.
execute_process(COMMAND lintian --display-info --tag-display-limit 0 ${WORK_DIR}/strawlot_${version}.dsc
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" complaints "${out}")
if(complaints OR NOT rc MATCHES "^[0-9]+$")
    message(FATAL_ERROR "lintian found errors or warnings in the source package (exit ${rc})")
endif()
message("strawlot_${version}.dsc: lintian found no errors, no warnings")
