// holmdarven-dll-probe <plugin.dll>: what Windows itself reads from a DLL, printed as
// "key: value" lines for the tests run under Wine. The version resource through
// GetFileVersionInfo and VerQueryValue, and each VST 2.4 entry looked up by name and by
// ordinal through GetProcAddress.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Looked up under StringFileInfo; each is printed with its value or as "(missing)".
const char* const stringNames[] = { "CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion" };

struct Entry
{
    const char* name;
    WORD ordinal;
};

// Each entry point is checked by name, and its ordinal must resolve to the same address.
const Entry entries[] = { { "VSTPluginMain", 1 }, { "main", 2 } };

std::wstring widen (const std::string& text)
{
    // Copies each char into a wchar_t one for one, with no code-page conversion.
    return std::wstring (text.begin(), text.end());
}

std::string narrow (const wchar_t* text, UINT length)
{
    std::string result;

    // Stops after length units or at the first null, whichever comes first. Anything outside ASCII
    // prints as '?', so the output stays ASCII.
    for (UINT i = 0; i < length && text[i] != 0; ++i)
        result += text[i] < 0x80 ? (char) text[i] : '?';

    return result;
}

void printVersionResource (const std::wstring& path)
{
    DWORD ignored = 0;
    // A size of 0 means no version resource could be read; the empty vector is then never used.
    const DWORD size = GetFileVersionInfoSizeW (path.c_str(), &ignored);
    std::vector<unsigned char> block (size);

    if (size == 0 || ! GetFileVersionInfoW (path.c_str(), 0, size, block.data()))
    {
        std::printf ("version resource: none\n");
        return;
    }

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;

    // The root path yields VS_FIXEDFILEINFO. HIWORD and LOWORD split each 32-bit half, so a
    // dwFileVersionMS of 0x00010002 prints as 1.2.
    if (VerQueryValueW (block.data(), L"\\", reinterpret_cast<void**> (&fixed), &length) && fixed != nullptr)
        std::printf ("signature: 0x%lX\nfile version: %u.%u.%u.%u\nproduct version: %u.%u.%u.%u\n"
                     "flags: 0x%lX (mask 0x%lX)\nos: 0x%lX\ntype: 0x%lX (subtype 0x%lX)\ndate: 0x%lX 0x%lX\n",
                     (unsigned long) fixed->dwSignature,
                     HIWORD (fixed->dwFileVersionMS), LOWORD (fixed->dwFileVersionMS),
                     HIWORD (fixed->dwFileVersionLS), LOWORD (fixed->dwFileVersionLS),
                     HIWORD (fixed->dwProductVersionMS), LOWORD (fixed->dwProductVersionMS),
                     HIWORD (fixed->dwProductVersionLS), LOWORD (fixed->dwProductVersionLS),
                     (unsigned long) fixed->dwFileFlags, (unsigned long) fixed->dwFileFlagsMask,
                     (unsigned long) fixed->dwFileOS, (unsigned long) fixed->dwFileType,
                     (unsigned long) fixed->dwFileSubtype, (unsigned long) fixed->dwFileDateMS,
                     (unsigned long) fixed->dwFileDateLS);

    WORD* translation = nullptr;

    // length is in bytes here; at least one language and code-page pair is needed, and only the
    // first is printed.
    if (VerQueryValueW (block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**> (&translation), &length)
        && length >= 2 * sizeof (WORD))
        std::printf ("translation: 0x%04X %u\n", translation[0], translation[1]);

    for (const auto* name : stringNames)
    {
        wchar_t* text = nullptr;
        // Keys are read under one fixed block name, not the one Translation reports.
        const auto key = L"\\StringFileInfo\\040904E4\\" + widen (name);

        if (VerQueryValueW (block.data(), key.c_str(), reinterpret_cast<void**> (&text), &length) && text != nullptr)
            std::printf ("%s: %s\n", name, narrow (text, length).c_str());
        else
            std::printf ("%s: (missing)\n", name);
    }
}

void printEntries (HMODULE library)
{
    for (const auto& entry : entries)
    {
        const auto byName = GetProcAddress (library, entry.name);
        // MAKEINTRESOURCEA turns the ordinal into the pointer form that GetProcAddress treats as
        // an ordinal lookup.
        const auto byOrdinal = GetProcAddress (library, MAKEINTRESOURCEA (entry.ordinal));
        // "is it" only when both lookups succeed and give the same address.
        std::printf ("entry %s: %s, ordinal %u %s\n", entry.name, byName != nullptr ? "exported" : "missing",
                     entry.ordinal, byOrdinal != nullptr && byOrdinal == byName ? "is it" : "is not it");
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 when loading fails, 0 otherwise.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: holmdarven-dll-probe <plugin.dll>\n");
        return 2;
    }

    const auto path = widen (argv[1]);
    printVersionResource (path);

    // Loaded without running its initialisation: only the export table is read.
    HMODULE library = LoadLibraryExW (path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);

    if (library == nullptr)
    {
        // GetLastError's code tells why the load failed.
        std::printf ("load: failed (%lu)\n", (unsigned long) GetLastError());
        return 1;
    }

    printEntries (library);
    FreeLibrary (library);
    return 0;
}
