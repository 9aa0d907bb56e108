// An engine file that keeps to its own headers.
#pragma once

#include "engine/state/PresetStoreAccess.h"
#include "engine/state/StateTrees.h"
