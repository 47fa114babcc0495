#pragma once

// Default thumbs of the image slider's two linear orientations.
// PNG files of resources/, compiled in by resources/CMakeLists.txt. Every load passes the
// resource's stored length, for example
//     juce::ImageCache::getFromMemory (nxresource::name, nxresource::nameSize)
// Written by tools/skin/make_skin.py together with the images: do not edit by hand.

namespace nxresource
{
/** Horizontal fader cap, 24 x 15. */
extern const char* const fader_horizontal;
constexpr int fader_horizontalSize = 405;

/** Vertical fader cap, 15 x 24. */
extern const char* const fader_vertical;
constexpr int fader_verticalSize = 415;
} // namespace nxresource
