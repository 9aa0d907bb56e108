#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The fixed addresses behind the info panel's MANUAL and WEBSITE buttons.
namespace murok::links
{
inline constexpr const char* manualsPage = "https://www.varnok.com/manuals";
inline constexpr const char* productPage = "https://www.varnok.com/murok";

// Opens an address in the default web browser.
using Launcher = std::function<void (const juce::String& address)>;
Launcher defaultBrowserLauncher();
} // namespace murok::links
