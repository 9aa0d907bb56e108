// A preset file that uses the engine and the table (fine) and reaches into the interface: lines 4 and 5 leak.
#include "embedded/EmbeddedResources.h"
#include "engine/state/StateTrees.h"
#include "uikit/controls/Typefaces.h"
#include "BinaryData.h"
