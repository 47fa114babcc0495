// The Audio Unit as the built plug-ins carry it: the entry is exported by HOLMDARVEN64.so only,
// and a host that loads that shared object reaches the whole wrapper through it. The bundle's
// property list registers the same component that the wrapper describes.
#include "AudioUnitTestHost.h"

#include "processor/PluginIdentity.h"

#include <juce_core/juce_core.h>

#include <dlfcn.h>

namespace
{
/** Loads a plug-in binary and leaves it mapped, as hosts do. */
void* loadPlugin (const char* path)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here. RTLD_LOCAL keeps
    // each binary's symbols out of the global scope, so dlsym on a handle finds that binary's own.
    // RTLD_NODELETE keeps the object mapped after any dlclose.
    return dlopen (path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

juce::String fourChars (OSType code)
{
    // Unpacks the code most significant byte first, so fourCharCode ("aufx") comes back as "aufx".
    // The trailing 0 ends the string.
    const char chars[] = { (char) (code >> 24), (char) (code >> 16), (char) (code >> 8), (char) code, 0 };
    return juce::String (chars);
}
} // namespace

TEST (AudioUnitBinary, OnlyTheMacOSBuildExportsTheEntryAndItOpensTheWholeUnit)
{
    void* mac = loadPlugin (HOLMDARVEN64_SO);
    // Both builds are loaded, so the nullptr result below shows that HOLMDARVEN_SO lacks the
    // entry, rather than merely failing to load.
    void* windows = loadPlugin (HOLMDARVEN_SO);
    ASSERT_NE (mac, nullptr) << dlerror();
    ASSERT_NE (windows, nullptr) << dlerror();

    EXPECT_EQ (dlsym (windows, "HOLMDARVEN64AUEntry"), nullptr);
    auto entry = reinterpret_cast<ComponentEntryFunction> (dlsym (mac, "HOLMDARVEN64AUEntry"));
    ASSERT_NE (entry, nullptr);
    // A different address proves the unit below is opened through the loaded plug-in binary.
    EXPECT_NE ((void*) entry, (void*) &HOLMDARVEN64AUEntry) << "the plug-in's own copy, not this test's";

    AudioUnit unit = nullptr;
    ASSERT_EQ (OpenAComponent (entry, AudioUnitComponent::description, &unit), noErr);
    EXPECT_EQ (GetComponentVersion (unit), 0x10000);

    AudioUnitParameterInfo info {};
    std::uint32_t size = sizeof (info);
    ASSERT_EQ (AudioUnitGetProperty (unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 4, &info, &size),
               noErr);
    EXPECT_STREQ (info.name, "DryWetMix");

    AudioUnitCocoaViewInfo view;
    size = sizeof (view);
    ASSERT_EQ (AudioUnitGetProperty (unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &view, &size), noErr);
    EXPECT_EQ (view.mCocoaAUViewClass, "HOLMDARVEN64AU_V1");
    // The view's bundle location resolves to the plug-in's shared object.
    EXPECT_EQ (juce::URL (juce::String (view.mCocoaAUViewBundleLocation)).getLocalFile(),
               juce::File (HOLMDARVEN64_SO)) << "the plug-in binary, not the host";

    EXPECT_EQ (AudioUnitInitialize (unit), noErr);
    EXPECT_EQ (AudioUnitUninitialize (unit), noErr);
    EXPECT_EQ (CloseComponent (unit), noErr);
}

TEST (AudioUnitBundle, PropertyListRegistersTheComponentTheWrapperDescribes)
{
    const auto plist = juce::parseXML (juce::File (HOLMDARVEN64_INFO_PLIST));
    ASSERT_NE (plist, nullptr);

    // Key and value elements alternate inside a property-list dictionary.
    const auto entriesOf = [] (const juce::XmlElement* dict)
    {
        std::map<juce::String, const juce::XmlElement*> entries;
        // Each key element is paired with the next sibling element as its value; a repeated key
        // keeps its last value, and a missing dict gives an empty map.
        for (auto* key = dict != nullptr ? dict->getChildByName ("key") : nullptr; key != nullptr;
             key = key->getNextElementWithTagName ("key"))
            entries[key->getAllSubText()] = key->getNextElement();
        return entries;
    };

    auto top = entriesOf (plist->getChildByName ("dict"));
    // operator[] inserts a null entry for a missing key, so this check catches an absent
    // AudioComponents.
    ASSERT_NE (top["AudioComponents"], nullptr);
    auto* components = top["AudioComponents"];
    ASSERT_EQ (components->getNumChildElements(), 1);
    auto component = entriesOf (components->getChildElement (0));

    const auto& identity = pluginIdentity();
    // A missing key yields an empty string, so an absent entry fails its comparison instead of
    // being dereferenced.
    const auto text = [&component] (const char* key) { return component[key] != nullptr ? component[key]->getAllSubText() : juce::String(); };

    EXPECT_EQ (text ("type"), fourChars (AudioUnitComponent::type));
    EXPECT_EQ (text ("subtype"), fourChars (AudioUnitComponent::subtype));
    EXPECT_EQ (text ("manufacturer"), fourChars (AudioUnitComponent::manufacturer));
    EXPECT_EQ (text ("name"), AudioUnitComponent::name);
    // The registered name is the maker and product name joined by ": ".
    EXPECT_EQ (text ("name"), juce::String (identity.maker) + ": " + identity.name);
    EXPECT_EQ (text ("version").getIntValue(), identity.version);
    EXPECT_EQ (text ("entryPoint"), "HOLMDARVEN64AUEntry");
    EXPECT_EQ (AudioUnitComponent::type, fourCharCode ("aufx")) << "an effect";
    // The subtype doubles as the VST unique ID, compared as a signed 32-bit value.
    EXPECT_EQ ((std::int32_t) AudioUnitComponent::subtype, identity.vstUniqueId);

    EXPECT_EQ (top["CFBundleExecutable"]->getAllSubText(), identity.name);
    EXPECT_EQ (top["NSPrincipalClass"]->getAllSubText(), "HOLMDARVEN64AU_V1");
    EXPECT_EQ (top["CFBundleShortVersionString"]->getAllSubText(), "1.0.0");
}
