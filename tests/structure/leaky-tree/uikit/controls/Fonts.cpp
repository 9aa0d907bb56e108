// An interface piece that uses the engine and the table (fine) and knows the presets and the editor:
// lines 5 and 6 leak.
#include "embedded/EmbeddedResources.h"
#include "engine/state/OutsideXml.h"
#include "presets/FactoryPresetInstaller.h"
#include "../../editor/MuROKAudioProcessorEditor.h"
