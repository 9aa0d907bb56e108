// The built module in a host, with something else than a file at the shipped-presets manifest's
// name: a FIFO blocked every instance in its constructor (so a host's plug-in scan never ended), a
// link to /dev/zero was read without end. Loading must end, and the manifest read as none is then
// written afresh. A hang fails through the ctest time limit of "*UserFile*" tests.

#include "support/HostedPlugin.h"
#include "support/UserFileKinds.h"

#include "userfiles/UserFilesFolder.h"

namespace
{
using namespace murok::test;

TEST (HostedUserFileKinds, APluginLoadsWhateverStandsAtTheManifestsName)
{
    const auto manifest = vrkUserFiles::getUserFile ("muROK/Presets/.Varnok-shipped-presets-v1.txt");

    for (const auto kind : { UserFileKind::fifo, UserFileKind::linkToDevZero, UserFileKind::socket })
    {
        ASSERT_TRUE (makeUserFileKind (manifest, kind, {}, 0));

        auto loaded = murok::host::loadPlugin (murok::host::defaultBundle());
        ASSERT_NE (loaded.instance, nullptr) << nameOf (kind) << ": " << loaded.error;
        loaded.instance.reset();

        const auto written = entryAt (manifest);
        EXPECT_EQ (written.rfind ("file:Factory/808 Texture.vrk\n", 0), 0u) << nameOf (kind) << ": " << written;
        ASSERT_TRUE (manifest.deleteFile());
    }
}
} // namespace
