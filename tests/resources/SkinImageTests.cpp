#include "HolmdarvenRC.h"
#include "ResourceDravo.h"
#include "nxresource.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct SkinImage
{
    const char* name;      // also the file name, without ".png"
    const char* data;
    int storedLength;
    int width, height;
    bool hasAlpha;
    int frameHeight;       // height of one picture of a strip; the height for single pictures
    int frames;
};

const std::vector<SkinImage>& skinImages()
{
    static const std::vector<SkinImage> images {
        { "back", HolmdarvenRC::back, HolmdarvenRC::backSize, 600, 670, false, 670, 1 },
        { "maindial", HolmdarvenRC::maindial, HolmdarvenRC::maindialSize, 150, 12150, true, 150, 81 },
        { "sensativity", HolmdarvenRC::sensativity, HolmdarvenRC::sensativitySize, 180, 14580, true, 180, 81 },
        { "glowmeter", HolmdarvenRC::glowmeter, HolmdarvenRC::glowmeterSize, 163, 9312, true, 291, 32 },
        { "main_off", HolmdarvenRC::main_off, HolmdarvenRC::main_offSize, 97, 97, true, 97, 1 },
        { "main_on", HolmdarvenRC::main_on, HolmdarvenRC::main_onSize, 97, 97, true, 97, 1 },
        { "a_norm", HolmdarvenRC::a_norm, HolmdarvenRC::a_normSize, 67, 67, true, 67, 1 },
        { "a_pressed", HolmdarvenRC::a_pressed, HolmdarvenRC::a_pressedSize, 67, 67, true, 67, 1 },
        { "b_norm", HolmdarvenRC::b_norm, HolmdarvenRC::b_normSize, 67, 67, true, 67, 1 },
        { "b_pressed", HolmdarvenRC::b_pressed, HolmdarvenRC::b_pressedSize, 67, 67, true, 67, 1 },
        { "trans_off", HolmdarvenRC::trans_off, HolmdarvenRC::trans_offSize, 85, 37, true, 37, 1 },
        { "trans_on", HolmdarvenRC::trans_on, HolmdarvenRC::trans_onSize, 85, 37, true, 37, 1 },
        { "fader_horizontal", nxresource::fader_horizontal, nxresource::fader_horizontalSize, 24, 15, true, 15, 1 },
        { "fader_vertical", nxresource::fader_vertical, nxresource::fader_verticalSize, 15, 24, true, 24, 1 },
        { "rotary_knob_sm", ResourceDravo::rotary_knob_sm, ResourceDravo::rotary_knob_smSize, 30, 1160, true, 29, 40 },
    };
    return images;
}

std::vector<unsigned char> committedFile (const std::string& name)
{
    std::ifstream in (std::string (HOLMDARVEN_RESOURCE_DIR) + "/" + name + ".png", std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

std::uint32_t bigEndian32 (const unsigned char* p)
{
    return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | p[3];
}

// The end chunk of a PNG stream: length 0, type IEND and its CRC.
constexpr unsigned char endChunk[12] = { 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82 };
constexpr int endChunkLength = 12;

class SkinImageTest : public ::testing::Test
{
protected:
    // ImageCache needs the message manager; everything here runs without a display.
    juce::ScopedJuceInitialiser_GUI gui;

    void TearDown() override { juce::ImageCache::releaseUnusedImages(); }
};

// The size constants are what the loads pass: each must be the length of the bytes that
// are actually compiled in, and those bytes the committed file, unchanged.
TEST_F (SkinImageTest, EachSizeConstantIsTheLengthOfTheEmbeddedFile)
{
    for (const auto& image : skinImages())
    {
        SCOPED_TRACE (image.name);
        const auto file = committedFile (image.name);
        ASSERT_EQ (file.size(), static_cast<std::size_t> (image.storedLength));
        EXPECT_EQ (std::memcmp (image.data, file.data(), file.size()), 0);
    }
}

// Read from the PNG header itself: 8 bits, colour type RGB (2) for the background and RGBA
// (6) for every other picture, not interlaced.
TEST_F (SkinImageTest, EachFileIsAnEightBitNonInterlacedPngOfItsColourType)
{
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    for (const auto& image : skinImages())
    {
        SCOPED_TRACE (image.name);
        const auto* bytes = reinterpret_cast<const unsigned char*> (image.data);
        ASSERT_GT (image.storedLength, 33);
        ASSERT_EQ (std::memcmp (bytes, signature, sizeof (signature)), 0);
        ASSERT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0);
        EXPECT_EQ (bigEndian32 (bytes + 16), static_cast<std::uint32_t> (image.width));
        EXPECT_EQ (bigEndian32 (bytes + 20), static_cast<std::uint32_t> (image.height));
        EXPECT_EQ (bytes[24], 8) << "bit depth";
        EXPECT_EQ (bytes[25], image.hasAlpha ? 6 : 2) << "colour type";
        EXPECT_EQ (bytes[28], 0) << "interlace method";
    }
}

TEST_F (SkinImageTest, EachImageDecodesToItsSizeAndChannelLayoutWithWholeFrames)
{
    for (const auto& image : skinImages())
    {
        SCOPED_TRACE (image.name);
        const auto decoded = juce::ImageCache::getFromMemory (image.data, image.storedLength);
        ASSERT_TRUE (decoded.isValid());
        EXPECT_EQ (decoded.getWidth(), image.width);
        EXPECT_EQ (decoded.getHeight(), image.height);
        EXPECT_EQ (decoded.hasAlphaChannel(), image.hasAlpha);
        EXPECT_EQ (decoded.getFormat(), image.hasAlpha ? juce::Image::ARGB : juce::Image::RGB);
        EXPECT_EQ (decoded.getHeight() % image.frameHeight, 0);
        EXPECT_EQ (decoded.getHeight() / image.frameHeight, image.frames);
    }
}

// The four small dials load one strip: the cache must hand out the same pixels each time.
TEST_F (SkinImageTest, TwoLoadsOfOneResourceShareTheirPixels)
{
    const auto first = juce::ImageCache::getFromMemory (HolmdarvenRC::maindial, HolmdarvenRC::maindialSize);
    const auto second = juce::ImageCache::getFromMemory (HolmdarvenRC::maindial, HolmdarvenRC::maindialSize);
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
    EXPECT_GE (first.getReferenceCount(), 3); // the cache and both handles
}

// The small knob strip carries a second end chunk after its PNG stream; loaded with its
// stored length it decodes exactly as the bare stream does.
TEST_F (SkinImageTest, SmallKnobStripDecodesWithItsSecondEndChunk)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (ResourceDravo::rotary_knob_sm);
    const int length = ResourceDravo::rotary_knob_smSize;
    ASSERT_GT (length, 2 * endChunkLength);
    EXPECT_EQ (std::memcmp (bytes + length - endChunkLength, endChunk, endChunkLength), 0);
    EXPECT_EQ (std::memcmp (bytes + length - 2 * endChunkLength, endChunk, endChunkLength), 0);

    const auto stored = juce::ImageCache::getFromMemory (ResourceDravo::rotary_knob_sm, length);
    ASSERT_EQ (stored.getWidth(), 30);
    ASSERT_EQ (stored.getHeight(), 1160);

    juce::PNGImageFormat png;
    juce::MemoryInputStream bareStream (bytes, static_cast<size_t> (length - endChunkLength), false);
    const auto bare = png.decodeImage (bareStream);
    ASSERT_TRUE (bare.isValid());
    const juce::Image::BitmapData a (stored, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (bare, juce::Image::BitmapData::readOnly);
    ASSERT_EQ (a.lineStride, b.lineStride);
    for (int y = 0; y < stored.getHeight(); ++y)
        ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), static_cast<size_t> (a.width * a.pixelStride)), 0) << "row " << y;
}

// Knob strips show motion: no two neighbouring pictures are the same, so a frame index that
// is off by one is visible. (The glow strip holds still frames on purpose.)
TEST_F (SkinImageTest, NeighbouringFramesOfTheKnobStripsDiffer)
{
    for (const auto& image : skinImages())
    {
        if (image.frames == 1 || image.data == HolmdarvenRC::glowmeter)
            continue;
        SCOPED_TRACE (image.name);
        const auto strip = juce::ImageCache::getFromMemory (image.data, image.storedLength);
        const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::readOnly);
        const auto frameBytes = static_cast<size_t> (pixels.lineStride) * static_cast<size_t> (image.frameHeight);
        for (int k = 1; k < image.frames; ++k)
            EXPECT_NE (std::memcmp (pixels.getLinePointer ((k - 1) * image.frameHeight),
                                    pixels.getLinePointer (k * image.frameHeight), frameBytes), 0) << "frame " << k;
    }
}
} // namespace
