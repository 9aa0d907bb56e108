/*
 * Opens addresses in the default browser through juce::URL.
 */
#include "editor/panels/WebLinks.h"

namespace murok::links
{
Launcher defaultBrowserLauncher()
{
    return [] (const juce::String& address) { juce::URL (address).launchInDefaultBrowser(); };
}
} // namespace murok::links
