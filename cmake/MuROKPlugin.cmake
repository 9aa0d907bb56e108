# The muROK plug-in: the static shared-code library "muROK" (which tests link) and the VST3 module.

include(PatchJuceVst3Wrapper)

juce_add_plugin(muROK
    PRODUCT_NAME "muROK"
    COMPANY_NAME "Varnok"
    BUNDLE_ID "com.Varnok.muROK"
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE VRNK
    PLUGIN_CODE MROK
    FORMATS VST3
    VST3_CATEGORIES Fx Dynamics
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD ${MUROK_COPY_TO_USER_VST3})

set(MUROK_SOURCES)
include("${PROJECT_SOURCE_DIR}/engine/sources.cmake")
include("${PROJECT_SOURCE_DIR}/embedded/sources.cmake")
include("${PROJECT_SOURCE_DIR}/userfiles/sources.cmake")
include("${PROJECT_SOURCE_DIR}/presets/sources.cmake")
include("${PROJECT_SOURCE_DIR}/uikit/sources.cmake")
include("${PROJECT_SOURCE_DIR}/editor/sources.cmake")

target_sources(muROK PRIVATE ${MUROK_SOURCES})
murok_strict_warnings(${MUROK_SOURCES})
target_include_directories(muROK PUBLIC "${PROJECT_SOURCE_DIR}")

include(MuROKResources)

# The XML reader for text from outside. Linked statically and kept out of the module's exported
# symbols, so a host with its own pugixml neither needs ours nor swaps it for its own.
find_package(pugixml CONFIG REQUIRED)

# Finds the installed face for a character the embedded fonts lack.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MUROK_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

target_link_libraries(muROK
    PUBLIC
        muROK_Resources
        murok_juce
    PRIVATE
        pugixml::static
        PkgConfig::MUROK_FONTCONFIG
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
target_precompile_headers(muROK PRIVATE ${MUROK_JUCE_PRECOMPILED_HEADERS})

# Only what the plug-in reaches goes into the module (JUCE's hosting code, for one, does not).
target_link_options(muROK_VST3 PRIVATE -Wl,--exclude-libs,libpugixml.a -Wl,--gc-sections)

if(MUROK_LTO)
    target_compile_options(muROK PUBLIC $<$<CONFIG:Release>:-flto=auto>)
    target_link_options(muROK PUBLIC $<$<CONFIG:Release>:-flto=auto>)
endif()
