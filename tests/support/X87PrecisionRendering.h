#pragma once

#include "HostedVstPlugin.h"
#include "processor/state/ParameterLayout.h"

#include <string>
#include <vector>

/**
    What the DLL renders with its host thread's x87 precision at 24, 53 and 64 bits
    (tests/win32/X87PrecisionRender.cpp) and the Linux build renders as usual
    (tests/windows/WineDllTests.cpp): settings that reach every power and logarithm of the signal
    path, at rates where MinGW's x87 pow gave other detector coefficients even at 53 and 64 bits.
*/
namespace x87rendering
{
struct Case
{
    double sampleRate;
    int blockSize;
    float attack, sustain;
};

constexpr Case cases[] = {
    { 44100.0, 512, 0.5f, 0.5f },  { 12550.0, 256, 0.8f, 0.35f }, { 55100.0, 64, 0.2f, 0.9f },
    { 8251.0, 7, 1.0f, 0.0f },     { 192000.0, 1024, 0.0f, 1.0f }, { 48000.0, 333, 0.65f, 0.75f },
};

/** The input's length: one second at the highest rate of the cases. */
constexpr int inputLength = 192000;

/** One second of input (each channel inputLength samples, of which each case takes one second at
    its rate) through the plug-in at path in every case, the outputs one after another (left, then
    right, block by block). The input comes from the Linux side, so that both C runtimes' own
    functions stay out of it. Empty if the plug-in does not load. */
inline std::vector<float> renderAll (const std::string& path, const std::vector<float> (&input)[2])
{
    std::vector<float> output;

    for (const auto& c : cases)
    {
        HostedVstPlugin plugin (path, HostedVstPlugin::HostSettings { vst2::vstVersion2400, c.sampleRate, c.blockSize });

        if (! plugin.isLoaded())
            return {};

        plugin.setParameter (ParameterLayout::attackParam, c.attack);
        plugin.setParameter (ParameterLayout::sustainParam, c.sustain);
        plugin.start();

        const int length = (int) c.sampleRate;
        juce::AudioBuffer<float> in (2, c.blockSize), out (2, c.blockSize);

        for (int start = 0; start + c.blockSize <= length; start += c.blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                in.copyFrom (ch, 0, input[ch].data() + start, c.blockSize);

            plugin.process (in, out, 0, c.blockSize);

            for (int ch = 0; ch < 2; ++ch)
                output.insert (output.end(), out.getReadPointer (ch), out.getReadPointer (ch) + c.blockSize);
        }

        plugin.stop();
    }

    return output;
}
} // namespace x87rendering
