/*
 * Turns the program table into the block of bytes the host keeps, and back again. write builds the
 * one-element document text in a std::string, then frames it with the little-endian header and two
 * trailing zeros. read checks that frame and hands the text to StateDocumentReader to find the
 * attributes. It decodes each attribute it finds with StateAttributeText and StateNumberText
 * before storing it. Neither function keeps anything between calls.
 */
#include "processor/state/SavedState.h"

#include "processor/state/StateAttributeText.h"
#include "processor/state/StateDocumentReader.h"
#include "processor/state/StateNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
constexpr std::uint32_t magicNumber = 0x21324356; // "VC2!" as little-endian bytes
constexpr int headerSize = 8;                     // magic number, then the text's length
constexpr int trailerSize = 2;                    // the text's terminating zero, then a spare zero

/** The smallest magnitude that no longer narrows to a finite float: FLT_MAX plus half its ulp. */
constexpr double floatOverflowThreshold = 0x1.ffffffp127;

/** About the size of the default document; names with many references grow it. */
constexpr size_t typicalDocumentSize = 2048;

// Writes the least significant byte first, so the block's layout is the same on every machine.
void writeLittleEndian32 (char* dest, std::uint32_t value) noexcept
{
    for (int k = 0; k < 4; ++k)
        dest[k] = (char) ((value >> (8 * k)) & 0xff);
}

std::uint32_t readLittleEndian32 (const unsigned char* src) noexcept
{
    return (std::uint32_t) src[0] | ((std::uint32_t) src[1] << 8)
           | ((std::uint32_t) src[2] << 16) | ((std::uint32_t) src[3] << 24);
}

// i is written as a single character, so it must be 0 to 9; ten programs give pname0 to pname9.
void appendAttributeStart (std::string& doc, const char* prefix, int i)
{
    doc += ' ';
    doc += prefix;
    doc += (char) ('0' + i);
}
} // namespace

void SavedState::write (const myPrograms& programs, juce::MemoryBlock& dest)
{
    std::string doc;
    doc.reserve (typicalDocumentSize);
    doc += "<MYPLUGINSETTINGS";

    for (int i = 0; i < myPrograms::numPrograms; ++i)
    {
        appendAttributeStart (doc, "pname", i);
        doc += "=\"";
        // Escaping keeps a quote, ampersand or non-ASCII character in a name from breaking the
        // attribute.
        StateAttributeText::appendEscaped (doc, programs.getProgramName (i));
        doc += '"';

        for (int j = 0; j < myPrograms::numValues; ++j)
        {
            appendAttributeStart (doc, "pg_floats", i);
            // With the program digit this gives two-digit names: program 3, value 7 is
            // pg_floats37.
            doc += (char) ('0' + j);
            doc += "=\"";
            StateNumberText::append (doc, programs.values[i][j].load (std::memory_order_relaxed));
            doc += '"';
        }
    }

    doc += "/>";

    const auto n = doc.size();
    // Header and trailer add 10 bytes: a 2000-byte text makes a 2010-byte block.
    dest.setSize (n + headerSize + trailerSize, false);

    auto* bytes = static_cast<char*> (dest.getData());
    writeLittleEndian32 (bytes, magicNumber);
    writeLittleEndian32 (bytes + 4, (std::uint32_t) n);
    std::memcpy (bytes + headerSize, doc.data(), n);
    bytes[headerSize + n] = 0;
    bytes[headerSize + n + 1] = 0;
}

bool SavedState::read (const void* data, int sizeInBytes, myPrograms& programs)
{
    // A block needs the 8-byte header and at least one byte of text; exactly 8 bytes is refused.
    if (data == nullptr || sizeInBytes <= headerSize)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (readLittleEndian32 (bytes) != magicNumber)
        return false;

    // Read as signed, so a header length of 2^31 or more comes out negative and is refused below.
    const auto length = (std::int32_t) readLittleEndian32 (bytes + 4);

    if (length <= 0)
        return false;

    // Only the bytes present are read, and the text ends at its first zero byte.
    const auto* text = reinterpret_cast<const char*> (bytes + headerSize);
    // The header's length is trusted only up to the bytes actually passed: a length of 5000 in a
    // 108-byte block reads 100 bytes.
    const auto available = (size_t) std::min (length, sizeInBytes - headerSize);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, available));
    // The reader keeps views into data, which stays alive for the whole of this function.
    const StateDocumentReader document ({ text, zero != nullptr ? (size_t) (zero - text) : available });

    if (! document.isSettingsDocument())
        return false;

    for (int i = 0; i < myPrograms::numPrograms; ++i)
    {
        // A name or value the document lacks leaves that table entry as it was.
        if (const auto* name = document.findName (i))
        {
            const auto decoded = StateAttributeText::unescape (*name);
            // unescape always returns valid UTF-8 with no zero byte, so the conversion gets
            // well-formed input and c_str does not cut it short.
            programs.setProgramName (i, juce::String (juce::CharPointer_UTF8 (decoded.c_str())));
        }

        for (int j = 0; j < myPrograms::numValues; ++j)
        {
            if (const auto* valueText = document.findValue (i, j))
            {
                const double value = StateNumberText::read (StateAttributeText::unescape (*valueText));

                // For example, 3.5e38 is out of float range and is refused, while 3.4e38 is
                // narrowed and stored.
                if (std::abs (value) < floatOverflowThreshold) // false for infinity and NaN
                    programs.values[i][j].store ((float) value, std::memory_order_relaxed);
            }
        }
    }

    // True even when the document held none of the expected attributes.
    return true;
}
