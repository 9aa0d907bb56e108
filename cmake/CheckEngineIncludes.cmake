# Fails when a file under ENGINE_DIR includes a header of presets/, editor/ or uikit/. The preset
# store and the interface build on the engine, and the engine reaches the store only through
# engine/state/PresetStoreAccess.h, so that the dependencies run one way.
#
#   cmake -DENGINE_DIR=<folder> -P CheckEngineIncludes.cmake

if(NOT ENGINE_DIR OR NOT IS_DIRECTORY "${ENGINE_DIR}")
    message(FATAL_ERROR "ENGINE_DIR is not a folder: '${ENGINE_DIR}'")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false "${ENGINE_DIR}/*")
list(SORT files)
set(offences "")
set(checked 0)

foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${file}" lines)
    set(number 0)

    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")

        # "presets/..." or "../presets/..." (or editor/, uikit/) in quotes or angle brackets.
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?(presets|editor|uikit)/")
            file(RELATIVE_PATH shown "${ENGINE_DIR}" "${file}")
            string(STRIP "${line}" text)
            string(APPEND offences "\n  ${shown}:${number}: ${text}")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no files found under '${ENGINE_DIR}'")
endif()

if(offences)
    message(FATAL_ERROR "the engine includes headers of presets/, editor/ or uikit/ (the store is reached through engine/state/PresetStoreAccess.h):${offences}")
endif()

message(STATUS "${checked} files under ${ENGINE_DIR} include nothing of presets/, editor/ or uikit/")
