#pragma once

#include "processor/state/ParameterLayout.h"

#include <initializer_list>
#include <string_view>

/**
    Finds the program names and value texts in the document text of a saved state.

    The reader follows the framework's XML parser where that is sound: blanks, comments,
    processing instructions (the declaration among them) and a document type may come before
    the root element; attributes take single or double quotes; children, text, comments, CDATA
    sections and instructions inside the root are checked for form and skipped, and a closing
    tag closes the innermost open element whatever its name; nothing after the root is looked
    at. Unlike that parser it refuses a document whose root element is not complete (one cut
    short after an attribute, or with an attribute whose value has no quotes), and it never
    expands entities declared in a document type, which can expand without bound.

    It works in one pass, without recursion and without copying, so neither deep nesting nor
    a large text can exhaust the stack or the heap. Character references are left in the value
    texts; StateAttributeText decodes them.
*/
class StateDocumentReader final
{
public:
    static constexpr int numPrograms = ParameterLayout::numPrograms;
    static constexpr int numValues = ParameterLayout::numParams;

    /** Reads text; it must outlive the reader, whose results point into it. */
    explicit StateDocumentReader (std::string_view text) noexcept;

    /**
        True when the text is a complete document whose root element is "MYPLUGINSETTINGS"
        in any ASCII letter case.
    */
    bool isSettingsDocument() const noexcept { return accepted; }

    /**
        The raw text of the root's first attribute named "pname" + program (ASCII case
        ignored), or null if there is none.
    */
    const std::string_view* findName (int program) const noexcept;

    /** The same for the attribute "pg_floats" + program + value. */
    const std::string_view* findValue (int program, int value) const noexcept;

private:
    /** A stretch of markup that is skipped whole: a comment, an instruction or a CDATA section. */
    struct Section
    {
        std::string_view start, end;
    };

    /** What skipSection found at the position: none of the sections, one skipped, or one
        that opens but never ends. */
    enum class SectionSkip
    {
        none,
        skipped,
        unterminated
    };

    bool parse() noexcept;
    bool skipMarkup() noexcept;
    SectionSkip skipSection (std::initializer_list<Section> kinds) noexcept;
    bool skipPast (std::string_view terminator) noexcept;
    bool skipDocumentType() noexcept;
    bool readElementStart (bool isRoot, bool& opened) noexcept;
    bool skipContent() noexcept;
    void keepAttribute (std::string_view name, std::string_view value) noexcept;

    static const Section comment, instruction, cdata;

    bool lookingAt (std::string_view s) const noexcept { return text.substr (pos, s.size()) == s; }
    bool atEnd() const noexcept { return pos >= text.size(); }

    std::string_view text;
    size_t pos = 0;
    bool accepted = false;

    std::string_view names[numPrograms];
    std::string_view values[numPrograms][numValues];
    bool nameFound[numPrograms] {};
    bool valueFound[numPrograms][numValues] {};
};
