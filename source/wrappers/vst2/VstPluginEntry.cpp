// The entry points a VST 2.4 host looks up in the plug-in's shared object. Each plug-in
// exports only the names its linker version script lists (see CMakeLists.txt); every name
// here leads to the same place.

#include "wrappers/vst2/JuceVSTWrapper.h"

#define HOLMDARVEN_ENTRY_POINT extern "C" __attribute__ ((visibility ("default")))

HOLMDARVEN_ENTRY_POINT vst2::AEffect* VSTPluginMain (vst2::HostCallback host);
HOLMDARVEN_ENTRY_POINT vst2::AEffect* VSTPluginMain (vst2::HostCallback host)
{
    return JuceVSTWrapper::createEffect (host);
}

// The name older hosts look for in a macOS bundle.
HOLMDARVEN_ENTRY_POINT vst2::AEffect* main_macho (vst2::HostCallback host);
HOLMDARVEN_ENTRY_POINT vst2::AEffect* main_macho (vst2::HostCallback host)
{
    return JuceVSTWrapper::createEffect (host);
}

// The name older hosts look for in a Windows DLL. A C++ function can't be called main, so
// the symbol name is given to the assembler directly, with the prefix the target gives C
// names (an underscore on 32-bit Windows, none on Linux).
#define HOLMDARVEN_TEXT(x) #x
#define HOLMDARVEN_SYMBOL_PREFIX(x) HOLMDARVEN_TEXT (x)
HOLMDARVEN_ENTRY_POINT vst2::AEffect* legacyMainEntry (vst2::HostCallback host)
    asm (HOLMDARVEN_SYMBOL_PREFIX (__USER_LABEL_PREFIX__) "main");
HOLMDARVEN_ENTRY_POINT vst2::AEffect* legacyMainEntry (vst2::HostCallback host)
{
    return JuceVSTWrapper::createEffect (host);
}
