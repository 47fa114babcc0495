#include "ComponentEntryPoint.h"
#include "JuceAU.h"

/** The Audio Unit component entry of the macOS bundle: every call goes to the dispatcher. */
extern "C" __attribute__ ((visibility ("default"))) ComponentResult
    HOLMDARVEN64AUEntry (ComponentParameters* params, void* storage)
{
    return ComponentEntryPoint<JuceAU>::Dispatch (params, storage);
}
