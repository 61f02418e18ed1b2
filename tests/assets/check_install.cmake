# Installs the desktop-integration files into a scratch prefix and checks their names, sizes and cross-references.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component desktop_integration
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed (exit ${rc}):\n${out}${err}")
endif()

set(share "${PREFIX}/${DATADIR}")
set(desktop "${share}/applications/${APP_ID}.desktop")
set(metainfo "${share}/metainfo/${APP_ID}.metainfo.xml")
set(expected_files "${desktop}" "${metainfo}")
set(problems "")

# Every theme icon must be a PNG of the size its folder promises.
foreach(size IN ITEMS 16 32 48 128 256)
    set(icon "${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
    list(APPEND expected_files "${icon}")
    if(NOT EXISTS "${icon}")
        string(APPEND problems "missing ${icon}\n")
        continue()
    endif()
    file(READ "${icon}" head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 32 8 width_hex)
    string(SUBSTRING "${head}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        string(APPEND problems "${icon} is not a ${size}x${size} PNG (${width}x${height})\n")
    endif()
endforeach()

# And the scalable one an SVG drawing.
set(svg "${share}/icons/hicolor/scalable/apps/${APP_ID}.svg")
list(APPEND expected_files "${svg}")
if(EXISTS "${svg}")
    file(READ "${svg}" svg_text LIMIT 200)
    if(NOT svg_text MATCHES "<svg ")
        string(APPEND problems "${svg} is not an SVG drawing\n")
    endif()
else()
    string(APPEND problems "missing ${svg}\n")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false "${PREFIX}/*")
list(SORT installed)
list(SORT expected_files)
if(NOT installed STREQUAL expected_files)
    string(APPEND problems "installed files differ from the expected set:\n  got ${installed}\n  want ${expected_files}\n")
endif()

if(EXISTS "${desktop}")
    file(STRINGS "${desktop}" icon_line REGEX "^Icon=")
    file(STRINGS "${desktop}" exec_line REGEX "^Exec=")
    if(NOT icon_line STREQUAL "Icon=${APP_ID}")
        string(APPEND problems "desktop entry names icon '${icon_line}', the theme icons are ${APP_ID}.png\n")
    endif()
    string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec_line}")
    if(NOT exec STREQUAL EXPECTED_EXEC)
        string(APPEND problems "desktop entry runs '${exec}', the game's program is '${EXPECTED_EXEC}'\n")
    endif()
endif()

if(EXISTS "${metainfo}")
    file(READ "${metainfo}" xml)
    foreach(needle IN ITEMS
            "<id>${APP_ID}</id>"
            "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
            "<release version=\"${VERSION}\""
            "<binary>${EXPECTED_EXEC}</binary>"
            "<content_rating type=\"oars-1.1\"")
        string(FIND "${xml}" "${needle}" at)
        if(at EQUAL -1)
            string(APPEND problems "metainfo lacks ${needle}\n")
        endif()
    endforeach()
endif()

if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${problems}")
endif()
message("desktop integration files install correctly under ${share}")
