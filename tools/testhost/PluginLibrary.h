#pragma once

#include <string>

/**
    A plug-in's binary loaded into the host: a shared object through dlopen on Linux, a DLL
    through LoadLibrary on Windows (each form in a file of its own, which CMake picks).
*/
class PluginLibrary final
{
public:
    /** Loads the file; on failure isLoaded() is false and getError() says why. */
    explicit PluginLibrary (const std::string& path);
    ~PluginLibrary();

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;

    bool isLoaded() const noexcept { return handle != nullptr; }
    const std::string& getError() const noexcept { return error; }

    /** The address of an exported name, or null. */
    void* findSymbol (const std::string& name) const;

private:
    void* handle = nullptr;
    std::string error;
};
