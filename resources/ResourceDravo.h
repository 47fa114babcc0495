#pragma once

// Default thumb of the image slider's rotary orientation.
// PNG files of resources/, compiled in by resources/CMakeLists.txt. Every load passes the
// resource's stored length, for example
//     juce::ImageCache::getFromMemory (ResourceDravo::name, ResourceDravo::nameSize)
// Written by tools/skin/make_skin.py together with the images: do not edit by hand.

namespace ResourceDravo
{
/** Small knob strip, 40 pictures of 30 x 29, stored with a second 12-byte end chunk. */
extern const char* const rotary_knob_sm;
constexpr int rotary_knob_smSize = 8155;
} // namespace ResourceDravo
