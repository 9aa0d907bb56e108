# JUCE 7.0.5's Linux VST3 wrapper counts the host's run loop once per open editor in a multiset,
# but closing an editor erases every count of that loop: the plug-in then stops dispatching its
# messages, timers and repaints for the editors still open in the same host process. The module
# compiles a copy of the wrapper, made here at configure time, in which a closing editor removes only
# its own count. Any other JUCE stops the configure step rather than build the wrapper unmended.

function(murok_patch_juce_vst3_wrapper)
    set(vst3_client juce_audio_plugin_client_VST3)
    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${module_path}/juce_audio_plugin_client")
    set(unity_source "${client}/juce_audio_plugin_client_VST3.cpp")
    set(wrapper_source "${client}/VST3/juce_VST3_Wrapper.cpp")

    set(erase_all "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
    set(erase_one "refreshAttachedEventLoop ([this, runLoop] { if (auto it = hostRunLoops.find (runLoop); it != hostRunLoops.end()) hostRunLoops.erase (it); });")

    file(READ "${wrapper_source}" wrapper)
    string(FIND "${wrapper}" "${erase_all}" first)
    string(FIND "${wrapper}" "${erase_all}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "${wrapper_source} does not hold the line this build mends exactly once:\n"
                            "  ${erase_all}\n"
                            "This is not the JUCE 7.0.5 that cmake/PatchJuceVst3Wrapper.cmake was written for; "
                            "check whether its run-loop bookkeeping still needs mending and update the patch.")
    endif()
    string(REPLACE "${erase_all}" "${erase_one}" wrapper "${wrapper}")

    get_target_property(client_sources ${vst3_client} INTERFACE_SOURCES)
    list(FIND client_sources "${unity_source}" unity_index)
    if(unity_index EQUAL -1)
        message(FATAL_ERROR "${vst3_client} no longer compiles ${unity_source}; update cmake/PatchJuceVst3Wrapper.cmake.")
    endif()

    # Written only when the text changes, so a reconfigure does not rebuild the module.
    set(patched_client "${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client")
    file(WRITE "${patched_client}/VST3/juce_VST3_Wrapper.cpp.new" "${wrapper}")
    file(COPY_FILE "${patched_client}/VST3/juce_VST3_Wrapper.cpp.new" "${patched_client}/VST3/juce_VST3_Wrapper.cpp" ONLY_IF_DIFFERENT)
    file(REMOVE "${patched_client}/VST3/juce_VST3_Wrapper.cpp.new")
    file(COPY_FILE "${unity_source}" "${patched_client}/juce_audio_plugin_client_VST3.cpp" ONLY_IF_DIFFERENT)

    list(REMOVE_AT client_sources ${unity_index})
    list(APPEND client_sources "${patched_client}/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET ${vst3_client} PROPERTY INTERFACE_SOURCES "${client_sources}")

    # The wrapper includes its siblings as "../utility/...": found through JUCE's own VST3 folder.
    target_include_directories(${vst3_client} INTERFACE "${client}/VST3")

    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${wrapper_source}" "${unity_source}")
endfunction()

murok_patch_juce_vst3_wrapper()
