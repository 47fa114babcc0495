/*
 * Holds a dlopen handle from construction to destruction and looks exported names up in it.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

PluginLibrary::PluginLibrary (const std::string& path)
{
    // RTLD_NOW makes unresolved symbols fail the load here rather than at a later call.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        const char* message = dlerror();
        error = message != nullptr ? message : "cannot load " + path;
    }
}

PluginLibrary::~PluginLibrary()
{
    if (handle != nullptr)
        dlclose (handle);
}

void* PluginLibrary::findSymbol (const std::string& name) const
{
    return handle != nullptr ? dlsym (handle, name.c_str()) : nullptr;
}
