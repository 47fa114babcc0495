/*
 * Checks the processor's saved-state block: a four-byte tag, a four-byte length written least
 * significant byte first, an XML document with pnameN and pg_floatsNJ attributes for ten programs
 * of ten values, and two trailing zero bytes. blockOf writes a block, documentOf and attributeList
 * take it apart, and makeBlock builds blocks by hand with any length field for
 * setStateInformation. The tests pin the default bytes, an exact round trip, inputs that are
 * refused with no change and no notice, and accepted documents that change only the attributes
 * they hold and send one notice.
 */
#include "ProcessorTest.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using Attributes = std::map<std::string, std::string>;


std::string blockOf (QuenbrookAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    // The size is passed explicitly, so embedded zero bytes are kept.
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

/** A block around text; the length field says length, or the text's own length. */
std::string makeBlock (const std::string& text, std::int64_t length = -2)
{
    // -2 means the text's own size. Any other length is cast to 32 bits, so -1 writes all ones and
    // INT_MIN writes only the top bit set.
    const auto n = (std::uint32_t) (length == -2 ? (std::int64_t) text.size() : length);
    std::string block = "VC2!";

    for (int k = 0; k < 4; ++k)
        block += (char) ((n >> (8 * k)) & 0xff);

    // Two zero bytes end every block, as the default block's last two bytes show.
    return block + text + std::string (2, '\0');
}

/** The document text of a block written by the processor. */
std::string documentOf (const std::string& block)
{
    // Drops the 8-byte header and the 2 trailing zeros; the block must be at least 10 bytes long.
    return block.substr (8, block.size() - 10);
}

/** The attributes of a written document, name to escaped value, in the order written. */
std::vector<std::pair<std::string, std::string>> attributeList (const std::string& doc)
{
    std::vector<std::pair<std::string, std::string>> result;
    // Starts at the first space, which follows the root tag's name.
    size_t p = doc.find (' ');

    // Each round reads a name up to =", a value up to the next double quote, and resumes after it.
    // The loop ends once the next character is not a space, such as the / of />. For `
    // pname0="user1"/>`, it yields ("pname0", "user1").
    while (p != std::string::npos && doc[p] == ' ')
    {
        const auto eq = doc.find ("=\"", p);
        const auto close = doc.find ('"', eq + 2);
        result.emplace_back (doc.substr (p + 1, eq - p - 1), doc.substr (eq + 2, close - eq - 2));
        p = close + 1;
    }

    return result;
}

Attributes attributesOf (QuenbrookAudioProcessor& p)
{
    const auto list = attributeList (documentOf (blockOf (p)));
    // A map drops the written order, so this is for comparing contents only.
    return { list.begin(), list.end() };
}

// Compares raw bits, so -0.0f and 0.0f count as different.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

/** Moves a processor away from the defaults, so that a reset would show; leaves it on program 0. */
void setUpDistinctState (QuenbrookAudioProcessor& p)
{
    // Program i is named "prog i" and parameter j gets (10i + j) / 128. Program 3, parameter 7
    // gets 37 / 128 = 0.2890625, which is the value one cut case searches for.
    for (int i = 0; i < 10; ++i)
    {
        p.setCurrentProgram (i);
        p.changeProgramName (i, "prog " + juce::String (i));

        for (int j = 0; j < 10; ++j)
            p.setParameter (j, (float) (i * 10 + j) / 128.0f);
    }

    // Ends on program 0 so the current program is known to the tests.
    p.setCurrentProgram (0);
}

class SavedStateTest : public ProcessorTest
{
protected:
    void read (const std::string& block)
    {
        processor.setStateInformation (block.data(), (int) block.size());
    }
};

std::string defaultDocument()
{
    // Parameters 4 and 5 default to 1, which is written as "1"; the rest are "0.5".
    const char* values[] = { "0.5", "0.5", "0.5", "0.5", "1", "1", "0.5", "0.5", "0.5", "0.5" };
    std::string doc = "<MYPLUGINSETTINGS";

    for (int i = 0; i < 10; ++i)
    {
        doc += " pname" + std::to_string (i) + "=\"user" + std::to_string (i + 1) + "\"";

        for (int j = 0; j < 10; ++j)
            doc += " pg_floats" + std::to_string (i) + std::to_string (j) + "=\"" + values[j] + "\"";
    }

    return doc + "/>";
}
} // namespace

TEST_F (SavedStateTest, NewProcessorWritesTheDefaultBlock)
{
    const auto block = blockOf (processor);

    // The document plus the 8-byte header and 2 trailing zeros.
    ASSERT_EQ (block.size(), 1940u);
    // The same tag that makeBlock writes as text, then the length field, which must equal the
    // document's size.
    const unsigned char header[] = { 0x56, 0x43, 0x32, 0x21, 0x8a, 0x07, 0x00, 0x00 };
    EXPECT_EQ (std::memcmp (block.data(), header, sizeof (header)), 0);
    EXPECT_EQ (documentOf (block), defaultDocument());
    EXPECT_EQ (block.substr (1938), std::string (2, '\0'));

    // Read into another new processor: nothing changes, and one notice is sent.
    read (block);
    // Reading even an unchanged state sends one notice.
    EXPECT_EQ (deliveredNotices(), 1);
    EXPECT_EQ (blockOf (processor), block);
}

TEST_F (SavedStateTest, WriteReplacesTheWholeDestination)
{
    // A zeroed 5000-byte destination must come back at exactly the block's size, so none of its
    // old contents remain.
    juce::MemoryBlock dest (5000, true);
    processor.getStateInformation (dest);
    EXPECT_EQ (dest.getSize(), 1940u);
}

TEST_F (SavedStateTest, RoundTripIsExact)
{
    // The fixed seed makes the random values repeat between runs.
    std::mt19937 random (99);
    // Taken from the back, so program 0's first nine parameters get 0.74, -1, 2 and so on down to
    // -0; the rest come from random bits.
    std::vector<float> specials = { -0.0f, 0.0f, std::numeric_limits<float>::max(),
                                    -std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::min(), 2.0f, -1.0f, 0.74f };
    // Names with characters that need escaping or encoding, an empty one, and ones padded with
    // spaces, so the writer's escaping and the reader's unescaping must agree exactly.
    const char* names[] = { "&<>\"'^`", "tab\there\nnew\rline\x7f", "caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x98\x80",
                            "", " lead and trail ", "&amp; &#65; ]]> -->", "x", "user1", "\x01\x1f", "ten" };

    QuenbrookAudioProcessor source;

    for (int i = 0; i < 10; ++i)
    {
        source.setCurrentProgram (i);
        source.changeProgramName (i, juce::String::fromUTF8 (names[i]));

        for (int j = 0; j < 10; ++j)
        {
            float v;

            if (! specials.empty())
            {
                v = specials.back();
                specials.pop_back();
            }
            else
            {
                // Draws bit patterns until a finite one comes up, so NaN and infinities are never
                // set.
                do
                {
                    const auto bits = (std::uint32_t) random();
                    std::memcpy (&v, &bits, sizeof (v));
                } while (! std::isfinite (v));
            }

            source.setParameter (j, v);
        }
    }

    // The written document carries no current-program attribute, so the reader is put on the same
    // program before the read.
    source.setCurrentProgram (7);
    processor.setCurrentProgram (7);
    const auto block = blockOf (source);
    read (block);

    // The rewritten block must equal the one read, byte for byte, so names and values survive
    // printing and parsing unchanged.
    EXPECT_EQ (blockOf (processor), block);

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (processor.getProgramName (i), juce::String::fromUTF8 (names[i]));
        source.setCurrentProgram (i);
        processor.setCurrentProgram (i);

        for (int j = 0; j < 10; ++j)
            EXPECT_TRUE (sameBits (processor.getParameter (j), source.getParameter (j)))
                << "program " << i << ", parameter " << j;
    }
}

// The reader stays on its own program 0 and shows program 0's values; program 3's values appear
// only once it is selected. Parameter 4 of program 0 keeps its default of 1.
TEST_F (SavedStateTest, BlockFromAnotherProgramLoadsTheCurrentOne)
{
    QuenbrookAudioProcessor source;
    source.setParameter (0, 0.125f); // program 0
    source.setCurrentProgram (3);
    source.setParameter (0, 0.875f);
    source.setParameter (4, 0.25f);

    read (blockOf (source));

    EXPECT_EQ (deliveredNotices(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getParameter (0), 0.125f);
    EXPECT_EQ (processor.getParameter (4), 1.0f);

    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getParameter (0), 0.875f);
    EXPECT_EQ (processor.getParameter (4), 0.25f);
}

TEST_F (SavedStateTest, RejectedBlocksChangeNothing)
{
    // Distinct values make any reset to defaults visible.
    setUpDistinctState (processor);
    // Called to discard the notices that setup caused.
    deliveredNotices();
    const auto before = blockOf (processor);
    const auto valid = makeBlock (documentOf (before));
    const auto doc = documentOf (before);
    // Keeps the document up to and including the marker while the length field still claims the
    // full size, so the block is shorter than its length says.
    const auto cutAfter = [&] (const std::string& marker) {
        const auto text = doc.substr (0, doc.find (marker) + marker.size());
        return makeBlock (text, (std::int64_t) doc.size());
    };

    struct Case { const char* what; std::string block; };
    // Lengths of 0 and of patterns with the top bit set are refused, while INT_MAX, past the
    // block's end, is accepted in the next test.
    const Case cases[] = {
        { "empty", "" },
        { "size 8", valid.substr (0, 8) },
        { "wrong magic", "VC2?" + valid.substr (4) },
        { "length 0", makeBlock (doc, 0) },
        { "length -1", makeBlock (doc, -1) },
        { "length INT_MIN", makeBlock (doc, INT_MIN) },
        { "not XML", makeBlock ("this is not xml") },
        { "blank", makeBlock ("   \n") },
        { "another root tag", makeBlock ("<OTHERSETTINGS pname0=\"x\"/>") },
        { "a longer root tag", makeBlock ("<MYPLUGINSETTINGS2 pname0=\"x\"/>") },
        { "text before the root", makeBlock ("x<MYPLUGINSETTINGS pname0=\"x\"/>") },
        { "cut inside a value", cutAfter ("pname5=\"us") },
        { "cut after a value", cutAfter ("pg_floats37=\"0.2890625\"") },
        { "cut after an equals sign", cutAfter ("pname9=") },
        { "cut before the end", makeBlock (doc.substr (0, doc.size() - 1)) },
        { "zero byte inside", makeBlock (doc.substr (0, 100) + '\0' + doc.substr (100)) },
        { "unclosed root", makeBlock ("<MYPLUGINSETTINGS pname0=\"x\"><child/>") },
        { "unclosed child", makeBlock ("<MYPLUGINSETTINGS pname0=\"x\"><a></MYPLUGINSETTINGS>") },
        { "no equals sign", makeBlock ("<MYPLUGINSETTINGS pname0 \"x\"/>") },
        { "unquoted value", makeBlock ("<MYPLUGINSETTINGS pname0=x/>") },
        { "mismatched quotes", makeBlock ("<MYPLUGINSETTINGS pname0=\"x'/>") },
        { "stray character", makeBlock ("<MYPLUGINSETTINGS pname0=\"x\" %/>") },
        { "unterminated comment", makeBlock ("<!-- <MYPLUGINSETTINGS pname0=\"x\"/>") },
        { "unterminated CDATA", makeBlock ("<MYPLUGINSETTINGS pname0=\"x\"><![CDATA[</MYPLUGINSETTINGS>") },
        { "unterminated document type", makeBlock ("<!DOCTYPE x [<!ENTITY a 'b'> <MYPLUGINSETTINGS pname0=\"x\"/>") },
        { "tag without a name", makeBlock ("<MYPLUGINSETTINGS pname0=\"x\">< /></MYPLUGINSETTINGS>") },
        { "a million unclosed children", [] {
              // Nests a million levels without closing them; the next test closes the same depth
              // and is accepted, so only the missing close tags make this case fail.
              std::string text = "<MYPLUGINSETTINGS pname0=\"x\">";
              for (int k = 0; k < 1000000; ++k)
                  text += "<a>";
              return makeBlock (text);
          }() },
    };

    for (const auto& c : cases)
    {
        // Every case reads into the same processor, so a partial change left by one refusal would
        // also show in the cases after it.
        processor.setStateInformation (c.block.data(), (int) c.block.size());
        EXPECT_EQ (deliveredNotices(), 0) << c.what;
        EXPECT_EQ (blockOf (processor), before) << c.what;
    }

    // Null data with a nonzero size is refused and changes nothing.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (blockOf (processor), before);
}

TEST_F (SavedStateTest, AcceptedDocumentsChangeWhatTheyHold)
{
    // A million nested a elements, all closed.
    const std::string deep = [] {
        std::string s;
        for (int k = 0; k < 1000000; ++k)
            s += "<a>";
        for (int k = 0; k < 1000000; ++k)
            s += "</a>";
        return s;
    }();

    struct Case { const char* what; std::string block; Attributes changes; };
    // Names match in any letter case and the first match wins. Values parse leniently: abc gives
    // 0, " 0.25xyz" gives 0.25, 1e-50 gives 0. Non-finite or out-of-range floats, and unknown
    // names or indexes such as pname10, change nothing.
    const Case cases[] = {
        { "root tag in other letter case", makeBlock ("<myPluginSettings pname2=\"Drums\"/>"), { { "pname2", "Drums" } } },
        { "only pname2", makeBlock ("<MYPLUGINSETTINGS pname2=\"x\"/>"), { { "pname2", "x" } } },
        { "names in capitals", makeBlock ("<MYPLUGINSETTINGS PNAME2=\"a\" PG_FLOATS25=\"0.25\" Pg_Floats07=\"0.75\"/>"),
          { { "pname2", "a" }, { "pg_floats25", "0.25" }, { "pg_floats07", "0.75" } } },
        { "first match wins", makeBlock ("<MYPLUGINSETTINGS pname1=\"first\" PNAME1=\"second\" pname1=\"third\"/>"),
          { { "pname1", "first" } } },
        { "value texts", makeBlock ("<MYPLUGINSETTINGS pg_floats00=\"abc\" pg_floats01=\" 0.25xyz\" pg_floats02=\"1e-3\""
                                    " pg_floats03=\"2\" pg_floats04=\"-1\" pg_floats05=\"\" pg_floats06=\"-0\""
                                    " pg_floats07=\"&#48;.5\" pg_floats08=\"3.40282347e+38\" pg_floats09=\"1e-50\"/>"),
          { { "pg_floats00", "0" }, { "pg_floats01", "0.25" }, { "pg_floats02", "0.00100000005" },
            { "pg_floats03", "2" }, { "pg_floats04", "-1" }, { "pg_floats05", "0" }, { "pg_floats06", "-0" },
            { "pg_floats07", "0.5" }, { "pg_floats08", "3.40282347e+38" }, { "pg_floats09", "0" } } },
        { "values that are no finite float", makeBlock ("<MYPLUGINSETTINGS pg_floats00=\"inf\" pg_floats01=\"-INF\""
                                                        " pg_floats02=\"NaN\" pg_floats03=\"1e39\" pg_floats04=\"-3.5e38\""
                                                        " pg_floats15=\"1e400\" pg_floats16=\"nan(1)\"/>"),
          {} },
        { "empty pname4", makeBlock ("<MYPLUGINSETTINGS pname4=\"\"/>"), { { "pname4", "" } } },
        { "references and quotes", makeBlock ("<MYPLUGINSETTINGS pname0='say \"hi\"' pname1=\"&AMP;&lt;&#233;&#xE9;&bogus;\"/>"),
          { { "pname0", "say &quot;hi&quot;" }, { "pname1", "&amp;&lt;&#233;&#233;&amp;bogus;" } } },
        { "damaged UTF-8", makeBlock ("<MYPLUGINSETTINGS pname0=\"a\xff\xc3(\"/>"), { { "pname0", "a&#65533;&#65533;(" } } },
        { "declaration, comments, children", makeBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->"
                                                       "<MYPLUGINSETTINGS\n\tpname0 = \"x\" <!-- c -->>text<child a='1'>"
                                                       "<![CDATA[</MYPLUGINSETTINGS>]]><?pi?></child><b/></MYPLUGINSETTINGS>trailing <junk"),
          { { "pname0", "x" } } },
        { "document type with entities", makeBlock ("<!DOCTYPE s [<!ENTITY a \"&a;&a;\">]><MYPLUGINSETTINGS pname0=\"&a;\"/>"),
          { { "pname0", "&amp;a;" } } },
        { "deep nesting", makeBlock ("<MYPLUGINSETTINGS pname3=\"deep\">" + deep + "</MYPLUGINSETTINGS>"),
          { { "pname3", "deep" } } },
        { "length beyond the block", makeBlock ("<MYPLUGINSETTINGS pname0=\"x\"/>", INT_MAX), { { "pname0", "x" } } },
        { "zero byte after the document", makeBlock (std::string ("<MYPLUGINSETTINGS pname0=\"x\"/>") + '\0' + "<junk"),
          { { "pname0", "x" } } },
        { "unknown attributes and indexes", makeBlock ("<MYPLUGINSETTINGS pname=\"a\" pname10=\"b\" pg_floats0=\"1\""
                                                       " pg_floats100=\"1\" pg_floatsx1=\"1\" other=\"1\"/>"), {} },
    };

    for (const auto& c : cases)
    {
        // A new processor for each case, so changes do not carry from one case to the next.
        QuenbrookAudioProcessor fresh;
        // Subscribes the fixture's listener so deliveredNotices counts this processor's notice.
        fresh.addChangeListener (&notices);
        setUpDistinctState (fresh);
        deliveredNotices();
        // The expectation starts from the distinct state and is overridden only where the case
        // changes something, so every other attribute must stay as it was.
        auto expected = attributesOf (fresh);

        for (const auto& [name, value] : c.changes)
            expected[name] = value;

        fresh.setStateInformation (c.block.data(), (int) c.block.size());
        EXPECT_EQ (deliveredNotices(), 1) << c.what;
        EXPECT_EQ (attributesOf (fresh), expected) << c.what;
        fresh.removeChangeListener (&notices);
    }
}
