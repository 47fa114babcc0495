// The DLL called from a thread of the host's that it has never seen, as a new audio thread is
// (hosts make one whenever the audio device or its settings change): its first automation
// allocates nothing. Counted on the C runtime's heap, which the DLL and this host share (msvcrt).

#include "DllEditorTestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <thread>

using DllEditor::attackIndex;

namespace
{
/** The blocks of the C runtime's heap in use now. */
int usedHeapBlocks()
{
    _HEAPINFO entry {};
    int used = 0;

    while (_heapwalk (&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            ++used;

    return used;
}
} // namespace

TEST (HostAudioThread, FirstAutomationFromANewThreadAllocatesNothing)
{
    // The library is loaded afresh here: no thread of the host's has called it yet.
    HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    plugin.start();

    for (const float value : { 0.25f, 0.75f })
    {
        int allocated = 0;

        // A new value: the call hands a change notice on to the message thread.
        std::thread audioThread ([&] {
            const int before = usedHeapBlocks();
            plugin.setParameter (attackIndex, value);
            allocated = usedHeapBlocks() - before;
        });
        audioThread.join();

        EXPECT_EQ (allocated, 0) << "a new thread setting " << value;
        EXPECT_EQ (plugin.getParameter (attackIndex), value);
    }
}
