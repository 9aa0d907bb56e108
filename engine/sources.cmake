# Sources of this folder, added to the plug-in's shared code.
list(APPEND MUROK_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BlockProcessing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CharacterFilterDesign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChunkedFilterPriming.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompareStates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputFilterSetup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryBlockText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageThreadPoller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MuROKAudioProcessor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutsideXml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterConversions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterMappings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorFeatures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorPreparation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SignalChainKernels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmoothedParameterBuffers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StateTrees.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SubBlockPreparation.cpp)
