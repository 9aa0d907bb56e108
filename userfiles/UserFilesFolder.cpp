/*
 * Picks the folder "Varnok" in the application-data folder and names files in it, giving the empty
 * File when that folder is unknown or sits directly under the file-system root.
 */
#include "userfiles/UserFilesFolder.h"

namespace vrkUserFiles
{
juce::File getUserFilesFolder()
{
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    if (applicationData.getFullPathName().isEmpty())
        return {};

    const auto parent = applicationData.getParentDirectory();

    // A parent that is its own parent is the root: for "/.config" the parent "/" matches.
    if (parent == parent.getParentDirectory() || ! parent.isDirectory())
        return {};

    return applicationData.getChildFile ("Varnok");
}

juce::File getUserFile (const juce::String& name)
{
    const auto folder = getUserFilesFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}
} // namespace vrkUserFiles
