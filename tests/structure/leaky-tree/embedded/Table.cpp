// The resource table: only it includes the generated header. Line 4 leaks.
#include <BinaryData.h>

#include "presets/PresetStore.h"
