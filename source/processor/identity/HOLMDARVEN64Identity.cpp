/*
 * Defines the plug-in's fixed identity as a compile-time constant and hands it out through
 * pluginIdentity.
 */
#include "processor/PluginIdentity.h"

#include <iterator>

namespace
{
// This is the sole channel configuration; its count is taken from the array by std::size.
constexpr ChannelConfiguration stereoOnly[] = { { 2, 2 } };

constexpr PluginIdentity holmdarven64 {
    "HOLMDARVEN64",                                // name
    "Malverdo",                                    // maker
    0x10000,                                       // version 1.0.0
    ('Q' << 24) | ('8' << 16) | ('1' << 8) | 'k',  // vstUniqueId "Q81k"
    1,                                             // vstCategory: an effect
    stereoOnly,                                    // channelConfigurations
    (int) std::size (stereoOnly),                  // numChannelConfigurations
    2,                                             // maxNumInputs
    2,                                             // maxNumOutputs
};
} // namespace

// The constant has static storage, so the returned reference stays valid for the program's
// lifetime.
const PluginIdentity& pluginIdentity() { return holmdarven64; }
