// Feeds arbitrary blocks to the processor's state reader, as a host does with a damaged or
// hostile project file, then writes the state and checks that it reads back unchanged.

#include "processor/QuenbrookAudioProcessor.h"
#include "processor/SavedState.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
QuenbrookAudioProcessor& processor()
{
    static QuenbrookAudioProcessor instance;
    return instance;
}

bool sameTable (const myPrograms& a, const myPrograms& b)
{
    for (int i = 0; i < myPrograms::numPrograms; ++i)
        if (a.getProgramName (i) != b.getProgramName (i))
            return false;

    return std::memcmp (a.values, b.values, sizeof (a.values)) == 0;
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
    const int sizeInBytes = (int) std::min<std::size_t> (size, INT_MAX);

    // A block that is refused leaves the table exactly as it was.
    static const myPrograms untouched;
    myPrograms table;

    if (! SavedState::read (data, sizeInBytes, table) && ! sameTable (table, untouched))
        std::abort();

    auto& p = processor();

    // Every input starts from the state of a new processor.
    static const juce::MemoryBlock initial = stateOf (p);
    p.setStateInformation (initial.getData(), (int) initial.getSize());

    p.setStateInformation (data, sizeInBytes);

    // Whatever was read, the state written now must read back as itself.
    const auto written = stateOf (p);
    p.setStateInformation (written.getData(), (int) written.getSize());

    if (stateOf (p) != written)
        std::abort();

    return 0;
}
