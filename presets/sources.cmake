# Sources of this folder and its subfolders, added to the plug-in's shared code.
file(GLOB_RECURSE MUROK_PRESETS_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
list(APPEND MUROK_SOURCES ${MUROK_PRESETS_SOURCES})
