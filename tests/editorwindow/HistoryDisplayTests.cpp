#include "GuiTestSupport.h"

#include "editor/waveDisplay.h"
#include "processor/QuenbrookAudioProcessor.h"

#include <array>

namespace
{
constexpr int width = 188;
constexpr int height = 60;

using History = std::array<float, waveDisplay::historyLength>;

juce::Image drawn (const History& history)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    waveDisplay::drawHistory (g, history.data(), waveDisplay::historyLength);
    return image;
}

using HistoryDisplay = GuiTest;
} // namespace

TEST_F (HistoryDisplay, StripeOpacityFollowsTheValueAndFadesOnTheRight)
{
    struct Case
    {
        int index;
        float value;
        int alpha; // round(opacity × 255) of the stripe's centre column
        const char* why;
    };
    const Case cases[] = {
        { 10, 0.14f, 0, "the threshold itself draws nothing" },
        { 10, 0.1401f, 54, "0.1401 × 0.8 + 0.1 = 0.212" },
        { 40, 1.125f, 255, "full opacity from 1.125 on" },
        { 125, 2.56f, 255, "no fade up to index 125" },
        { 126, 2.56f, 253, "the fade starts with 0.006 at 126" },
        { 186, 2.56f, 162, "1 - 61 × 0.006 = 0.634" },
        { 160, 0.1401f, 1, "0.212 - 35 × 0.006 = 0.002" },
        { 161, 0.1401f, 0, "faded out completely" },
        { 187, 2.56f, 0, "the newest entry is not drawn" },
        { 50, std::numeric_limits<float>::quiet_NaN(), 0, "not a number draws nothing" },
    };

    for (const auto& c : cases)
    {
        History history {};
        history[(size_t) c.index] = c.value;
        const auto image = drawn (history);

        EXPECT_EQ (image.getPixelAt (c.index, height / 2).getAlpha(), c.alpha) << c.why;

        if (c.alpha == 0)
        {
            EXPECT_EQ (countDrawnPixels (image), 0) << c.why;
            continue;
        }

        // Full height, six columns from index - 3 to index + 2, clipped at the right edge.
        for (int y : { 0, height - 1 })
            EXPECT_EQ (image.getPixelAt (c.index, y).getAlpha(), c.alpha) << c.why;
        const int columns = juce::jmin (c.index + 2, width - 1) - (c.index - 3) + 1;
        EXPECT_EQ (countDrawnPixels (image), columns * height) << c.why;

        if (c.alpha == 255)
        {
            EXPECT_EQ (image.getPixelAt (c.index, 1).getARGB(), 0xff205d85u) << c.why;
        }
    }
}

TEST_F (HistoryDisplay, OverlappingStripesAddUpOldestFirstAtTheLeft)
{
    History history {};
    history[0] = 0.5f; // reaches past the left edge and is clipped there
    history[1] = 0.5f;
    const auto image = drawn (history);

    const int alone = image.getPixelAt (3, 10).getAlpha(); // only the stripe of index 1
    const int both = image.getPixelAt (0, 10).getAlpha();  // both stripes
    EXPECT_EQ (alone, 128);                                // 0.5 × 0.8 + 0.1
    EXPECT_GT (both, alone);
    EXPECT_EQ (image.getPixelAt (4, 10).getAlpha(), 0);
}

TEST_F (HistoryDisplay, PaintsTheProcessorsHistoryOnATimer)
{
    QuenbrookAudioProcessor processor;
    waveDisplay display (&processor);
    display.setBounds (0, 0, width, height);

    EXPECT_TRUE (display.isTimerRunning());
    EXPECT_EQ (display.getTimerInterval(), 16);

    // A new processor's history is all zeros: nothing is drawn, not even a background.
    EXPECT_EQ (countDrawnPixels (renderComponent (display)), 0);

    // Hidden, its timer keeps running, so it shows the current history as soon as it is shown.
    display.setVisible (false);
    EXPECT_TRUE (display.isTimerRunning());

    // Loud bursts every 4096 samples leave transients in the history; the next paint shows them.
    constexpr int blockSize = 512;
    processor.setRateAndBufferSizeDetails (44100.0, blockSize); // as a host wrapper does
    processor.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < 200; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, (b % 8 < 2) ? 0.9f * (i % 2 == 0 ? 1.0f : -1.0f) : 0.01f);
        processor.processBlock (block, midi);
    }

    History history {};
    processor.copyTransientHistory (history.data());
    const auto expected = drawn (history);
    ASSERT_GT (countDrawnPixels (expected), 0);

    display.setVisible (true);
    const auto shown = renderComponent (display);
    for (int x = 0; x < width; ++x)
        EXPECT_EQ (shown.getPixelAt (x, 30).getARGB(), expected.getPixelAt (x, 30).getARGB()) << "column " << x;
}
