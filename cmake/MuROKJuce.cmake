# JUCE, compiled once per build configuration into the static library murok_juce: the plug-in's
# shared code, the VST3 module, the host kit, the tests, fuzzers and benchmarks all link this one
# copy. It holds the union of the modules they need, VST3 hosting included for the host kit; the
# module is linked with --gc-sections, so the hosting code it never calls is dropped from it.

add_library(murok_juce STATIC)

target_link_libraries(murok_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(murok_juce PRIVATE
    ${MUROK_JUCE_DEFINITIONS}
    JUCE_PLUGINHOST_VST3=1
    # The name JUCE's accessibility and JACK code report: inside a plug-in there is no application
    # to ask.
    JucePlugin_Name="$<TARGET_PROPERTY:muROK,JUCE_PLUGIN_NAME>")

# Every target that includes JUCE sees the headers and settings it was compiled with here (the
# plug-in's name aside, which the shared code states itself).
target_include_directories(murok_juce INTERFACE $<TARGET_PROPERTY:murok_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(murok_juce INTERFACE
    $<FILTER:$<TARGET_PROPERTY:murok_juce,COMPILE_DEFINITIONS>,EXCLUDE,^JucePlugin_>)

# Function sections, so that the module's linker can drop what the plug-in never reaches.
target_compile_options(murok_juce PRIVATE -ffunction-sections -fdata-sections)

# Linked into the VST3 module, a shared object that exports only its entry points: a host's own
# JUCE must never meet ours.
set_target_properties(murok_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

murok_exempt_juce_from_nonnull_check()

if(MUROK_LTO)
    target_compile_options(murok_juce PUBLIC $<$<CONFIG:Release>:-flto=auto>)
    target_link_options(murok_juce PUBLIC $<$<CONFIG:Release>:-flto=auto>)
endif()

# JUCE's headers, parsed once per target instead of once per source file: the audio processors'
# header brings in nearly every other one our sources include (the few that include juce_dsp or
# juce_audio_formats parse those themselves, which keeps the precompiled file smaller to load).
set(MUROK_JUCE_PRECOMPILED_HEADERS <juce_audio_processors/juce_audio_processors.h>)
