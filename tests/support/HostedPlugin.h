#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

// A fixture that loads the built muROK VST3 module the way a DAW does.
class HostedPlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        auto loaded = murok::host::loadPlugin (murok::host::defaultBundle());
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
        plugin = std::move (loaded.instance);
        description = loaded.description;
    }

    juce::AudioProcessorParameter& parameter (const juce::String& id)
    {
        auto* p = murok::host::findParameter (*plugin, id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription description;
};
