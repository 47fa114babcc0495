#pragma once

// The editor's skin: background, dial strips, glow strip and button pictures.
// PNG files of resources/, compiled in by resources/CMakeLists.txt. Every load passes the
// resource's stored length, for example
//     juce::ImageCache::getFromMemory (HolmdarvenRC::name, HolmdarvenRC::nameSize)
// Written by tools/skin/make_skin.py together with the images: do not edit by hand.

namespace HolmdarvenRC
{
/** Background, 600 x 670, RGB. */
extern const char* const back;
constexpr int backSize = 624922;

/** Small dial strip, 81 frames of 150 x 150. */
extern const char* const maindial;
constexpr int maindialSize = 1169705;

/** Dry/wet dial strip, 81 frames of 180 x 180. */
extern const char* const sensativity;
constexpr int sensativitySize = 2455561;

/** Glow strip, 32 frames of 163 x 291. */
extern const char* const glowmeter;
constexpr int glowmeterSize = 602856;

/** On/off button, off, 97 x 97. */
extern const char* const main_off;
constexpr int main_offSize = 9041;

/** On/off button, on, 97 x 97. */
extern const char* const main_on;
constexpr int main_onSize = 14381;

/** Button A, 67 x 67. */
extern const char* const a_norm;
constexpr int a_normSize = 3295;

/** Button A pressed, 67 x 67. */
extern const char* const a_pressed;
constexpr int a_pressedSize = 3054;

/** Button B, 67 x 67. */
extern const char* const b_norm;
constexpr int b_normSize = 3264;

/** Button B pressed, 67 x 67. */
extern const char* const b_pressed;
constexpr int b_pressedSize = 3038;

/** History switch, off, 85 x 37. */
extern const char* const trans_off;
constexpr int trans_offSize = 3058;

/** History switch, on, 85 x 37. */
extern const char* const trans_on;
constexpr int trans_onSize = 3706;
} // namespace HolmdarvenRC
