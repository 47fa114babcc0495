// Feeds arbitrary blocks to the processor's state reader, as a host does with a damaged or
// hostile project file, then writes the state and checks that it reads back unchanged.

#include "processor/QuenbrookAudioProcessor.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
QuenbrookAudioProcessor& processor()
{
    static QuenbrookAudioProcessor instance;
    return instance;
}

juce::MemoryBlock stateOf (QuenbrookAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();

    // Every input starts from the state of a new processor.
    static const juce::MemoryBlock initial = stateOf (p);
    p.setStateInformation (initial.getData(), (int) initial.getSize());

    p.setStateInformation (data, (int) std::min<std::size_t> (size, INT_MAX));

    // Whatever was read, the state written now must read back as itself.
    const auto written = stateOf (p);
    p.setStateInformation (written.getData(), (int) written.getSize());

    if (stateOf (p) != written)
        std::abort();

    return 0;
}
