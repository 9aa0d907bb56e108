#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct stat;

// A folder as a scan found it. Adding, removing or renaming an entry changes the folder's
// modification and change times, so a listing read from folders stays right while every stamp it
// was read with still matches. The change time cannot be set back by hand, so tools that restore
// modification times (an archive unpacked, a folder synced) still show. Entries are read following
// links, as the scan reads them.
struct PresetFolderStamp
{
    std::string path;
    bool present = false;
    std::uint64_t device = 0, inode = 0;
    std::uint32_t mode = 0;
    timespec modified {}, changed {};

    // The entry at path as it is now.
    static PresetFolderStamp of (const std::string& path);
    static PresetFolderStamp of (const std::string& path, const struct stat& info);

    bool matches (const PresetFolderStamp& other) const noexcept;

    // True when a change made after the clock read `time` could leave this stamp as it is: file
    // times advance in clock ticks (whole seconds on some file systems), so a change within the tick
    // of an earlier one can keep its time.
    bool mayHideChangesAfter (const timespec& time) const noexcept;
};

// The clock that file times are taken from, at its own resolution.
timespec fileClockNow() noexcept;
