/*
 * Supplies the plug-in's fixed identity as one constant record: name, maker, version, plug-in id,
 * category, the channel layouts it accepts and its input and output limits. pluginIdentity hands
 * that record out by reference.
 */
#include "processor/PluginIdentity.h"

#include <iterator>

namespace
{
constexpr ChannelConfiguration monoAndStereo[] = { { 1, 1 }, { 2, 2 } };

// The channel-layout count comes from the array itself, so adding or removing a layout keeps the
// two fields in step.
constexpr PluginIdentity holmdarven {
    "HOLMDARVEN",                                  // name
    "Malverdo",                                    // maker
    0x10000,                                       // version 1.0.0
    ('W' << 24) | ('v' << 16) | ('9' << 8) | 'c',  // vstUniqueId "Wv9c"
    1,                                             // vstCategory: an effect
    monoAndStereo,                                 // channelConfigurations
    (int) std::size (monoAndStereo),               // numChannelConfigurations
    2,                                             // maxNumInputs
    2,                                             // maxNumOutputs
};
} // namespace

// The record has static storage duration, so the returned reference stays valid for the whole run.
const PluginIdentity& pluginIdentity() { return holmdarven; }
