#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

/**
    The attribute value texts of the saved state.

    Written values are plain ASCII: the four named references for the characters that would
    end or break a double-quoted value, and a decimal character reference for every character
    that is not printable ASCII, one per code point. Read values come back as valid UTF-8
    whatever bytes a damaged document holds.
*/
class StateAttributeText final
{
public:
    /** Appends text escaped for use between double quotes. */
    static void appendEscaped (std::string& out, const juce::String& text);

    /**
        Decodes a value as it stands between its quotes: the references to "amp", "quot",
        "apos", "lt" and "gt" (in any letter case) and decimal or hexadecimal character
        references are replaced by their characters; an ampersand that starts none of them is
        kept as it stands. A reference to no valid character, and any byte that is not part of
        well-formed UTF-8, becomes U+FFFD.
    */
    static std::string unescape (std::string_view raw);
};
