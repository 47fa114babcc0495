// Feeds arbitrary blocks to the saved-state reader, as a host does with a damaged or hostile
// project file, then writes the table and checks that it reads back unchanged.

#include "processor/state/SavedState.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
bool sameTable (const myPrograms& a, const myPrograms& b)
{
    for (int i = 0; i < myPrograms::numPrograms; ++i)
        if (a.getProgramName (i) != b.getProgramName (i))
            return false;

    return std::memcmp (a.values, b.values, sizeof (a.values)) == 0;
}

juce::MemoryBlock stateOf (const myPrograms& table)
{
    juce::MemoryBlock block;
    SavedState::write (table, block);
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const int sizeInBytes = (int) std::min<std::size_t> (size, INT_MAX);

    // Every input starts from a new table; a block that is refused leaves it exactly as it was.
    static const myPrograms untouched;
    myPrograms table;

    if (! SavedState::read (data, sizeInBytes, table))
    {
        if (! sameTable (table, untouched))
            std::abort();

        return 0;
    }

    // Whatever was read, the state written now must read back as itself, into a new table too.
    const auto written = stateOf (table);
    myPrograms reread;

    if (! SavedState::read (written.getData(), (int) written.getSize(), reread) || stateOf (reread) != written)
        std::abort();

    return 0;
}
