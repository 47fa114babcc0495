// The Windows DLL's version resource and export directory, read byte by byte from what the MinGW
// binutils made of HOLMDARVEN.rc and HOLMDARVEN.def.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// callers then report.
Bytes readFile (const char* path)
{
    std::ifstream in (path, std::ios::binary);
    return Bytes (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

// Little-endian: bytes 0xBD, 0x04 give 0x04BD. `at` throws std::out_of_range past the end, so a
// truncated file fails the test instead of reading beyond the buffer.
std::uint16_t word (const Bytes& b, std::size_t at) { return (std::uint16_t) (b.at (at) | b.at (at + 1) << 8); }
// The low word comes first: BD 04 EF FE gives 0xFEEF04BD, the signature checked below.
std::uint32_t dword (const Bytes& b, std::size_t at) { return (std::uint32_t) word (b, at) | (std::uint32_t) word (b, at + 2) << 16; }
// Rounds up to the next multiple of four: 13 gives 16, and 16 stays 16.
std::size_t align4 (std::size_t n) { return (n + 3) & ~(std::size_t) 3; }

/** A UTF-16 text of plain ASCII characters, up to its terminating zero; `at` moves past the zero. */
std::string utf16Text (const Bytes& b, std::size_t& at, std::size_t maxChars = SIZE_MAX)
{
    std::string text;
    // Each character keeps only its low byte. When maxChars runs out before a zero, `at` stops
    // right after the last character and is not moved past any zero.
    for (std::size_t i = 0; i < maxChars; ++i, at += 2)
    {
        const auto c = word (b, at);
        if (c == 0) { at += 2; break; }
        text += (char) c;
    }
    return text;
}

//==============================================================================
/** One node of a version resource: a key, a binary or text value, and child nodes. */
struct VersionNode
{
    std::string key;
    Bytes value;
    std::string text;
    std::vector<VersionNode> children;
};

VersionNode parseVersionNode (const Bytes& b, std::size_t start)
{
    // A node starts with its whole length (children included), its value's length and a type word.
    // For text the value length counts UTF-16 characters, which is why it is doubled below; for
    // binary it counts bytes.
    const std::size_t length = word (b, start), valueLength = word (b, start + 2);
    const bool isText = word (b, start + 4) == 1;
    std::size_t at = start + 6;

    VersionNode node;
    node.key = utf16Text (b, at);
    // The key is padded to a four-byte boundary. Alignment is counted from the data's offset 0, so
    // the resource data must start at the node passed as 0.
    at = align4 (at);

    if (isText)
    {
        // A separate cursor lets the declared value length move `at`, wherever the text's zero
        // actually falls.
        std::size_t textAt = at;
        node.text = utf16Text (b, textAt, valueLength);
        at += 2 * valueLength;
    }
    else
    {
        node.value.assign (b.begin() + (std::ptrdiff_t) at, b.begin() + (std::ptrdiff_t) (at + valueLength));
        at += valueLength;
    }

    // Children fill the rest of the node up to start + length. Each one advances by its own length
    // word and is realigned, since lengths exclude trailing padding.
    for (at = align4 (at); at < start + length; at = align4 (at))
    {
        node.children.push_back (parseVersionNode (b, at));
        at += word (b, at);
    }

    return node;
}

/** The data of the version resource (type 16) in a compiled .res file, whose entries each
    carry a header with their type, name and language. */
Bytes versionResourceData (const Bytes& res)
{
    constexpr std::uint16_t versionType = 16;

    // Each .res entry is a DataSize and a HeaderSize dword. The type follows; 0xFFFF before it
    // marks a numeric type whose id is the next word. The first entry of type 16 wins, and the
    // result is empty if there is none.
    for (std::size_t at = 0; at + 8 <= res.size();)
    {
        const std::size_t dataSize = dword (res, at), headerSize = dword (res, at + 4);
        const bool numericType = word (res, at + 8) == 0xFFFF;

        if (numericType && word (res, at + 10) == versionType)
            return Bytes (res.begin() + (std::ptrdiff_t) (at + headerSize),
                          res.begin() + (std::ptrdiff_t) (at + headerSize + dataSize));

        // Entries are padded to four bytes, so a 13-byte entry is followed by the next entry at
        // offset 16.
        at = align4 (at + headerSize + dataSize);
    }

    return {};
}

//==============================================================================
struct PortableExecutable
{
    explicit PortableExecutable (Bytes fileBytes) : b (std::move (fileBytes))
    {
        // The PE header's offset is at 0x3C. The COFF header is the 20 bytes after the four-byte
        // signature. Offset 96 of the optional header is the export directory's RVA only in the
        // 32-bit layout, which the test checks through optionalMagic.
        const std::size_t pe = dword (b, 0x3C);
        peSignature = dword (b, pe);
        const std::size_t coff = pe + 4, optional = coff + 20;
        optionalMagic = word (b, optional);
        exportRva = dword (b, optional + 96);

        const std::size_t numSections = word (b, coff + 2);
        // Section headers follow the optional header, whose size is at coff + 16. Each is 40
        // bytes: virtual size at 8, RVA at 12, file offset at 20.
        for (std::size_t i = 0, s = optional + word (b, coff + 16); i < numSections; ++i, s += 40)
            sections.push_back ({ dword (b, s + 12), dword (b, s + 8), dword (b, s + 20) });
    }

    // An RVA of 0x3010 in a section at RVA 0x3000 stored at file offset 0x1200 maps to 0x1210.
    std::size_t offsetOf (std::uint32_t rva) const
    {
        for (const auto& s : sections)
            if (rva >= s.rva && rva < s.rva + s.size)
                return s.fileOffset + (rva - s.rva);
        throw std::out_of_range ("RVA outside every section");
    }

    std::string textAt (std::uint32_t rva) const
    {
        std::string text;
        // The text runs up to a zero byte; `at` throws if the file ends first.
        for (std::size_t at = offsetOf (rva); b.at (at) != 0; ++at)
            text += (char) b[at];
        return text;
    }

    struct Section { std::uint32_t rva, size, fileOffset; };

    Bytes b;
    std::uint32_t peSignature = 0, exportRva = 0;
    std::uint16_t optionalMagic = 0;
    std::vector<Section> sections;
};
} // namespace

TEST (WindowsVersionResource, FixedPartStringTableAndTranslation)
{
    const Bytes data = versionResourceData (readFile (HOLMDARVEN_RES_FILE));
    ASSERT_FALSE (data.empty()) << "no version resource in " << HOLMDARVEN_RES_FILE;

    const VersionNode root = parseVersionNode (data, 0);
    EXPECT_EQ (root.key, "VS_VERSION_INFO");

    // The fixed part: thirteen 32-bit fields after the signature check.
    ASSERT_EQ (root.value.size(), 52u);
    struct Field { const char* name; std::size_t offset; std::uint32_t expected; };
    // Offset 4, the structure version, is left unchecked.
    const Field fields[] = {
        { "signature", 0, 0xFEEF04BD },
        { "file version, high", 8, 0x00010000 },    // 1.0
        { "file version, low", 12, 0 },             // .0.0
        { "product version, high", 16, 0 },
        { "product version, low", 20, 0 },
        { "flags mask", 24, 0 },
        { "flags", 28, 0 },
        { "operating system", 32, 0 },
        { "file type", 36, 0 },
        { "file subtype", 40, 0 },
        { "date, high", 44, 0 },
        { "date, low", 48, 0 },
    };
    for (const auto& f : fields)
        EXPECT_EQ (dword (root.value, f.offset), f.expected) << f.name;

    // String information comes first, then the translation.
    ASSERT_EQ (root.children.size(), 2u);
    const auto& stringInfo = root.children[0];
    EXPECT_EQ (stringInfo.key, "StringFileInfo");
    ASSERT_EQ (stringInfo.children.size(), 1u);
    EXPECT_EQ (stringInfo.children[0].key, "040904E4");

    const std::vector<std::pair<std::string, std::string>> expectedStrings = {
        { "CompanyName", "Malverdo" },
        { "FileDescription", "HOLMDARVEN" },
        { "FileVersion", "1.0.0" },
        { "ProductName", "HOLMDARVEN" },
        { "ProductVersion", "1.0.0" },
    };
    std::vector<std::pair<std::string, std::string>> strings;
    for (const auto& s : stringInfo.children[0].children)
        strings.emplace_back (s.key, s.text);
    EXPECT_EQ (strings, expectedStrings) << "the five strings, in this order";

    const auto& varInfo = root.children[1];
    EXPECT_EQ (varInfo.key, "VarFileInfo");
    ASSERT_EQ (varInfo.children.size(), 1u);
    EXPECT_EQ (varInfo.children[0].key, "Translation");
    ASSERT_EQ (varInfo.children[0].value.size(), 4u);
    EXPECT_EQ (word (varInfo.children[0].value, 0), 0x0409);
    EXPECT_EQ (word (varInfo.children[0].value, 2), 65001);
}

TEST (WindowsModuleDefinition, ExportsTheTwoEntriesByOrdinalUnderTheLibraryName)
{
    const PortableExecutable dll (readFile (HOLMDARVEN_DLL_FILE));
    ASSERT_EQ (dll.peSignature, 0x00004550u) << "PE\\0\\0";
    ASSERT_EQ (dll.optionalMagic, 0x10B) << "a 32-bit image";
    ASSERT_NE (dll.exportRva, 0u);

    const auto& b = dll.b;
    // Export directory: name RVA at 12, ordinal base at 16, function count at 20, name count at
    // 24, name-pointer table at 32, name-ordinal table at 36.
    const std::size_t dir = dll.offsetOf (dll.exportRva);
    EXPECT_EQ (dll.textAt (dword (b, dir + 12)), "HOLMDARVEN.dll");

    const std::uint32_t ordinalBase = dword (b, dir + 16);
    EXPECT_EQ (dword (b, dir + 20), 2u) << "two exported functions";

    std::map<std::string, std::uint32_t> ordinals;
    const std::size_t names = dll.offsetOf (dword (b, dir + 32)), nameOrdinals = dll.offsetOf (dword (b, dir + 36));
    // The name-ordinal table holds indices from the base: with base 1, index 1 is ordinal 2.
    for (std::uint32_t i = 0; i < dword (b, dir + 24); ++i)
        ordinals[dll.textAt (dword (b, names + 4 * i))] = ordinalBase + word (b, nameOrdinals + 2 * i);

    const std::map<std::string, std::uint32_t> expected = { { "VSTPluginMain", 1 }, { "main", 2 } };
    EXPECT_EQ (ordinals, expected);
}
