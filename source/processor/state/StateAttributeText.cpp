/*
 * Escapes program names into plain-ASCII attribute text and decodes attribute text back into valid
 * UTF-8. Both directions read bytes with nextCodePoint, which turns each malformed sequence into
 * U+FFFD one byte at a time. appendEscaped writes each code point either as itself or as a
 * reference. unescape resolves the named references and readCharacterReference's numeric ones,
 * then re-encodes every code point with appendUtf8.
 */
#include "processor/state/StateAttributeText.h"

#include <cstdint>

namespace
{
constexpr char32_t replacementCharacter = 0xfffd;
constexpr char32_t lastCodePoint = 0x10ffff;
constexpr char32_t firstSurrogate = 0xd800;
constexpr char32_t lastSurrogate = 0xdfff;
constexpr char32_t firstPrintable = 0x20;
constexpr char32_t lastPrintable = 0x7e;

// Zero is refused along with surrogates and values past U+10FFFF, so decoded text never holds a
// zero byte that a c_str reader would stop at.
bool isValidCodePoint (std::uint64_t c) noexcept
{
    return c != 0 && c <= lastCodePoint && (c < firstSurrogate || c > lastSurrogate);
}

/**
    Reads one code point of well-formed UTF-8 from p and advances past it. A byte that does not
    start a well-formed sequence (overlong forms and surrogates included) gives U+FFFD and is
    skipped alone.
*/
char32_t nextCodePoint (const unsigned char*& p, const unsigned char* end) noexcept
{
    const unsigned char lead = *p++;

    if (lead < 0x80)
        return lead;

    int extra = 0;
    char32_t c = 0, smallest = 0;

    if ((lead & 0xe0) == 0xc0)      { extra = 1; c = lead & 0x1fu; smallest = 0x80; }
    else if ((lead & 0xf0) == 0xe0) { extra = 2; c = lead & 0x0fu; smallest = 0x800; }
    else if ((lead & 0xf8) == 0xf0) { extra = 3; c = lead & 0x07u; smallest = 0x10000; }
    else                            return replacementCharacter;

    // A sequence cut off by the end of the text is refused before any byte past end is read.
    if (end - p < extra)
        return replacementCharacter;

    for (int k = 0; k < extra; ++k)
    {
        // On failure p has moved past the lead byte only, so the next call starts again at this
        // byte.
        if ((p[k] & 0xc0) != 0x80)
            return replacementCharacter;

        c = (c << 6) | (p[k] & 0x3fu);
    }

    // For example, C0 80 builds 0, which is below 0x80, so this overlong form becomes U+FFFD; ED
    // A0 80 builds the surrogate U+D800 and gets the same result.
    if (c < smallest || ! isValidCodePoint (c))
        return replacementCharacter;

    // p passes the continuation bytes only here, after every check has succeeded.
    p += extra;
    return c;
}

// Expects a valid code point or U+FFFD; the ranges pick one to four bytes. For example, U+00E9
// gives 0xC0|3 = C3, then 0x80|0x29 = A9.
void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

// prefix must already be lower case; only the capitals in text are folded.
bool startsWithIgnoringCase (std::string_view text, std::string_view prefix) noexcept
{
    if (text.size() < prefix.size())
        return false;

    for (size_t k = 0; k < prefix.size(); ++k)
    {
        char c = text[k];

        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');

        if (c != prefix[k])
            return false;
    }

    return true;
}

int digitValue (char c, int base) noexcept
{
    int v = -1;

    if (c >= '0' && c <= '9')      v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;

    // For example, 'a' in base 10 gives 10, which is not below 10, so the result is -1 and a hex
    // letter ends a decimal reference.
    return v < base ? v : -1;
}

/**
    Reads a character reference "&#...;" or "&#x...;" whose '#' is at text[0]. Answers the
    number of characters it covers after the ampersand, or 0 if text holds none.
*/
size_t readCharacterReference (std::string_view text, char32_t& result) noexcept
{
    size_t p = 1;
    int base = 10;

    if (p < text.size() && (text[p] == 'x' || text[p] == 'X'))
    {
        base = 16;
        ++p;
    }

    const size_t firstDigit = p;
    std::uint64_t value = 0;

    for (; p < text.size() && digitValue (text[p], base) >= 0; ++p)
        if (value <= lastCodePoint) // past this the value is refused anyway; stop growing it
            value = value * (std::uint64_t) base + (std::uint64_t) digitValue (text[p], base);

    // The digits must end with ';' inside the text: "#65;" covers 4 characters and gives 'A',
    // while "#65", "#;" and "#x;" give 0.
    if (p == firstDigit || p >= text.size() || text[p] != ';')
        return 0;

    // The clamp above keeps value from wrapping, so huge references reliably land here as U+FFFD.
    result = isValidCodePoint (value) ? (char32_t) value : replacementCharacter;
    return p + 1;
}
} // namespace

void StateAttributeText::appendEscaped (std::string& out, const juce::String& text)
{
    const auto* p = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    const auto* end = p + text.getNumBytesAsUTF8();

    while (p < end)
    {
        const char32_t c = nextCodePoint (p, end);

        switch (c)
        {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;

            default:
                // '^', '`', controls and all non-ASCII characters become references, so a newline
                // is written as &#10; and 'é' as &#233;.
                if (c >= firstPrintable && c <= lastPrintable && c != '^' && c != '`')
                {
                    out += (char) c;
                }
                else
                {
                    // Malformed input bytes arrive here as U+FFFD and are written as &#65533;.
                    out += "&#";
                    out += std::to_string ((std::uint32_t) c);
                    out += ';';
                }
        }
    }
}

std::string StateAttributeText::unescape (std::string_view raw)
{
    struct NamedReference { std::string_view name; char character; };
    static constexpr NamedReference namedReferences[] = {
        { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' }
    };

    std::string out;
    out.reserve (raw.size());

    const auto* begin = reinterpret_cast<const unsigned char*> (raw.data());
    const auto* end = begin + raw.size();
    const auto* p = begin;

    while (p < end)
    {
        if (*p == '&')
        {
            // rest starts just after the ampersand, the point every reference length is counted
            // from.
            const auto rest = raw.substr ((size_t) (p - begin) + 1);
            size_t covered = 0;

            for (const auto& ref : namedReferences)
            {
                // Named references are tried first and ignore case, so "&AMP;" also gives '&'.
                if (startsWithIgnoringCase (rest, ref.name))
                {
                    out += ref.character;
                    covered = ref.name.size();
                    break;
                }
            }

            if (covered == 0 && ! rest.empty() && rest[0] == '#')
            {
                char32_t c = 0;
                covered = readCharacterReference (rest, c);

                if (covered > 0)
                    appendUtf8 (out, c);
            }

            // An ampersand that starts no reference is kept, so "a & b" comes back unchanged.
            if (covered == 0)
                out += '&';

            // Steps past the ampersand and whatever the reference covered, which is nothing for a
            // lone ampersand.
            p += 1 + covered;
            continue;
        }

        // Every other byte goes through nextCodePoint, so invalid UTF-8 comes out as U+FFFD.
        appendUtf8 (out, nextCodePoint (p, end));
    }

    return out;
}
