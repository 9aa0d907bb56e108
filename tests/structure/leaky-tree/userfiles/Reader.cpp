// The per-user files build on nothing of the product: lines 4 and 5 leak.
#include "userfiles/UserFilesFolder.h"

#include "engine/state/OutsideXml.h"
#include "presets/PresetStore.h"
