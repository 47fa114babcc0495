// The built macOS plug-in opened through both of its wrappers at once: a host that scans or
// loads a project in parallel may open Audio Unit and VST instances of the one binary on
// several threads. The framework must start once and stop only when the last instance of
// either wrapper has gone. Run under ThreadSanitizer in CI.

#include "AudioUnitCalls.h"
#include "AudioUnitComponent.h"
#include "HostedVstPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <thread>

TEST (WrapperThreads, AudioUnitAndVstInstancesOpenAndCloseOnSeveralThreadsAtOnce)
{
    // The instance that stays open keeps the framework up; it must stay usable throughout.
    HostedVstPlugin resident (HOLMDARVEN_PLUGIN_UNDER_TEST);
    ASSERT_TRUE (resident.isLoaded()) << resident.getError();

    void* library = dlopen (HOLMDARVEN_PLUGIN_UNDER_TEST, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE (library, nullptr) << dlerror();
    auto entry = reinterpret_cast<ComponentEntryFunction> (dlsym (library, "HOLMDARVEN64AUEntry"));
    ASSERT_NE (entry, nullptr);

    constexpr int cyclesPerThread = 100;
    std::atomic<int> failures { 0 };

    std::thread audioUnits ([&] {
        for (int i = 0; i < cyclesPerThread; ++i)
        {
            AudioUnit unit = nullptr;

            if (OpenAComponent (entry, AudioUnitComponent::description, &unit) != noErr || unit == nullptr
                || GetComponentVersion (unit) != 0x10000 || CloseComponent (unit) != noErr)
                failures.fetch_add (1);
        }
    });

    std::thread vstInstances ([&] {
        for (int i = 0; i < cyclesPerThread; ++i)
        {
            HostedVstPlugin plugin (HOLMDARVEN_PLUGIN_UNDER_TEST);

            if (! plugin.isLoaded() || plugin.getEffectName() != resident.getEffectName())
                failures.fetch_add (1);
        }
    });

    audioUnits.join();
    vstInstances.join();
    EXPECT_EQ (failures.load(), 0);

    resident.setCurrentProgram (3);
    EXPECT_EQ (resident.getCurrentProgram(), 3);
}
