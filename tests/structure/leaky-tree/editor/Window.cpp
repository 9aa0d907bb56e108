// The editor may use every other folder, but reaches the resource table through embedded/: line 7 leaks.
#include "embedded/EmbeddedResources.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"
#include "uikit/controls/Typefaces.h"

#include <BinaryData.h>
