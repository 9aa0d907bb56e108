# Sources of this folder, added to the plug-in's shared code.
list(APPEND MUROK_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/chain/BlockProcessing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain/ChainPreparation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain/ChunkedFilterPriming.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain/InputFilterSetup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain/ParameterConversions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain/SignalChainKernels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain/SmoothedParameterBuffers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chain/SubBlockPreparation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dsp/CharacterFilterDesign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dsp/ProcessorFeatures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parameters/ParameterLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parameters/ParameterMappings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parameters/ParameterText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parameters/StrictNumber.cpp
    ${CMAKE_CURRENT_LIST_DIR}/processor/AudioCallbacks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/processor/MessageThreadPoller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/processor/MuROKAudioProcessor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state/CompareStates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state/HostState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state/MemoryBlockText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state/OutsideXml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state/PresetXmlValidator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state/StateTreeNormalisation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state/StateTrees.cpp)
