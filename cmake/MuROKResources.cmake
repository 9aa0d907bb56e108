# The embedded resource table: factory presets, fonts and pictures compiled into the module, in the
# table's fixed order (index 0 to 26). Resource names come from the file names ("808 Texture.vrk"
# becomes _808_Texture_vrk).

set(MUROK_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")

set(MUROK_RESOURCE_FILES
    "${MUROK_RESOURCES_DIR}/presets/808 Texture.vrk"
    "${MUROK_RESOURCES_DIR}/presets/All Lights On.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Colourful Master Bus.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Default.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Drum Bus.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Guitar Push.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Instrument Bus Is Safe.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Kick Drum Helper.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Loop Goodness.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Lots Of Excitement.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Mix Bus Rounder.vrk"
    "${MUROK_RESOURCES_DIR}/presets/PreMaster Warmth.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Smash N Grab.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Vintage Bass.vrk"
    "${MUROK_RESOURCES_DIR}/presets/Warm Hug.vrk"
    "${MUROK_RESOURCES_DIR}/fonts/JostBlack.ttf"
    "${MUROK_RESOURCES_DIR}/images/MUROK GRID.png"
    "${MUROK_RESOURCES_DIR}/images/MUROK_BG.png"
    "${MUROK_RESOURCES_DIR}/images/MUROK_BG_GRIT.png"
    "${MUROK_RESOURCES_DIR}/images/MUROK_KNOB_WHITE.png"
    "${MUROK_RESOURCES_DIR}/images/MUROK_SLIDER_PINK.png"
    "${MUROK_RESOURCES_DIR}/images/MUROK_SLIDER_WHITE.png"
    "${MUROK_RESOURCES_DIR}/fonts/MontserratBold.ttf"
    "${MUROK_RESOURCES_DIR}/fonts/MontserratLight.ttf"
    "${MUROK_RESOURCES_DIR}/fonts/MontserratMedium.ttf"
    "${MUROK_RESOURCES_DIR}/images/QOLT_KNOB_WHITE.png"
    "${MUROK_RESOURCES_DIR}/images/MUROK_BG_800x480.png")

juce_add_binary_data(muROK_Resources SOURCES ${MUROK_RESOURCE_FILES})

# The VST3 module is a shared object, so the table must be position-independent to link into it.
set_target_properties(muROK_Resources PROPERTIES POSITION_INDEPENDENT_CODE ON)

# juceaide only reruns when its input list changes; reconfiguring on an edited resource rewrites it.
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MUROK_RESOURCE_FILES})
