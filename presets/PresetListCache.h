#pragma once

#include "presets/PresetFolderStamp.h"
#include "presets/PresetListSnapshot.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

// The preset listing of each preset root, kept for the whole process: every instance lists the same
// folders, and with thousands of presets a scan and its sort cost far more than opening an editor
// should. A listing is read again only when a folder it was read from no longer matches its stamp
// (a preset saved, deleted, added or removed by hand, by this process or any other) or when this
// process said it changed the files. Any thread; one at a time.
namespace PresetListCache
{
// Lists the keys below a root, noting the stamps of what it read.
using Scan = std::function<juce::StringArray (std::vector<PresetFolderStamp>& stamps)>;

// The listing of root, scanned again (with scan) only when it may have changed.
std::shared_ptr<const PresetListSnapshot> get (const juce::File& root, const Scan& scan);

// The files below root were changed here: the next get scans again.
void invalidate (const juce::File& root);

// How many scans have run in this process (for tests).
int scanCount() noexcept;
} // namespace PresetListCache
