#include "presets/PresetListCache.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace PresetListCache
{
namespace
{
    struct Listing
    {
        std::shared_ptr<const PresetListSnapshot> snapshot;
        std::vector<PresetFolderStamp> stamps;
        bool mustScan = true;
    };

    struct Listings
    {
        std::mutex lock;
        std::map<juce::String, Listing> byRoot;
    };

    Listings& listings()
    {
        static Listings instance;
        return instance;
    }

    std::atomic<int> scans { 0 };

    bool stillMatches (const std::vector<PresetFolderStamp>& stamps)
    {
        return std::all_of (stamps.begin(), stamps.end(),
                            [] (const auto& stamp) { return PresetFolderStamp::of (stamp.path).matches (stamp); });
    }
} // namespace

std::shared_ptr<const PresetListSnapshot> get (const juce::File& root, const Scan& scan)
{
    auto& all = listings();
    const std::lock_guard<std::mutex> held (all.lock);
    auto& listing = all.byRoot[root.getFullPathName()];

    if (listing.snapshot != nullptr && ! listing.mustScan && stillMatches (listing.stamps))
        return listing.snapshot;

    const auto started = fileClockNow();
    std::vector<PresetFolderStamp> stamps;
    auto keys = scan (stamps);
    ++scans;

    // The same keys keep the same snapshot, with the orders already worked out.
    if (listing.snapshot == nullptr || listing.snapshot->keys != keys)
        listing.snapshot = std::make_shared<const PresetListSnapshot> (std::move (keys));

    // A folder changed in the tick the scan started in may change again without its times moving:
    // such a listing is read again next time.
    listing.mustScan = std::any_of (stamps.begin(), stamps.end(),
                                    [&started] (const auto& stamp) { return stamp.mayHideChangesAfter (started); });
    listing.stamps = std::move (stamps);
    return listing.snapshot;
}

void invalidate (const juce::File& root)
{
    auto& all = listings();
    const std::lock_guard<std::mutex> held (all.lock);

    if (const auto found = all.byRoot.find (root.getFullPathName()); found != all.byRoot.end())
        found->second.mustScan = true;
}

int scanCount() noexcept { return scans.load(); }
} // namespace PresetListCache
