#include "processor/PluginIdentity.h"

namespace
{
constexpr ChannelConfiguration stereoOnly[] = { { 2, 2 } };

constexpr PluginIdentity holmdarven64 {
    "HOLMDARVEN64", "Malverdo", 0x10000,
    ('Q' << 24) | ('8' << 16) | ('1' << 8) | 'k',
    1, stereoOnly, 1, 2, 2
};
} // namespace

const PluginIdentity& pluginIdentity() { return holmdarven64; }
