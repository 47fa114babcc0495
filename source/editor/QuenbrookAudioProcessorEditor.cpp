/*
 * Builds the plugin's window from skin images and keeps it in step with the processor's
 * parameters. Five dials are made from the dialLayouts table, each bound to one parameter, with a
 * value label below it; then come a glow meter, four image buttons and a history display. A dial's
 * change message sends its value to the host and rewrites its label. Any other change message,
 * from the processor, takes a locked snapshot of every parameter and moves the dials that differ
 * without telling anyone. getDial, getValueLabel and both pointer tables in the constructor must
 * list the dials in the same order as dialLayouts, because one index k serves all of them.
 */
#include "editor/QuenbrookAudioProcessorEditor.h"

#include "dsp/Decibels.h"
#include "editor/FixedPointText.h"
#include "editor/imageAnimator.h"
#include "editor/rotaryDial.h"
#include "editor/SkinTypeface.h"
#include "editor/waveDisplay.h"
#include "processor/QuenbrookAudioProcessor.h"
#include "processor/state/ParameterLayout.h"

#include "HolmdarvenRC.h"

#include <cmath>

namespace
{
constexpr float dialLabelFontHeight = 9.0f;
constexpr float valueLabelFontHeight = 15.0f;

// Every dial writes no text into its own (hidden) label: the editor's value labels show the values.
constexpr int dialLabelX = 17;
constexpr int dialLabelY = -41;
constexpr int dialLabelModeSilent = 25;

const juce::Colour valueLabelTextColour (0xff434343);

/** A gain of 0.5 (the parameter's centre) shows as unity, about 0 db. */
constexpr double decibelDisplayOffset = 6.0;
/** Updates show gains at or below this as 0.0 db instead of taking their logarithm. */
constexpr double decibelDisplayFloor = 0.01;

juce::String percentText (double v)
{
    // Maps the parameter's 0 to 1 range onto -100 to 100 with no decimals; v = 0.75 gives (0.25 *
    // 2 * 100) = 50, "50 %", and v = 0.5 gives "0 %".
    return formatFixed ((v - 0.5) * 2.0 * 100.0, 1, 0) + " %";
}

juce::String wetPercentText (double v)
{
    // Straight 0 to 100; v = 1.0 gives "100 %".
    return formatFixed (v * 100.0, 1, 0) + " %";
}

juce::String decibelText (double v)
{
    // Natural log scaled to decibels, then shifted by 6; v = 1 gives log 0, so "6.0 db". v = 0
    // gives an infinite negative log, which reads "-inf db".
    return formatFixed (std::log (v) * decibelsPerNeper + decibelDisplayOffset, 1, 1) + " db";
}

juce::String flooredDecibelText (double v)
{
    // Keeps a zero or tiny gain from reading "-inf db" once the editor is running; v = 0.01 itself
    // already shows "0.0 db".
    return v > decibelDisplayFloor ? decibelText (v) : formatFixed (0.0, 1, 1) + " db";
}

// Chooses which formatter labelText uses for a dial's value label.
enum class LabelKind
{
    percent,
    decibel,
    wetPercent
};

struct DialLayout
{
    // Index of the processor parameter the dial reads and writes.
    ParameterLayout::ParameterIndex parameter;
    const char* strip;
    int stripSize;
    // Passed to rotaryDial with the strip; it equals the bounds' width and height in every entry.
    int size;
    // Value the dial's slider restores on a double-click.
    double defaultValue;
    juce::Rectangle<int> bounds;
    LabelKind kind;
    // Shown only until the constructor's last loop rewrites every label from its dial's value.
    const char* initialLabelText;
    // Applied in resized, not in the constructor.
    juce::Rectangle<int> labelBounds;
};

/** The five dials, in the editor's child order, each with the parameter it moves. */
const DialLayout dialLayouts[] = {
    { ParameterLayout::attackParam, HolmdarvenRC::maindial, HolmdarvenRC::maindialSize, 150, 0.5, { 61, 204, 150, 150 }, LabelKind::percent, "0 %", { 20, 332, 48, 24 } },
    { ParameterLayout::sustainParam, HolmdarvenRC::maindial, HolmdarvenRC::maindialSize, 150, 0.5, { 392, 204, 150, 150 }, LabelKind::percent, "0 %", { 540, 332, 48, 24 } },
    { ParameterLayout::inGainParam, HolmdarvenRC::maindial, HolmdarvenRC::maindialSize, 150, 0.5, { 59, 395, 150, 150 }, LabelKind::decibel, "0 db", { 20, 512, 48, 28 } },
    { ParameterLayout::outGainParam, HolmdarvenRC::maindial, HolmdarvenRC::maindialSize, 150, 0.5, { 397, 396, 150, 150 }, LabelKind::decibel, "0 db", { 540, 512, 48, 28 } },
    { ParameterLayout::dryWetMixParam, HolmdarvenRC::sensativity, HolmdarvenRC::sensativitySize, 180, 1.0, { 214, 282, 180, 180 }, LabelKind::wetPercent, "0 %", { 284, 468, 48, 28 } },
};

/** The constructor shows every gain by the formula; later updates floor small gains at 0.0 db. */
juce::String labelText (LabelKind kind, double v, bool floorDecibels)
{
    switch (kind)
    {
        case LabelKind::percent:    return percentText (v);
        case LabelKind::wetPercent: return wetPercentText (v);
        case LabelKind::decibel:    return floorDecibels ? flooredDecibelText (v) : decibelText (v);
    }
    // Reached only by a LabelKind value outside the three enumerators; it keeps every path
    // returning a string.
    return {};
}

juce::Image skinImage (const char* resource, int size)
{
    return juce::ImageCache::getFromMemory (resource, size);
}

/** Pictures of one image button; the normal picture is also the mouse-over picture. */
struct ButtonLayout
{
    const char* normal;
    int normalSize;
    const char* down;
    int downSize;
    juce::Rectangle<int> bounds;
};

const ButtonLayout onOffLayout { HolmdarvenRC::main_off, HolmdarvenRC::main_offSize,
                                 HolmdarvenRC::main_on, HolmdarvenRC::main_onSize, { 57, 26, 97, 97 } };
const ButtonLayout aLayout { HolmdarvenRC::a_norm, HolmdarvenRC::a_normSize,
                             HolmdarvenRC::a_pressed, HolmdarvenRC::a_pressedSize, { 235, 79, 67, 67 } };
const ButtonLayout bLayout { HolmdarvenRC::b_norm, HolmdarvenRC::b_normSize,
                             HolmdarvenRC::b_pressed, HolmdarvenRC::b_pressedSize, { 309, 79, 67, 67 } };
const ButtonLayout transLayout { HolmdarvenRC::trans_off, HolmdarvenRC::trans_offSize,
                                 HolmdarvenRC::trans_on, HolmdarvenRC::trans_onSize, { 452, 99, 85, 37 } };

// Passed to imageAnimator with the processor; it matches glowBounds' height.
constexpr int glowFrameHeight = 291;
constexpr float glowOpacity = 0.5f;
const juce::Rectangle<int> glowBounds { 221, 1, 163, 291 };
const juce::Rectangle<int> historyBounds { 400, 36, 188, 60 };

/** Strictly above 0 in single precision; NaN is off. */
bool isOn (float onOffValue) { return onOffValue > 0.0f; }
} // namespace

//==============================================================================
QuenbrookAudioProcessorEditor::QuenbrookAudioProcessorEditor (QuenbrookAudioProcessor* ownerProcessor)
    : juce::AudioProcessorEditor (ownerProcessor)
{
    // Drawn by paint at the top left, unscaled.
    background = skinImage (HolmdarvenRC::back, HolmdarvenRC::backSize);

    const juce::Font dialLabelFont (skinTypefaceName(), dialLabelFontHeight, juce::Font::plain);

    // Same order as dialLayouts, so dials[k] takes layout k.
    std::unique_ptr<rotaryDial>* const dials[] = { &attackDial, &sustainDial, &inGainDial, &outGainDial, &dryWetDial };

    for (int k = 0; k < numDials; ++k)
    {
        const auto& layout = dialLayouts[k];
        auto& dial = *dials[k];

        dial = std::make_unique<rotaryDial> (skinImage (layout.strip, layout.stripSize), layout.size,
                                             dialLabelX, dialLabelY, dialLabelModeSilent);
        // An index of -1 appends the dial after the children already added.
        addAndMakeVisible (dial.get(), -1);
        // Plain reads without the callback lock; the dial moves without telling anyone.
        dial->setValueQuietly ((double) ownerProcessor->getParameter (layout.parameter));
        // The editor hears this dial's messages in changeListenerCallback, which tells them apart
        // by pointer.
        dial->addChangeListener (this);
        dial->setLabelFont (dialLabelFont);
        // The slider restores 0.5 for the four main dials and 1.0 for the dry/wet dial.
        dial->slider->setDefaultValue (layout.defaultValue);
        dial->setBounds (layout.bounds);
        // The editor's own labels show the value, so the dial's label stays hidden.
        dial->label->setVisible (false);
    }

    std::unique_ptr<juce::Label>* const labels[] = { &attackLabel, &sustainLabel, &inGainLabel, &outGainLabel, &dryWetLabel };

    for (int k = 0; k < numDials; ++k)
    {
        auto& label = *labels[k];
        label = std::make_unique<juce::Label> ("new label", dialLayouts[k].initialLabelText);
        addAndMakeVisible (label.get(), -1);
        label->setFont (juce::Font (skinTypefaceName(), valueLabelFontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, valueLabelTextColour);
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    }

    // The meter gets the processor itself as well as the strip, frame height and opacity.
    glowMeter = std::make_unique<imageAnimator> (skinImage (HolmdarvenRC::glowmeter, HolmdarvenRC::glowmeterSize),
                                                 ownerProcessor, glowFrameHeight, glowOpacity);
    addAndMakeVisible (glowMeter.get(), -1);
    glowMeter->setBounds (glowBounds);

    // Only the on/off button starts from a parameter: A and B start off, and the history button
    // starts on.
    const struct
    {
        std::unique_ptr<juce::ImageButton>* button;
        const ButtonLayout* layout;
        bool initialState;
    } buttons[] = {
        { &onOffButton, &onOffLayout, isOn (ownerProcessor->getParameter (ParameterLayout::onOffParam)) },
        { &aButton, &aLayout, false },
        { &bButton, &bLayout, false },
        { &transButton, &transLayout, true },
    };

    for (const auto& b : buttons)
    {
        auto& button = *b.button;
        const auto& layout = *b.layout;
        const juce::Colour noOverlay (0x00000000);

        button = std::make_unique<juce::ImageButton> ("new button");
        addAndMakeVisible (button.get(), -1);
        button->addListener (this);
        // The normal picture also serves as the mouse-over picture and the down picture shows
        // while pressed or on. Images rescale with the button and keep their proportions.
        button->setImages (false, true, true,
                           skinImage (layout.normal, layout.normalSize), 1.0f, noOverlay,
                           skinImage (layout.normal, layout.normalSize), 1.0f, noOverlay,
                           skinImage (layout.down, layout.downSize), 1.0f, noOverlay,
                           0.0f);
        button->setBounds (layout.bounds);
        button->setClickingTogglesState (true);
        // No notification, so buttonClicked does not write the on/off state back while the editor
        // is being built.
        button->setToggleState (b.initialState, juce::dontSendNotification);
    }

    // Visible from the start, as the history button starts on.
    historyDisplay = std::make_unique<waveDisplay> (ownerProcessor);
    addAndMakeVisible (historyDisplay.get(), -1);
    historyDisplay->setBounds (historyBounds);

    // The labels follow the dials' constrained values; here every gain goes through the formula.
    for (int k = 0; k < numDials; ++k)
        getValueLabel (k)->setText (labelText (dialLayouts[k].kind, getDial (k)->slider->getValue(), false),
                                    juce::dontSendNotification);

    // Registered last: a processor notice only arrives once every dial, label and button it
    // touches exists.
    ownerProcessor->addChangeListener (this);

    // Changes the size from zero, so resized runs and places the value labels.
    setSize (editorWidth, editorHeight);
}

QuenbrookAudioProcessorEditor::~QuenbrookAudioProcessorEditor()
{
    // No processor notice reaches the editor from here on, while its widgets go.
    getOwner().removeChangeListener (this);

    // Deleting a child removes it from the editor; deleting a dial drops its pending messages.
    historyDisplay.reset();
    // These resets must come before deleteAllChildren, which would otherwise delete components the
    // unique_ptrs still own.
    transButton.reset();
    bButton.reset();
    aButton.reset();
    onOffButton.reset();
    glowMeter.reset();
    dryWetDial.reset();
    outGainDial.reset();
    inGainDial.reset();
    sustainDial.reset();
    attackDial.reset();
    attackLabel.reset();
    sustainLabel.reset();
    inGainLabel.reset();
    outGainLabel.reset();
    dryWetLabel.reset();

    // Deletes only children added outside the owned members; by now those are gone.
    deleteAllChildren();
    background = juce::Image();
}

//==============================================================================
void QuenbrookAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The opaque background covers the whole window; no fill is needed under it.
    g.drawImageAt (background, 0, 0, false);
}

// Label bounds come from the table; a label not yet made is skipped.
void QuenbrookAudioProcessorEditor::resized()
{
    for (int k = 0; k < numDials; ++k)
        if (auto* label = getValueLabel (k))
            label->setBounds (dialLayouts[k].labelBounds);
}

//==============================================================================
void QuenbrookAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A source that matches no dial falls through to the parameter refresh below.
    for (int k = 0; k < numDials; ++k)
    {
        auto* dial = getDial (k);

        if (source != static_cast<juce::ChangeBroadcaster*> (dial))
            continue;

        // The value as it stands now: all the steps of a drag since the last message go as one.
        getOwner().setParameterNotifyingHost (dialLayouts[k].parameter, (float) dial->slider->getValue());
        getValueLabel (k)->setText (labelText (dialLayouts[k].kind, dial->slider->getValue(), true),
                                    juce::dontSendNotification);
        return;
    }

    // The only other broadcaster the editor listens to is the processor, so its notice means some
    // parameters may have moved.
    updateParametersFromFilter();
}

void QuenbrookAudioProcessorEditor::updateParametersFromFilter()
{
    // Filled under the lock, then used with the lock released, so the widgets are updated without
    // holding up the audio thread.
    float snapshot[ParameterLayout::numParams];

    {
        // Only the reads are under the lock: the audio thread waits for nothing else.
        const juce::ScopedLock sl (getOwner().getCallbackLock());

        for (int i = 0; i < ParameterLayout::numParams; ++i)
            snapshot[i] = getOwner().getParameter (i);
    }

    for (int k = 0; k < numDials; ++k)
    {
        auto* dial = getDial (k);
        const float p = snapshot[dialLayouts[k].parameter];
        const float d = (float) dial->slider->getValue();

        // Compared in float: parameter 0.3f against a dial holding 0.3 gives float(0.3) == 0.3f,
        // so nothing is rewritten. A NaN on either side also leaves the dial as it is, since p ==
        // d alone would not skip it.
        if (p == d || std::isnan (p) || std::isnan (d))
            continue;

        // Moves the dial without a change message, so changeListenerCallback does not send the
        // value straight back to the host.
        dial->setValueQuietly ((double) p);
        getValueLabel (k)->setText (labelText (dialLayouts[k].kind, dial->slider->getValue(), true),
                                    juce::dontSendNotification);
    }

    // Always refreshed, without notification, so buttonClicked does not echo it back to the
    // processor.
    onOffButton->setToggleState (isOn (snapshot[ParameterLayout::onOffParam]), juce::dontSendNotification);
}

void QuenbrookAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == onOffButton.get())
    {
        // The toggle has already flipped by the time buttonClicked runs, so the new state maps to
        // 1.0 or 0.0.
        getOwner().setParameterNotifyingHost (ParameterLayout::onOffParam, onOffButton->getToggleState() ? 1.0f : 0.0f);
        return;
    }

    // A and B change nothing but their own look.
    if (button == aButton.get() || button == bButton.get())
        return;

    // The history display follows the history button's state; the display's other work is
    // untouched.
    if (button == transButton.get())
        historyDisplay->setVisible (transButton->getToggleState());
}

//==============================================================================
QuenbrookAudioProcessor& QuenbrookAudioProcessorEditor::getOwner() const noexcept
{
    // processor is the reference the base class was given at construction, which was a
    // QuenbrookAudioProcessor.
    return static_cast<QuenbrookAudioProcessor&> (processor);
}

rotaryDial* QuenbrookAudioProcessorEditor::getDial (int index) const noexcept
{
    // Same order as dialLayouts; the index must lie in 0 to numDials - 1, since nothing checks it.
    rotaryDial* const dials[] = { attackDial.get(), sustainDial.get(), inGainDial.get(), outGainDial.get(), dryWetDial.get() };
    return dials[index];
}

juce::Label* QuenbrookAudioProcessorEditor::getValueLabel (int index) const noexcept
{
    // Same order as the dials, so a label pairs with its dial by index.
    juce::Label* const labels[] = { attackLabel.get(), sustainLabel.get(), inGainLabel.get(), outGainLabel.get(), dryWetLabel.get() };
    return labels[index];
}

