// holmdarven-host: a command-line VST 2.4 host for trying a plug-in without a workstation.
//
//   holmdarven-host info <plugin.so> [options]
//   holmdarven-host render <plugin.so> <in.wav> <out.wav> [options]
//   holmdarven-host save-state <plugin.so> <state.bin> [options]
//   holmdarven-host generate <out.wav> [--seconds S] [--rate R]
//   holmdarven-host screenshot <plugin.so> <out.png> [--seconds S] [options]
//
// screenshot opens the plug-in's editor in a window of this host's own (on the X display named
// by DISPLAY, for example under xvfb-run), plays the drum loop of generate through the
// plug-in while the editor runs for S seconds, and saves what the window shows as a PNG file.
//
// Several commands separated by --then run one after the other in this process, each on an
// instance of its own, as if each were a run of its own; after each, a line "--- exit N" gives
// its exit status (a Windows host under Wine answers many commands for one start this way):
//
//   holmdarven-host info <plugin> --then render <plugin> <in.wav> <out.wav> --param Attack=1
//
// Options applied before info, rendering or saving, in this order:
//   --state FILE         load a state chunk saved earlier (bank chunk)
//   --program N          make program N current
//   --param NAME=VALUE   set a parameter, by name or by index (repeatable)
//   --channels N         ask for N inputs and N outputs (speaker arrangement)
//   --block N            block size for rendering (default 512)
//   --save-state FILE    after rendering, save the state chunk

#include "HostedVstPlugin.h"
#include "HostWindow.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace
{
constexpr int defaultBlockSize = 512;
constexpr int wavBitsPerSample = 32; // floating point

struct Options
{
    std::vector<std::string> positional;
    std::optional<std::string> stateIn, stateOut;
    std::optional<int> program, channels;
    std::vector<std::pair<std::string, float>> parameters;
    int blockSize = defaultBlockSize;
    double seconds = 2.0;
    double rate = 44100.0;
};

using Arguments = std::vector<std::string>;

constexpr int failureStatus = 1;
constexpr int usageStatus = 2;

/** Ends the command with a message and failureStatus. */
[[noreturn]] void fail (const std::string& message)
{
    throw std::runtime_error (message);
}

/** Ends the command with the usage text and usageStatus. */
struct UsageError
{
};

[[noreturn]] void usage()
{
    throw UsageError();
}

void printUsage()
{
    std::cerr << "usage:\n"
                 "  holmdarven-host info <plugin.so> [options]\n"
                 "  holmdarven-host render <plugin.so> <in.wav> <out.wav> [options]\n"
                 "  holmdarven-host save-state <plugin.so> <state.bin> [options]\n"
                 "  holmdarven-host generate <out.wav> [--seconds S] [--rate R]\n"
                 "  holmdarven-host screenshot <plugin.so> <out.png> [--seconds S] [options]\n"
                 "options: --state FILE, --program N, --param NAME=VALUE, --channels N, --block N, --save-state FILE\n"
                 "several commands: <command> ... --then <command> ...\n";
}

/** The options after the command's name (arguments[0]). */
Options parseOptions (const Arguments& arguments)
{
    Options o;

    for (size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& arg = arguments[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= arguments.size())
                fail ("missing value after " + arg);
            return arguments[++i];
        };

        if (arg == "--state")
            o.stateIn = next();
        else if (arg == "--save-state")
            o.stateOut = next();
        else if (arg == "--program")
            o.program = std::stoi (next());
        else if (arg == "--channels")
            o.channels = std::stoi (next());
        else if (arg == "--block")
            o.blockSize = std::max (1, std::stoi (next()));
        else if (arg == "--seconds")
            o.seconds = std::stod (next());
        else if (arg == "--rate")
            o.rate = std::stod (next());
        else if (arg == "--param")
        {
            const auto text = next();
            const auto eq = text.find ('=');

            if (eq == std::string::npos)
                fail ("--param wants NAME=VALUE, got " + text);

            o.parameters.emplace_back (text.substr (0, eq), std::stof (text.substr (eq + 1)));
        }
        else if (arg.rfind ("--", 0) == 0)
            fail ("unknown option " + arg);
        else
            o.positional.push_back (arg);
    }

    return o;
}

std::vector<char> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        fail ("cannot read " + path);

    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void writeFile (const std::string& path, const std::vector<char>& data)
{
    std::ofstream out (path, std::ios::binary);
    out.write (data.data(), (std::streamsize) data.size());

    if (! out)
        fail ("cannot write " + path);
}

std::unique_ptr<HostedVstPlugin> openPlugin (const std::string& path, const Options& o, double sampleRate)
{
    HostedVstPlugin::HostSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = o.blockSize;

    auto plugin = std::make_unique<HostedVstPlugin> (path, settings);

    if (! plugin->isLoaded())
        fail (plugin->getError());

    if (o.stateIn)
        plugin->setChunk (readFile (*o.stateIn));

    if (o.program)
        plugin->setCurrentProgram (*o.program);

    for (const auto& [name, value] : o.parameters)
    {
        int index = plugin->findParameter (name);

        if (index < 0 && ! name.empty() && name.find_first_not_of ("0123456789") == std::string::npos)
            index = std::stoi (name);

        if (index < 0 || index >= plugin->getNumParameters())
            fail ("no parameter " + name);

        plugin->setParameter (index, value);
    }

    if (o.channels)
    {
        const auto type = *o.channels == 1 ? vst2::kSpeakerArrMono : vst2::kSpeakerArrStereo;

        if (! plugin->setSpeakerArrangement (*o.channels, *o.channels, type, type))
            fail ("the plug-in refuses " + std::to_string (*o.channels) + " in and out");

        plugin->setChannelCounts (*o.channels, *o.channels);
    }

    return plugin;
}

int showInfo (const std::string& path, const Options& o)
{
    auto plugin = openPlugin (path, o, 44100.0);
    const auto* e = plugin->getEffect();
    const auto id = plugin->getUniqueId();

    char idText[64];
    std::snprintf (idText, sizeof (idText), "'%s' (0x%08X, %d)",
                   HostedVstPlugin::uniqueIdAsText (id).c_str(), (unsigned) id, (int) id);

    std::cout << "name:        " << plugin->getEffectName() << "\n"
              << "vendor:      " << plugin->getVendorString() << "\n"
              << "product:     " << plugin->getProductString() << "\n"
              << "unique ID:   " << idText << "\n"
              << "version:     " << e->version << " (vendor version " << plugin->dispatch (vst2::effGetVendorVersion) << ")\n"
              << "VST version: " << plugin->dispatch (vst2::effGetVstVersion) << "\n"
              << "category:    " << plugin->dispatch (vst2::effGetPlugCategory) << "\n"
              << "channels:    " << e->numInputs << " in, " << e->numOutputs << " out\n";

    // What the plug-in says of each pin, for the channel counts asked for (--channels).
    for (const auto opcode : { vst2::effGetInputProperties, vst2::effGetOutputProperties })
        for (int i = 0; i < (opcode == vst2::effGetInputProperties ? plugin->getNumInputs() : plugin->getNumOutputs()); ++i)
        {
            vst2::VstPinProperties pin {};

            if (plugin->dispatch (opcode, i, 0, &pin) == 0)
                continue;

            char line[160];
            std::snprintf (line, sizeof (line), "  %s %d  \"%.*s\" \"%.*s\"  flags 0x%x  arrangement %d",
                           opcode == vst2::effGetInputProperties ? "input " : "output", i,
                           (int) sizeof (pin.label), pin.label, (int) sizeof (pin.shortLabel), pin.shortLabel,
                           (unsigned) pin.flags, (int) pin.arrangementType);
            std::cout << line << "\n";
        }

    std::cout
              << "flags:       0x" << std::hex << e->flags << std::dec << "\n"
              << "latency:     " << e->initialDelay << " samples\n"
              << "parameters:  " << e->numParams << "\n";

    for (int i = 0; i < plugin->getNumParameters(); ++i)
    {
        char line[256];
        std::snprintf (line, sizeof (line), "  %3d  %-16s %10.6f  %s %s", i, plugin->getParameterName (i).c_str(),
                       (double) plugin->getParameter (i), plugin->getParameterDisplay (i).c_str(),
                       plugin->getParameterLabel (i).c_str());
        std::cout << line << "\n";
    }

    std::cout << "programs:    " << e->numPrograms << " (current " << plugin->getCurrentProgram() << ")\n";

    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        std::cout << "  " << i << "  " << plugin->getProgramNameIndexed (i) << "\n";

    return 0;
}

int render (const Options& o)
{
    if (o.positional.size() != 3)
        usage();

    // WAV only: the framework's other formats need codec libraries this tool doesn't link.
    juce::WavAudioFormat wav;
    const auto inFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[1]);
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (inFile.createInputStream().release(), true));

    if (reader == nullptr)
        fail ("cannot read audio from " + o.positional[1]);

    const int numSamples = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> input ((int) reader->numChannels, numSamples);
    reader->read (&input, 0, numSamples, 0, true, true);

    auto plugin = openPlugin (o.positional[0], o, reader->sampleRate);
    juce::AudioBuffer<float> output (std::max (1, plugin->getNumOutputs()), numSamples);
    output.clear();

    plugin->start();

    for (int start = 0; start < numSamples; start += o.blockSize)
        plugin->process (input, output, start, std::min (o.blockSize, numSamples - start));

    plugin->stop();

    if (o.stateOut)
        writeFile (*o.stateOut, plugin->getChunk());

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[2]);
    outFile.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (outFile.createOutputStream().release());

    if (stream == nullptr)
        fail ("cannot write " + o.positional[2]);

    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        stream.get(), reader->sampleRate, (unsigned) output.getNumChannels(), wavBitsPerSample, {}, 0));

    if (writer == nullptr)
        fail ("cannot write " + o.positional[2]);

    stream.release(); // the writer owns it now
    writer->writeFromAudioSampleBuffer (output, 0, numSamples);
    writer.reset();

    std::cout << "rendered " << numSamples << " samples of " << o.positional[1] << " through "
              << plugin->getEffectName() << " into " << outFile.getFullPathName() << "\n";
    return 0;
}

/** A short drum-like loop: kick-like sine thumps and snare-like noise bursts, each with a
    sharp attack and an exponential decay, so that a transient shaper has something to do. */
juce::AudioBuffer<float> makeDrumLoop (double seconds, double rate)
{
    constexpr double hitSpacingSeconds = 0.25;
    constexpr double kickFrequency = 60.0;
    constexpr double kickDecaySeconds = 0.12;
    constexpr double snareDecaySeconds = 0.06;
    constexpr float level = 0.7f;

    const int numSamples = (int) (seconds * rate);
    const int hitSpacing = (int) (hitSpacingSeconds * rate);
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (1);

    for (int i = 0; i < numSamples; ++i)
    {
        const int hit = i / hitSpacing;
        const double t = (double) (i % hitSpacing) / rate;
        double sample;

        if (hit % 2 == 0)
            sample = std::sin (2.0 * juce::MathConstants<double>::pi * kickFrequency * t) * std::exp (-t / kickDecaySeconds);
        else
            sample = (random.nextDouble() * 2.0 - 1.0) * std::exp (-t / snareDecaySeconds);

        buffer.setSample (0, i, level * (float) sample);
        buffer.setSample (1, i, level * (float) sample);
    }

    return buffer;
}

int generate (const Options& o)
{
    if (o.positional.size() != 1)
        usage();

    const auto buffer = makeDrumLoop (o.seconds, o.rate);
    const int numSamples = buffer.getNumSamples();

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[0]);
    outFile.deleteFile();
    auto stream = outFile.createOutputStream();

    if (stream == nullptr)
        fail ("cannot write " + o.positional[0]);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), o.rate, 2, wavBitsPerSample, {}, 0));

    if (writer == nullptr)
        fail ("cannot write " + o.positional[0]);

    stream.release(); // the writer owns it now
    writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    std::cout << "wrote " << outFile.getFullPathName() << "\n";
    return 0;
}

/** Opens the editor in a window of this host's own, lets it run while audio plays, and saves
    what the window shows. */
int screenshot (const Options& o)
{
    if (o.positional.size() != 2)
        usage();

    // A host idles its plug-in windows about 60 times a second and feeds audio meanwhile; here
    // the audio runs faster than real time so that the history fills within a short run.
    constexpr int idleIntervalMs = 16;
    constexpr int blocksPerIdle = 4;
    constexpr double loopSeconds = 4.0;

    HostWindow::prepareHost();
    auto plugin = openPlugin (o.positional[0], o, o.rate);

    if ((plugin->getEffect()->flags & vst2::effFlagsHasEditor) == 0)
        fail (plugin->getEffectName() + " has no editor");

    vst2::ERect* rect = nullptr;
    plugin->dispatch (vst2::effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
        fail ("the plug-in gives no editor rectangle");

    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    HostWindow window (width, height, plugin->getEffectName());

    if (! window.isOpen())
        fail ("no window for the editor (on Linux, run under xvfb-run or set DISPLAY)");

    if (plugin->dispatch (vst2::effEditOpen, 0, 0, window.getNativeHandle()) == 0)
        fail ("the plug-in does not open its editor");

    const auto drums = makeDrumLoop (loopSeconds, o.rate);
    juce::AudioBuffer<float> output (std::max (1, plugin->getNumOutputs()), drums.getNumSamples());
    plugin->start();

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (o.seconds * 1000.0);
    int position = 0;

    while (juce::Time::getMillisecondCounter() < end)
    {
        for (int b = 0; b < blocksPerIdle; ++b)
        {
            if (position + o.blockSize > drums.getNumSamples())
                position = 0;

            plugin->process (drums, output, position, o.blockSize);
            position += o.blockSize;
        }

        plugin->dispatch (vst2::effEditIdle);
        window.processEvents();
        juce::Thread::sleep (idleIntervalMs);
    }

    const auto image = window.capture();
    plugin->dispatch (vst2::effEditClose);
    plugin->stop();

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[1]);
    outFile.deleteFile();
    juce::FileOutputStream stream (outFile);

    if (! image.isValid() || ! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        fail ("cannot write " + o.positional[1]);

    std::cout << "saved the editor of " << plugin->getEffectName() << " (" << width << " x " << height
              << ") into " << outFile.getFullPathName() << "\n";
    return 0;
}

/** Runs one command; failures end it with a message on the error output and their status. */
int runCommand (const Arguments& arguments)
{
    try
    {
        if (arguments.size() < 2)
            usage();

        const std::string& command = arguments[0];
        const auto options = parseOptions (arguments);

        if (command == "info" && options.positional.size() == 1)
            return showInfo (options.positional[0], options);

        if (command == "render")
            return render (options);

        if (command == "save-state" && options.positional.size() == 2)
        {
            auto plugin = openPlugin (options.positional[0], options, 44100.0);
            writeFile (options.positional[1], plugin->getChunk());
            std::cout << "saved the state of " << plugin->getEffectName() << " into " << options.positional[1] << "\n";
            return 0;
        }

        if (command == "generate")
            return generate (options);

        if (command == "screenshot")
            return screenshot (options);

        usage();
    }
    catch (const UsageError&)
    {
        printUsage();
        return usageStatus;
    }
    catch (const std::exception& e) // also a number option that isn't one
    {
        std::cerr << "holmdarven-host: " << e.what() << "\n";
        return failureStatus;
    }
}
} // namespace

int main (int argc, char** argv)
{
    std::vector<Arguments> commands (1);

    for (int i = 1; i < argc; ++i)
    {
        if (std::string (argv[i]) == "--then")
            commands.emplace_back();
        else
            commands.back().emplace_back (argv[i]);
    }

    if (commands.size() == 1)
        return runCommand (commands[0]);

    int worst = 0;

    for (const auto& command : commands)
    {
        const int status = runCommand (command);
        std::cout << "--- exit " << status << std::endl;
        worst = std::max (worst, status);
    }

    return worst;
}
