#pragma once

// What anyone may leave at the name of a per-user file instead of the file: a FIFO, a link to
// /dev/zero, a folder, a Unix socket, a dangling link, a link loop, or a regular file past the
// file's bound. Made without a second process: mkfifo, socket and bind, symlink.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace murok::test
{
enum class UserFileKind
{
    fifo,
    linkToDevZero,
    folder,
    socket,
    danglingLink,
    linkLoop,
    oversize
};

inline const std::vector<UserFileKind>& everyUserFileKind()
{
    static const std::vector<UserFileKind> kinds { UserFileKind::fifo,         UserFileKind::linkToDevZero,
                                                   UserFileKind::folder,       UserFileKind::socket,
                                                   UserFileKind::danglingLink, UserFileKind::linkLoop,
                                                   UserFileKind::oversize };
    return kinds;
}

inline const char* nameOf (UserFileKind kind)
{
    switch (kind)
    {
        case UserFileKind::fifo:
            return "Fifo";
        case UserFileKind::linkToDevZero:
            return "LinkToDevZero";
        case UserFileKind::folder:
            return "Folder";
        case UserFileKind::socket:
            return "Socket";
        case UserFileKind::danglingLink:
            return "DanglingLink";
        case UserFileKind::linkLoop:
            return "LinkLoop";
        case UserFileKind::oversize:
            return "Oversize";
    }

    return "?";
}

// Where a dangling link at file points: a name in a folder that does not exist. A write through
// the link would have to create it.
inline juce::File danglingTargetOf (const juce::File& file)
{
    return file.getSiblingFile ("nowhere").getChildFile (file.getFileName());
}

// Puts kind at file, creating its folder. An oversize file holds content followed by padding to one
// byte past bound.
inline testing::AssertionResult makeUserFileKind (const juce::File& file, UserFileKind kind, const std::string& content,
                                                  size_t bound)
{
    if (! file.getParentDirectory().createDirectory())
        return testing::AssertionFailure() << "no folder for " << file.getFullPathName();

    const std::string path (file.getFullPathName().toRawUTF8());
    bool made = false;

    switch (kind)
    {
        case UserFileKind::fifo:
            made = ::mkfifo (path.c_str(), 0644) == 0;
            break;
        case UserFileKind::linkToDevZero:
            made = ::symlink ("/dev/zero", path.c_str()) == 0;
            break;
        case UserFileKind::folder:
            made = file.getChildFile ("inside").create().wasOk();
            break;
        case UserFileKind::socket:
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;

            if (path.size() >= sizeof (address.sun_path))
                return testing::AssertionFailure() << "socket path too long: " << path;

            std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
            const auto descriptor = ::socket (AF_UNIX, SOCK_STREAM, 0);
            made =
                descriptor >= 0 && ::bind (descriptor, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;

            if (descriptor >= 0)
                ::close (descriptor);
            break;
        }
        case UserFileKind::danglingLink:
            made = ::symlink (danglingTargetOf (file).getFullPathName().toRawUTF8(), path.c_str()) == 0;
            break;
        case UserFileKind::linkLoop:
            made = ::symlink (file.getFileName().toRawUTF8(), path.c_str()) == 0;
            break;
        case UserFileKind::oversize:
        {
            auto bytes = content;
            bytes.resize (std::max (bytes.size(), bound + 1), '\n');
            made = file.replaceWithData (bytes.data(), bytes.size());
            break;
        }
    }

    return made ? testing::AssertionSuccess()
                : testing::AssertionFailure() << "could not make " << nameOf (kind) << " at " << path;
}

// What stands at the name now, links not followed: "fifo", "link:<target>", "folder", "socket",
// "file:<bytes>" or "missing".
inline std::string entryAt (const juce::File& file)
{
    const std::string path (file.getFullPathName().toRawUTF8());
    struct stat info
    {};

    if (::lstat (path.c_str(), &info) != 0)
        return "missing";

    if (S_ISLNK (info.st_mode))
    {
        std::vector<char> target (4096);
        const auto length = ::readlink (path.c_str(), target.data(), target.size());
        return "link:" + std::string (target.data(), length > 0 ? (size_t) length : 0);
    }

    if (S_ISFIFO (info.st_mode))
        return "fifo";

    if (S_ISSOCK (info.st_mode))
        return "socket";

    if (S_ISDIR (info.st_mode))
        return "folder";

    if (S_ISREG (info.st_mode))
        return "file:" + file.loadFileAsString().toStdString();

    return "other";
}
} // namespace murok::test
