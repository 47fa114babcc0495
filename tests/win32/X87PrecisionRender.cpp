// Renders the x87 precision cases (X87PrecisionRendering.h) through the DLL with the host
// thread's x87 unit at the precision given, as a host that leaves it so would (Direct3D 9 sets
// 24 bits), and writes the samples, raw 32-bit floats, for the Linux side to compare with the
// Linux build's. The input, raw floats too (left channel, then right), comes from the Linux side.
// Fails if the precision is not the host's own after the rendering.
//
//   holmdarven-x87-render <plug-in DLL> <input file> <output file> <24 | 53 | 64>

#include "HostFloatingPointState.h"
#include "X87PrecisionRendering.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
/** The x87 control word's precision field: 24, 53 or 64 bits. */
constexpr std::uint16_t precisionField = 0x0300;
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: holmdarven-x87-render <plug-in DLL> <input file> <output file> <24 | 53 | 64>\n");
        return 2;
    }

    std::vector<float> input[2];
    FILE* in = std::fopen (argv[2], "rb");

    for (auto& channel : input)
    {
        channel.resize (x87rendering::inputLength);

        if (in == nullptr || std::fread (channel.data(), sizeof (float), channel.size(), in) != channel.size())
        {
            std::fprintf (stderr, "no input in %s\n", argv[2]);
            return 1;
        }
    }

    std::fclose (in);
    const std::string bits = argv[4];
    const std::uint16_t precision = bits == "24" ? 0x0000 : bits == "53" ? 0x0200 : 0x0300;

    auto host = HostFloatingPointState::current();
    host.controlWord = (std::uint16_t) ((host.controlWord & ~precisionField) | precision);
    host.x87Flags = 0;
    host.apply();
    const auto before = HostFloatingPointState::current();

    const auto samples = x87rendering::renderAll (argv[1], input);

    if ((HostFloatingPointState::current().controlWord & precisionField) != (before.controlWord & precisionField))
    {
        std::fprintf (stderr, "the plug-in left another x87 precision than the host's\n");
        return 1;
    }

    if (samples.empty())
    {
        std::fprintf (stderr, "the plug-in did not load: %s\n", argv[1]);
        return 1;
    }

    FILE* file = std::fopen (argv[3], "wb");

    if (file == nullptr || std::fwrite (samples.data(), sizeof (float), samples.size(), file) != samples.size())
        return 1;

    return std::fclose (file) == 0 ? 0 : 1;
}
