#include "processor/PluginIdentity.h"

namespace
{
constexpr ChannelConfiguration monoAndStereo[] = { { 1, 1 }, { 2, 2 } };

constexpr PluginIdentity holmdarven {
    "HOLMDARVEN", "Malverdo", 0x10000,
    ('W' << 24) | ('v' << 16) | ('9' << 8) | 'c',
    1, monoAndStereo, 2, 2, 2
};
} // namespace

const PluginIdentity& pluginIdentity() { return holmdarven; }
