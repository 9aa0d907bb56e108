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
# and inside editor/, its parts build on each other one way too:
#
#   editor/layout/    nothing of the editor's other parts
#   editor/pictures/  editor/layout/
#   editor/looks/     editor/layout/, editor/pictures/
#   editor/meters/    editor/layout/, editor/looks/, editor/pictures/
#   editor/panels/, editor/presetbar/, editor/window/: any part; together they make the editor
#                     component, whose members they define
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

set(editorParts layout pictures looks meters panels presetbar window)
set(editorRules_layout "")
set(editorRules_pictures layout)
set(editorRules_looks layout pictures)
set(editorRules_meters layout looks pictures)
set(editorRules_panels ${editorParts})
set(editorRules_presetbar ${editorParts})
set(editorRules_window ${editorParts})

# Per part of editor/: the include pattern of the parts it must not include, empty when it may include all.
foreach(part IN LISTS editorParts)
    set(partForbidden "")
    foreach(other IN LISTS editorParts)
        if(NOT other STREQUAL part AND NOT other IN_LIST editorRules_${part})
            list(APPEND partForbidden "${other}")
        endif()
    endforeach()
    list(JOIN partForbidden "|" editorForbidden_${part})
endforeach()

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

            # Inside editor/, a part's file includes only the parts below it.
            if(NOT leak AND folder STREQUAL "editor")
                file(RELATIVE_PATH inEditor "${ROOT}/editor" "${file}")
                if(inEditor MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST editorParts)
                    set(partPattern "${editorForbidden_${CMAKE_MATCH_1}}")
                    if(partPattern AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?editor/(${partPattern})/")
                        set(leak TRUE)
                    endif()
                endif()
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
                        "<- editor; inside editor, layout <- pictures <- looks <- meters <- the rest; <BinaryData.h> only in "
                        "embedded/):${offences}")
endif()

message(STATUS "includes run one way:${summary}")
