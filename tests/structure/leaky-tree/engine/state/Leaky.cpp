// An engine file that reaches into the preset store: the include check must name lines 5, 7, 8 and 9.
#include "engine/state/PresetStoreAccess.h"
// The store itself lives in presets/PresetStore.h, which this comment may mention.

#include "presets/PresetStore.h"
#include "engine/state/StateTrees.h"
  #  include <../presets/PresetKeys.h>
#include "editor/MuROKAudioProcessorEditor.h"
#include "embedded/EmbeddedResources.h"
