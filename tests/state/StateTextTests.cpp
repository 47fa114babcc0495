/*
 * Tests the text forms that saved state uses for numbers and attribute strings. The number tests
 * check that StateNumberText::append writes the same text as printf "%.9g" and that read gives the
 * float back bit for bit. They also check that a decimal-comma host locale changes neither, and
 * that read agrees with JUCE's String::getDoubleValue on ordinary texts while giving sound results
 * for huge exponents and digit runs. The attribute tests check that appendEscaped turns markup
 * characters, control characters, '^', '`' and every non-ASCII code point into references, and
 * that unescape reverses it. They also check that unescape turns damaged input into valid UTF-8.
 */
#include "CommaLocale.h"
#include "processor/state/StateAttributeText.h"
#include "processor/state/StateNumberText.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{
// Starts from an empty string, so the result is exactly what one append call adds.
std::string numberText (float v)
{
    std::string s;
    StateNumberText::append (s, v);
    return s;
}

// Nine significant digits are enough to tell any two floats apart, so this is the reference text
// that the writer must match.
std::string printfText (float v)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%.9g", (double) v);
    return buffer;
}

// Compares representations, so 0 and -0 count as different here, where == would call them equal.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

double frameworkRead (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str()).getDoubleValue();
}

} // namespace

TEST (StateNumberTextTest, WritesNinePlaceDecimals)
{
    struct Case { float value; const char* text; };
    // 0.74f is not exactly 0.74: the nearest float prints as 0.74000001 at nine digits. Likewise
    // 123456789 has no exact float and becomes 123456792.
    const Case cases[] = {
        { 0.5f, "0.5" },  { 1.0f, "1" }, { 0.0f, "0" }, { -0.0f, "-0" }, { 0.25f, "0.25" },
        { 0.74f, "0.74000001" }, { 0.3f, "0.300000012" }, { 0.00001f, "9.99999975e-06" },
        { 0.0001f, "9.99999975e-05" }, { 0.001f, "0.00100000005" }, { -2.0f, "-2" },
        { 1.0e7f, "10000000" }, { 123456789.0f, "123456792" }, { 1.0e9f, "1e+09" },
        { std::numeric_limits<float>::max(), "3.40282347e+38" },
        { std::numeric_limits<float>::denorm_min(), "1.40129846e-45" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (numberText (c.value), c.text) << c.text;
}

TEST (StateNumberTextTest, AgreesWithPrintfAndReadsBackBitForBit)
{
    // A fixed seed makes any failing value reproducible.
    std::mt19937 random (20240611);

    for (int k = 0; k < 200000; ++k)
    {
        // Random bit patterns reach every exponent, denormals included; infinities and NaNs are
        // left out.
        const auto bits = (std::uint32_t) random();
        float v;
        std::memcpy (&v, &bits, sizeof (v));

        if (! std::isfinite (v))
            continue;

        const auto text = numberText (v);
        ASSERT_EQ (text, printfText (v));
        ASSERT_TRUE (sameBits ((float) StateNumberText::read (text), v)) << text;
    }
}

TEST (StateNumberTextTest, HostLocaleChangesNothing)
{
    // The locale holds only for this scope; the test is skipped where none can be made.
    CommaLocale locale;

    if (! locale.isActive())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";

    EXPECT_EQ (numberText (0.74f), "0.74000001");
    EXPECT_EQ (numberText (0.00001f), "9.99999975e-06");
    EXPECT_EQ (StateNumberText::read ("0.25"), 0.25);
    // The comma ends the number even under a comma locale, so "1,5" reads as 1.
    EXPECT_EQ (StateNumberText::read ("1,5"), 1.0);
}

TEST (StateNumberTextTest, ReadsAsTheFrameworkReaderDoes)
{
    // Short texts of number characters, compared with the framework's own reader.
    const char alphabet[] = "0123456789.eE+- a";
    std::mt19937 random (7);

    for (int k = 0; k < 100000; ++k)
    {
        std::string text;
        // Lengths run from 0 to 11, so the empty text is covered. The sizeof - 1 keeps the
        // terminating NUL out of the alphabet.
        const int length = (int) (random() % 12);

        for (int c = 0; c < length; ++c)
            text += alphabet[random() % (sizeof (alphabet) - 1)];

        const double ours = StateNumberText::read (text);
        const double theirs = frameworkRead (text);

        // NaN never equals itself, so NaN results are matched by kind instead.
        if (std::isnan (theirs))
            ASSERT_TRUE (std::isnan (ours)) << '"' << text << '"';
        else
            ASSERT_EQ (ours, theirs) << '"' << text << '"'; // == also takes -0 for 0
    }

    // Leading blanks, trailing junk, hex, doubled signs, underflow, overflow and spellings of
    // infinity and NaN.
    const char* texts[] = { "  0.25abc", "1e-3", ".5", "5.", "+3", "abc", "", "0x10", "--1", "1e",
                            "1.5.3", "1,5", "\t\n 7", "1e-400", "-1e-400", "2.5e+308", "1e309",
                            "123456789012345678901234", "0.1234567890123456789012", "-INF",
                            "Infinity", "nan", "NaN(123)", "-nan", "infx", "inx", "na" };

    for (auto* text : texts)
    {
        const double ours = StateNumberText::read (text);
        const double theirs = frameworkRead (text);
        EXPECT_TRUE (ours == theirs || (std::isnan (ours) && std::isnan (theirs))) << '"' << text << '"';
    }
}

TEST (StateNumberTextTest, ReadsHostileTextsSoundly)
{
    // Exponents and digit runs of any length, where the framework's reader overflows an int.
    const std::string manyDigits (5000, '9');
    const std::string manyZeros = "0." + std::string (5000, '0') + "1";
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct Case { std::string text; double value; };
    // 5000 nines times 10^-5000 is 1 - 10^-5000, which rounds to exactly 1.0 in double.
    const Case cases[] = {
        { "1e99999999999999999999999", inf },  { "-1e99999999999999999999999", -inf },
        { "1e-99999999999999999999999", 0.0 }, { manyDigits, inf },
        { manyDigits + "e-5000", 1.0 }, { manyZeros, 0.0 },
        { "0.5e-0000000000000000000001", 0.05 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StateNumberText::read (c.text), c.value) << c.text.substr (0, 40);

    // A minus sign on zero is kept, so that -0 reads back as it was written.
    for (auto* text : { "-0", "-0.0", "-0e5", "-0.0000", "-1e-400" })
        EXPECT_TRUE (std::signbit (StateNumberText::read (text))) << text;

    // With no digits after it, the sign is dropped and the result is +0.
    EXPECT_FALSE (std::signbit (StateNumberText::read ("-")));
    EXPECT_FALSE (std::signbit (StateNumberText::read ("-x")));
}

TEST (StateAttributeTextTest, EscapesAllButPrintableAscii)
{
    struct Case { const char* utf8; const char* escaped; };
    const Case cases[] = {
        { "user1", "user1" },
        { "a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f" },
        { "^`", "&#94;&#96;" },
        { "line\nfeed\rtab\t\x7f", "line&#10;feed&#13;tab&#9;&#127;" },
        { " !#$%()*+,-./:;=?@[\\]_{|}~", " !#$%()*+,-./:;=?@[\\]_{|}~" },
        { "\xc3\xa9", "&#233;" },                 // one reference per code point, not per byte
        { "\xe2\x82\xac\xf0\x9f\x98\x80", "&#8364;&#128512;" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        std::string out;
        StateAttributeText::appendEscaped (out, juce::String::fromUTF8 (c.utf8));
        EXPECT_EQ (out, c.escaped);
        // Unescaping the escaped text must give the original UTF-8 back.
        EXPECT_EQ (StateAttributeText::unescape (out), c.utf8);
    }
}

TEST (StateAttributeTextTest, UnescapesDamagedTextToValidUtf8)
{
    struct Case { std::string raw; std::string utf8; };
    const Case cases[] = {
        { "&AMP;&Quot;&apos;&lt;&GT;", "&\"'<>" },
        { "&#233;&#xE9;&#Xe9;", "\xc3\xa9\xc3\xa9\xc3\xa9" },
        { "&bogus; & &#; &#x; &#12 &#a;", "&bogus; & &#; &#x; &#12 &#a;" },
        { "&#0;&#55296;&#1114112;&#99999999999999999999;", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "&#1114111;", "\xf4\x8f\xbf\xbf" },
        { "\xff\xc3", "\xef\xbf\xbd\xef\xbf\xbd" },                 // stray and cut-short bytes
        { "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd" },                 // overlong '/'
        { "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" }, // a surrogate
        { "&", "&" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StateAttributeText::unescape (c.raw), c.utf8) << c.raw;
}
