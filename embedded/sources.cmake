# Sources of this folder, added to the plug-in's shared code.
list(APPEND MUROK_SOURCES ${CMAKE_CURRENT_LIST_DIR}/EmbeddedResources.cpp)
