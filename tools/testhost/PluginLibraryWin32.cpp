/*
 * Holds a LoadLibraryW handle from construction to destruction and looks exported names up in it
 * with GetProcAddress.
 */
#include "PluginLibrary.h"

#include <juce_core/juce_core.h>

#include <windows.h>

PluginLibrary::PluginLibrary (const std::string& path)
{
    handle = LoadLibraryW (juce::String (path).toWideCharPointer());

    if (handle == nullptr)
        error = "cannot load " + path + " (Windows error " + std::to_string (GetLastError()) + ")";
}

PluginLibrary::~PluginLibrary()
{
    if (handle != nullptr)
        FreeLibrary (static_cast<HMODULE> (handle));
}

void* PluginLibrary::findSymbol (const std::string& name) const
{
    // GetProcAddress returns a function pointer type, hence the cast to the plain address the
    // header promises.
    return handle != nullptr ? reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name.c_str()))
                             : nullptr;
}
