# Fails when a file under one of the product's folders includes a header of a folder that builds on
# it, so that the dependencies run one way:
#
#   engine/     nothing of the others (it reaches the preset store through
#               engine/state/PresetStoreAccess.h; the processor's createEditor lives in editor/)
#   embedded/   nothing of the others (the resource table compiled from resources/)
#   userfiles/  nothing of the others (the per-user folder, its reader and its writer)
#   presets/    engine/, embedded/, userfiles/
#   uikit/      engine/, embedded/, userfiles/
#   editor/     engine/, embedded/, userfiles/, presets/, uikit/
#
# and only embedded/ includes the generated <BinaryData.h>: the others use embedded/EmbeddedResources.h.
#
#   cmake -DROOT=<tree> [-DFOLDERS=<folder;...>] -P CheckFolderIncludes.cmake
#
# FOLDERS defaults to all six; each must exist under ROOT.

cmake_minimum_required(VERSION 3.22)

set(rules_engine "")
set(rules_embedded "")
set(rules_userfiles "")
set(rules_presets engine embedded userfiles)
set(rules_uikit engine embedded userfiles)
set(rules_editor engine embedded userfiles presets uikit)
set(known engine embedded presets uikit editor userfiles)

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "ROOT is not a folder: '${ROOT}'")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)

if(NOT FOLDERS)
    set(FOLDERS ${known})
endif()

set(offences "")
set(summary "")

foreach(folder IN LISTS FOLDERS)
    if(NOT folder IN_LIST known)
        message(FATAL_ERROR "no include rule for the folder '${folder}'")
    endif()

    set(forbidden "")
    foreach(other IN LISTS known)
        if(NOT other STREQUAL folder AND NOT other IN_LIST rules_${folder})
            list(APPEND forbidden "${other}")
        endif()
    endforeach()
    list(JOIN forbidden "|" forbiddenPattern)

    file(GLOB_RECURSE files LIST_DIRECTORIES false "${ROOT}/${folder}/*")
    list(SORT files)
    list(LENGTH files checked)

    if(checked EQUAL 0)
        message(FATAL_ERROR "no files found under '${ROOT}/${folder}'")
    endif()

    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines)
        set(number 0)

        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")

            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]")
                continue()
            endif()

            # "presets/..." or "../presets/..." in quotes or angle brackets; the generated table by name.
            set(leak FALSE)
            if(forbiddenPattern AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?(${forbiddenPattern})/")
                set(leak TRUE)
            elseif(NOT folder STREQUAL "embedded" AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?BinaryData\\.h[\">]")
                set(leak TRUE)
            endif()

            if(leak)
                file(RELATIVE_PATH shown "${ROOT}" "${file}")
                string(STRIP "${line}" text)
                string(APPEND offences "\n  ${shown}:${number}: ${text}")
            endif()
        endforeach()
    endforeach()

    string(APPEND summary "\n  ${folder}/: ${checked} files")
endforeach()

if(offences)
    message(FATAL_ERROR "includes against the folders' order (engine, embedded and userfiles <- presets and uikit "
                        "<- editor; <BinaryData.h> only in embedded/):${offences}")
endif()

message(STATUS "includes run one way:${summary}")
