#include "ComponentEntryPoint.h"
#include "JuceAU.h"
#include "wrappers/shared/FloatingPointGuard.h"

/** The Audio Unit component entry of the macOS bundle: every call goes to the dispatcher. */
extern "C" __attribute__ ((visibility ("default"))) ComponentResult
    HOLMDARVEN64AUEntry (ComponentParameters* params, void* storage)
{
    // Every call from the host runs under the plug-in's floating-point state.
    const FloatingPointGuard floatingPointGuard;
    return ComponentEntryPoint<JuceAU>::Dispatch (params, storage);
}
