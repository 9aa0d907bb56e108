# Sources of this folder, added to the plug-in's shared code (and to the host kit, which names the
# same per-user folder and writes the same settings file).
file(GLOB MUROK_USERFILES_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
list(APPEND MUROK_SOURCES ${MUROK_USERFILES_SOURCES})
