// The editor's drawing costs: the two animated displays repaint about 62 times a second, so
// each of their paints must stay far below the 16 ms between ticks; opening the editor should
// feel immediate once the skin is decoded.

#include "editor/QuenbrookAudioProcessorEditor.h"
#include "editor/imageAnimator.h"
#include "editor/waveDisplay.h"
#include "processor/QuenbrookAudioProcessor.h"

#include "HolmdarvenRC.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Used both to prepare the processor and as the length of each block that fills the history.
constexpr int blockSize = 512;

/** A processor whose whole history holds transients: alternating loud and quiet blocks. */
void fillHistory (QuenbrookAudioProcessor& processor)
{
    // The rate and block size are set before prepareToPlay, so the processor is prepared for the
    // same 44100 Hz and 512 frames that it then processes.
    processor.setRateAndBufferSizeDetails (44100.0, blockSize);
    processor.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // 400 blocks of 512 is 204800 frames, about 4.6 s at 44100 Hz. When b % 4 == 0 the block
    // alternates +0.9 and -0.9 each sample; the other three blocks hold 0.01, so the pattern is
    // one loud block, then three quiet ones.
    for (int b = 0; b < 400; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (ch, i, b % 4 == 0 ? 0.9f * (i % 2 == 0 ? 1.0f : -1.0f) : 0.01f);

        processor.processBlock (block, midi);
    }
}

void historyDisplayPaint (benchmark::State& state)
{
    QuenbrookAudioProcessor processor;
    fillHistory (processor);
    waveDisplay display (&processor);
    display.setBounds (0, 0, 188, 60);
    // The canvas matches the display's 188 x 60 bounds and starts cleared.
    juce::Image canvas (juce::Image::ARGB, 188, 60, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        display.paint (g);
        // Reading one pixel keeps the paint's result in use, so the paint is not optimised away.
        benchmark::DoNotOptimize (canvas.getPixelAt (90, 30));
    }
}
BENCHMARK (historyDisplayPaint)->Unit (benchmark::kMicrosecond);

void glowAnimationTickAndPaint (benchmark::State& state)
{
    const auto strip = juce::ImageCache::getFromMemory (HolmdarvenRC::glowmeter, HolmdarvenRC::glowmeterSize);
    imageAnimator glow (strip, nullptr, 291, 0.5f);
    glow.setBounds (0, 0, 163, 291);
    juce::Image canvas (juce::Image::ARGB, 163, 291, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        // One timer tick and one paint per iteration: the cost of a single animation frame.
        glow.timerCallback();
        juce::Graphics g (canvas);
        glow.paint (g);
        benchmark::DoNotOptimize (canvas.getPixelAt (80, 150));
    }
}
BENCHMARK (glowAnimationTickAndPaint)->Unit (benchmark::kMicrosecond);

void wholeEditorPaint (benchmark::State& state)
{
    QuenbrookAudioProcessor processor;
    fillHistory (processor);
    QuenbrookAudioProcessorEditor editor (&processor);
    juce::Image canvas (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        // Draws the editor together with all its child components.
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (300, 300));
    }
}
BENCHMARK (wholeEditorPaint)->Unit (benchmark::kMillisecond);

void openAndCloseEditor (benchmark::State& state)
{
    QuenbrookAudioProcessor processor;

    for (auto _ : state)
    {
        // Each iteration builds and destroys an editor, so both steps are timed, on a processor
        // that was never prepared.
        QuenbrookAudioProcessorEditor editor (&processor);
        benchmark::DoNotOptimize (editor.getNumChildComponents());
    }
}
BENCHMARK (openAndCloseEditor)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // Kept alive for the whole run, since the benchmarks create components and images.
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
