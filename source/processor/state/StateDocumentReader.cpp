/*
 * Scans a saved state's document text once, in the constructor, and records views of the root
 * element's name and value attributes for later lookup. parse drives the scan. skipMarkup passes
 * blanks, comments and instructions, and skipDocumentType passes a document type. readElementStart
 * reads one tag and its attributes, handing the root's to keepAttribute, and skipContent walks the
 * children by counting depth. All of these share the cursor pos over text, and each leaves pos
 * just after what it consumed; the found flags tell findName and findValue which views hold data.
 */
#include "processor/state/StateDocumentReader.h"

#include "processor/state/StateCharacters.h"

namespace
{
constexpr std::string_view settingsTag = "MYPLUGINSETTINGS";
constexpr std::string_view namePrefix = "pname";
constexpr std::string_view valuePrefix = "pg_floats";

using StateCharacters::isBlank;
using StateCharacters::lowerAscii;

constexpr std::string_view documentTypeStart = "<!DOCTYPE";
constexpr std::string_view closingTagStart = "</";
constexpr std::string_view emptyElementEnd = "/>";

/** Characters of tag and attribute names: the framework's ASCII set, and any non-ASCII byte. */
bool isNameChar (char c) noexcept
{
    const auto u = (unsigned char) c;
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
           || u == '_' || u == '-' || u == ':' || u == '.' || u >= 0x80;
}

// Folds both sides, so either argument may hold capitals.
bool equalsIgnoringCase (std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;

    for (size_t k = 0; k < a.size(); ++k)
        if (lowerAscii (a[k]) != lowerAscii (b[k]))
            return false;

    return true;
}

/** The index that a single decimal digit stands for, or -1. */
int digitIndex (char c) noexcept { return (c >= '0' && c <= '9') ? c - '0' : -1; }
} // namespace

constexpr StateDocumentReader::Section StateDocumentReader::comment { "<!--", "-->" };
constexpr StateDocumentReader::Section StateDocumentReader::instruction { "<?", "?>" };
constexpr StateDocumentReader::Section StateDocumentReader::cdata { "<![CDATA[", "]]>" };

StateDocumentReader::StateDocumentReader (std::string_view textToRead) noexcept
    : text (textToRead)
{
    // The whole scan happens here; the lookups afterwards only read its results.
    accepted = parse();
}

const std::string_view* StateDocumentReader::findName (int program) const noexcept
{
    // Out-of-range indices give null just as a missing attribute does.
    if (program < 0 || program >= numPrograms || ! nameFound[program])
        return nullptr;

    return &names[program];
}

const std::string_view* StateDocumentReader::findValue (int program, int value) const noexcept
{
    if (program < 0 || program >= numPrograms || value < 0 || value >= numValues
        || ! valueFound[program][value])
        return nullptr;

    return &values[program][value];
}

bool StateDocumentReader::parse() noexcept
{
    // An empty text or a prelude comment that never closes is refused.
    if (text.empty() || ! skipMarkup())
        return false;

    // A document type is optional, but once it starts it must close and be followed by well-formed
    // markup.
    if (lookingAt (documentTypeStart) && ! (skipDocumentType() && skipMarkup()))
        return false;

    // After the prelude the root tag must start; stray text is refused.
    if (atEnd() || text[pos] != '<')
        return false;

    ++pos;
    bool opened = false;

    // opened tells whether the root ended with '>' and so has content that must be closed.
    if (! readElementStart (true, opened))
        return false;

    // Whatever follows the root element is not looked at.
    return ! opened || skipContent();
}

// Loops because blanks and sections may alternate, as a declaration followed by a comment does.
// Answers false only for a section that never closes; reaching the end is left to the caller.
bool StateDocumentReader::skipMarkup() noexcept
{
    for (;;)
    {
        while (! atEnd() && isBlank (text[pos]))
            ++pos;

        const auto skip = skipSection ({ comment, instruction });

        if (skip != SectionSkip::skipped)
            return skip == SectionSkip::none;
    }
}

StateDocumentReader::SectionSkip StateDocumentReader::skipSection (std::initializer_list<Section> kinds) noexcept
{
    for (const auto& kind : kinds)
    {
        if (lookingAt (kind.start))
        {
            pos += kind.start.size();
            // Leaves pos after the start marker when unterminated; every caller then gives up.
            return skipPast (kind.end) ? SectionSkip::skipped : SectionSkip::unterminated;
        }
    }

    return SectionSkip::none;
}

bool StateDocumentReader::skipPast (std::string_view terminator) noexcept
{
    // On failure pos is unchanged.
    const auto found = text.find (terminator, pos);

    if (found == std::string_view::npos)
        return false;

    pos = found + terminator.size();
    return true;
}

bool StateDocumentReader::skipDocumentType() noexcept
{
    // The declaration runs to the '>' that balances its '<'; its entities are not used.
    pos += documentTypeStart.size();

    // For example, <!DOCTYPE a [<!ENTITY b 'c'>]> rises to depth 2 at the inner '<' and falls back
    // to 0 at the final '>', leaving pos just past it.
    for (size_t depth = 1; depth > 0; ++pos)
    {
        if (atEnd())
            return false;

        if (text[pos] == '<')
            ++depth;
        else if (text[pos] == '>')
            --depth;
    }

    return true;
}

bool StateDocumentReader::readElementStart (bool isRoot, bool& opened) noexcept
{
    // The tag name may follow the '<' after a gap.
    if (! skipMarkup())
        return false;

    const size_t tagStart = pos;

    while (! atEnd() && isNameChar (text[pos]))
        ++pos;

    if (pos == tagStart)
        return false;

    // Only the root's name is checked; child names can be anything.
    if (isRoot && ! equalsIgnoringCase (text.substr (tagStart, pos - tagStart), settingsTag))
        return false;

    for (;;)
    {
        // Running out of text inside a tag means the document was cut short.
        if (! skipMarkup() || atEnd())
            return false;

        if (lookingAt (emptyElementEnd))
        {
            pos += emptyElementEnd.size();
            opened = false;
            return true;
        }

        if (text[pos] == '>')
        {
            ++pos;
            opened = true;
            return true;
        }

        // Something other than a name here, such as a stray '=', is refused.
        if (! isNameChar (text[pos]))
            return false;

        const size_t nameStart = pos;

        while (! atEnd() && isNameChar (text[pos]))
            ++pos;

        const auto name = text.substr (nameStart, pos - nameStart);

        // Blanks, and even comments, are allowed on either side of '='.
        if (! skipMarkup() || atEnd() || text[pos] != '=')
            return false;

        ++pos;

        if (! skipMarkup() || atEnd() || (text[pos] != '"' && text[pos] != '\''))
            return false;

        const char quote = text[pos++];
        // The value runs to the next quote of the same kind, so the other kind may appear inside
        // it.
        const auto closing = text.find (quote, pos);

        if (closing == std::string_view::npos)
            return false;

        // Child attributes are read only to check their form.
        if (isRoot)
            keepAttribute (name, text.substr (pos, closing - pos));

        pos = closing + 1;
    }
}

bool StateDocumentReader::skipContent() noexcept
{
    // Children are not kept: counting the open elements is enough to find the root's end.
    for (size_t depth = 1;;)
    {
        // Text between tags is passed over by jumping to the next '<'.
        const auto next = text.find ('<', pos);

        if (next == std::string_view::npos)
            return false;

        pos = next;

        // CDATA is recognised here, inside the root, but not in the prelude.
        const auto skip = skipSection ({ comment, cdata, instruction });

        if (skip == SectionSkip::unterminated)
            return false;

        if (skip == SectionSkip::skipped)
            continue;

        if (lookingAt (closingTagStart))
        {
            // As in the framework's parser, a closing tag closes the innermost open element
            // whatever name it gives.
            if (! skipPast (">"))
                return false;

            if (--depth == 0)
                return true;
        }
        else
        {
            ++pos;
            bool opened = false;

            // For example, <a><b/></a> inside the root raises depth to 2 at <a>, leaves it at
            // <b/>, and </a> brings it back to 1.
            if (! readElementStart (false, opened))
                return false;

            if (opened)
                ++depth;
        }
    }
}

void StateDocumentReader::keepAttribute (std::string_view name, std::string_view value) noexcept
{
    // pname + one digit, or pg_floats + two digits; the first of each name wins.
    if (name.size() == namePrefix.size() + 1 && equalsIgnoringCase (name.substr (0, namePrefix.size()), namePrefix))
    {
        // A non-digit last character, as in "pnameX", gives -1 and is ignored.
        const int i = digitIndex (name.back());

        if (i >= 0 && ! nameFound[i])
        {
            names[i] = value;
            nameFound[i] = true;
        }
    }
    else if (name.size() == valuePrefix.size() + 2
             && equalsIgnoringCase (name.substr (0, valuePrefix.size()), valuePrefix))
    {
        // For example, pg_floats37 gives program 3, value 7.
        const int i = digitIndex (name[valuePrefix.size()]);
        const int j = digitIndex (name[valuePrefix.size() + 1]);

        // A repeated attribute is ignored, so the first one in the text is the one read.
        if (i >= 0 && j >= 0 && ! valueFound[i][j])
        {
            values[i][j] = value;
            valueFound[i][j] = true;
        }
    }
}
