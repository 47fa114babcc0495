#pragma once

#include <cstdint>

/** One accepted channel layout: the number of input and output channels. */
struct ChannelConfiguration
{
    int numInputs;
    int numOutputs;
};

/** What one build of the plug-in tells its hosts about itself. Each plug-in binary links
    exactly one table (see source/processor/identity/), so the shared code asks for it
    through pluginIdentity(). */
struct PluginIdentity
{
    const char* name;                         // plug-in and product name
    const char* maker;                        // vendor name
    int version;                              // 1.0.0 as 0x10000
    int32_t vstUniqueId;                      // four characters, first in the top byte
    int vstCategory;                          // 1: effect
    const ChannelConfiguration* channelConfigurations;
    int numChannelConfigurations;
    int maxNumInputs;
    int maxNumOutputs;
};

/** The identity of the build this binary belongs to. */
const PluginIdentity& pluginIdentity();
