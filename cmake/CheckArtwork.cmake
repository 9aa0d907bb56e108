# Runs murok-artwork into a scratch folder and fails unless every picture it draws equals, byte for
# byte, the one of the same name in the committed images.
#
#   cmake -DARTWORK=<murok-artwork> -DIMAGES=<resources/images> -DOUT=<scratch folder> -P CheckArtwork.cmake

foreach(argument ARTWORK IMAGES OUT)
    if(NOT ${argument})
        message(FATAL_ERROR "${argument} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${ARTWORK}" "${OUT}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "murok-artwork failed (${result}):\n${output}")
endif()

file(GLOB drawn LIST_DIRECTORIES false RELATIVE "${OUT}" "${OUT}/*.png")
list(SORT drawn)
list(LENGTH drawn count)

if(count EQUAL 0)
    message(FATAL_ERROR "murok-artwork wrote no pictures into ${OUT}")
endif()

set(differing "")
foreach(name IN LISTS drawn)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${IMAGES}/${name}" RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        string(APPEND differing "\n  ${name}")
    endif()
endforeach()

if(differing)
    message(FATAL_ERROR "murok-artwork draws pictures that differ from ${IMAGES} (redraw them on purpose, "
                        "or the layout the background was drawn for has moved):${differing}")
endif()

message(STATUS "murok-artwork draws the ${count} committed pictures")
