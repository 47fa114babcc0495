#pragma once

#include "processor/state/myPrograms.h"

#include <juce_core/juce_core.h>

/**
    The saved state: the whole program table as one block of bytes that the host keeps.

    The block is the framework's binary XML layout: the magic number 0x21324356 and the signed
    length n of the document text (both little-endian), the n bytes of text, a terminating zero
    and one more zero byte, n + 10 bytes in all. The text is one "MYPLUGINSETTINGS" element on
    one line, with no declaration, holding for each program i its name as "pname" + i and its
    values as "pg_floats" + i + j.

    Neither operation keeps state, takes a lock or sends notices; the processor does that.
*/
class SavedState final
{
public:
    /** Replaces the content of dest with the block of every program's name and values. */
    static void write (const myPrograms& programs, juce::MemoryBlock& dest);

    /**
        Reads a block into the table and answers whether it held a settings document.

        When it does not (a null or short block, a wrong magic number, a length of 0 or less, a
        text that is not a complete XML document, another root tag), nothing changes. Otherwise
        every program name and value that the document holds replaces the table's, and the
        others stay. A value that is not a finite float (infinity, not-a-number, or out of
        float range) keeps the stored value; any other value is stored unchecked.
    */
    static bool read (const void* data, int sizeInBytes, myPrograms& programs);
};
