#pragma once

// The editor's skin: background, dial strips, glow strip and button pictures.
// PNG files of resources/, compiled in by resources/CMakeLists.txt. Every load passes the
// resource's stored length, for example
//     juce::ImageCache::getFromMemory (HolmdarvenRC::name, HolmdarvenRC::nameSize)
// Written by tools/skin/make_skin.py together with the images: do not edit by hand.

namespace HolmdarvenRC
{
extern const char* const back; // background, 600 x 670, RGB
constexpr int backSize = 624160;
extern const char* const maindial; // small dial strip, 81 frames of 150 x 150
constexpr int maindialSize = 962105;
extern const char* const sensativity; // dry/wet dial strip, 81 frames of 180 x 180
constexpr int sensativitySize = 2455561;
extern const char* const glowmeter; // glow strip, 32 frames of 163 x 291
constexpr int glowmeterSize = 602856;
extern const char* const main_off; // on/off button, off, 97 x 97
constexpr int main_offSize = 9041;
extern const char* const main_on; // on/off button, on, 97 x 97
constexpr int main_onSize = 14381;
extern const char* const a_norm; // button A, 67 x 67
constexpr int a_normSize = 3295;
extern const char* const a_pressed; // button A pressed, 67 x 67
constexpr int a_pressedSize = 3054;
extern const char* const b_norm; // button B, 67 x 67
constexpr int b_normSize = 3264;
extern const char* const b_pressed; // button B pressed, 67 x 67
constexpr int b_pressedSize = 3038;
extern const char* const trans_off; // history switch, off, 85 x 37
constexpr int trans_offSize = 3058;
extern const char* const trans_on; // history switch, on, 85 x 37
constexpr int trans_onSize = 3706;
} // namespace HolmdarvenRC
