# Configures tests/CMakeLists.txt on its own, over stand-in folders, twice: with every test folder
# it names the configure passes; with one of them gone it fails and names the folder, so that a
# lost folder can never leave ctest green without its tests.
#   cmake -DTESTS=<source>/tests -DWORK=<scratch folder> -P test_folders.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tests)
file(COPY ${TESTS}/CMakeLists.txt DESTINATION ${WORK}/tests)
file(WRITE ${WORK}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(folders NONE)\nadd_subdirectory(tests)\n")
file(GLOB entries RELATIVE ${TESTS} ${TESTS}/*/CMakeLists.txt)
set(folders)
foreach(entry ${entries})
    get_filename_component(folder ${entry} DIRECTORY)
    list(APPEND folders ${folder})
    file(WRITE ${WORK}/tests/${folder}/CMakeLists.txt "# stand-in\n")
endforeach()
list(LENGTH folders count)
if(count LESS 2)
    message(FATAL_ERROR "found only ${count} test folders under ${TESTS}")
endif()

function(configure result output)
    file(REMOVE_RECURSE ${WORK}/build)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK} -B ${WORK}/build
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result} ${status} PARENT_SCOPE)
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

configure(status output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "with every test folder there the configure failed:\n${output}")
endif()

# Each folder in turn goes missing.
foreach(folder ${folders})
    file(RENAME ${WORK}/tests/${folder} ${WORK}/tests/${folder}.gone)
    configure(status output)
    file(RENAME ${WORK}/tests/${folder}.gone ${WORK}/tests/${folder})
    if(status EQUAL 0)
        message(FATAL_ERROR "the configure passed with tests/${folder} missing")
    endif()
    if(NOT output MATCHES "tests/${folder}/CMakeLists.txt is missing")
        message(FATAL_ERROR "with tests/${folder} missing the configure failed without naming it:\n${output}")
    endif()
endforeach()
message(STATUS "${count} test folders, each one missed when gone")
