/*
 * Captures an entry's identity and times from stat, compares stamps field by field, and judges
 * whether a stamp's times lie too close to a clock reading to rule out a later change that left
 * them unchanged; fileClockNow gives that reading from the coarse real-time clock.
 */
#include "presets/PresetFolderStamp.h"

#include <sys/stat.h>

namespace
{
bool sameTime (const timespec& a, const timespec& b) noexcept { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool notBefore (const timespec& a, const timespec& b) noexcept
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// A time with no fraction likely comes from a file system that keeps whole seconds.
bool mayBeHidden (const timespec& stamp, const timespec& time) noexcept
{
    // A whole-second stamp is compared by seconds alone: a stamp of 10.0 s against a reading of
    // 10.7 s still counts.
    return stamp.tv_nsec == 0 ? stamp.tv_sec >= time.tv_sec : notBefore (stamp, time);
}
} // namespace

PresetFolderStamp PresetFolderStamp::of (const std::string& path)
{
    struct stat info
    {};

    if (stat (path.c_str(), &info) != 0)
    {
        // Only the path is set: present stays false and every other field zero, so two missing
        // stamps for one path match.
        PresetFolderStamp missing;
        missing.path = path;
        return missing;
    }

    return of (path, info);
}

PresetFolderStamp PresetFolderStamp::of (const std::string& path, const struct stat& info)
{
    PresetFolderStamp stamp;
    stamp.path = path;
    stamp.present = true;
    stamp.device = (std::uint64_t) info.st_dev;
    stamp.inode = (std::uint64_t) info.st_ino;
    stamp.mode = (std::uint32_t) info.st_mode;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

bool PresetFolderStamp::matches (const PresetFolderStamp& other) const noexcept
{
    return path == other.path && present == other.present && device == other.device && inode == other.inode
           && mode == other.mode && sameTime (modified, other.modified) && sameTime (changed, other.changed);
}

bool PresetFolderStamp::mayHideChangesAfter (const timespec& time) const noexcept
{
    return present && (mayBeHidden (modified, time) || mayBeHidden (changed, time));
}

timespec fileClockNow() noexcept
{
    // File times are stamped from the coarse wall clock.
    timespec now {};
    clock_gettime (CLOCK_REALTIME_COARSE, &now);
    return now;
}
