# Compile settings: the JUCE configuration (murok_juce compiles JUCE with it and hands it on),
# warnings and sanitizers.

# Debian's JUCE build lacks the bundled codecs, WebKit and curl glue; JUCE 7 would also paint its
# splash screen over the editor.
set(MUROK_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

# Strict warnings, as errors, for our own sources only: JUCE's module sources warn under g++ 12.
set(MUROK_STRICT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion -Werror)

function(murok_strict_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${MUROK_STRICT_WARNINGS}")
endfunction()

# The tests keep to JUCE's recommended warnings (which the plug-in's shared code hands on), as errors.
function(murok_test_warnings_as_errors)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Werror)
endfunction()

# Lets a target compile against the plug-in's shared code or the host kit with the settings their own
# sources see, the plug-in's private ones included (JUCE itself comes compiled, in murok_juce).
function(murok_use_juce_of target library)
    target_link_libraries(${target} PRIVATE ${library})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_OPTIONS>)
endfunction()

# A sanitizer build (thread, address, undefined...) of everything, JUCE included.
set(MUROK_SANITIZER "" CACHE STRING "Sanitizer to build with, e.g. thread or address,undefined")

if(MUROK_SANITIZER)
    add_compile_options(-fsanitize=${MUROK_SANITIZER} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MUROK_SANITIZER})
endif()

# JUCE 7.0.5's MemoryBlock copies an empty block with memcpy from a null pointer (size 0, harmless),
# which UBSan stops at. Exempt JUCE's core from that one check only; our own sources keep it.
# Called where murok_juce is made: source properties belong to a directory.
function(murok_exempt_juce_from_nonnull_check)
    if(MUROK_SANITIZER MATCHES "undefined")
        set_property(SOURCE "${JUCE_MODULES_DIR}/juce_core/juce_core.cpp"
                     APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
    endif()
endfunction()
