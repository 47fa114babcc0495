#include "editor/rotaryDial.h"

#include "editor/FixedPointText.h"
#include "editor/SkinTypeface.h"

#include <cmath>

namespace
{
constexpr double sliderInterval = 0.001;
constexpr double initialValue = 0.5;

constexpr float labelFontHeight = 11.0f;
const juce::Colour labelTextColour (0xff8cade7);
constexpr int labelWidth = 27;
constexpr int labelHeight = 14;
constexpr int labelOffsetX = 8;
constexpr int labelOffsetY = -2; // from the slider's bottom edge

/** Frequencies above this are written in thousands with a "k". */
constexpr double kiloThreshold = 9999.0;

/** Mode 8 writes "inf" at or below this level. */
constexpr double lowestLevelShown = -23.98;

/** (v - 0.5) * 2 * range, in this order: a value centred on 0.5 spread over -range to range. */
double centred (double v, double range)
{
    return (v - 0.5) * 2.0 * range;
}
} // namespace

rotaryDial::rotaryDial (juce::Image strip, int sizeToUse, int labelXToUse, int labelYToUse, int labelModeToUse)
    : size (sizeToUse),
      labelX (labelXToUse),
      labelY (labelYToUse),
      labelMode (labelModeToUse)
{
    const juce::Font font (skinTypefaceName(), labelFontHeight, juce::Font::plain);

    slider = std::make_unique<ImageSlider> ("dial");
    addAndMakeVisible (slider.get());
    slider->setRange (0.0, 1.0, sliderInterval);
    slider->setValue (initialValue, juce::dontSendNotification);
    slider->setTooltip ({});
    slider->setOrientation (ImageSlider::rotary);
    // After setOrientation, which loads the orientation's default thumb.
    slider->setThumbImage (strip);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 40, 20);
    slider->frameSize = size;
    slider->addListener (this);
    slider->addChangeListener (this);
    slider->setDefaultValue (initialValue);

    label = std::make_unique<juce::Label> ("fq", formatFrequency (0.0));
    label->setColour (juce::Label::textColourId, labelTextColour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (font);
    addAndMakeVisible (label.get());
    // The label sits over the slider: clicks on it go to the slider.
    label->setInterceptsMouseClicks (false, false);
}

rotaryDial::~rotaryDial()
{
    slider.reset();
    label.reset();
    deleteAllChildren();
}

void rotaryDial::paint (juce::Graphics&)
{
}

void rotaryDial::resized()
{
    slider->setBounds (0, 0, size, size);
    label->setBounds (labelX + labelOffsetX, labelY + size + labelOffsetY, labelWidth, labelHeight);
    repaint();
}

void rotaryDial::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the slider's own message, which follows a double-click reset, concerns us.
    if (source != static_cast<juce::ChangeBroadcaster*> (slider.get()))
        return;

    updateLabel();
    sendChangeMessage();
}

void rotaryDial::sliderValueChanged (juce::Slider*)
{
    updateLabel();
    sendChangeMessage();
}

void rotaryDial::updateLabel()
{
    const double v = slider->getValue();
    juce::String text;

    switch (labelMode)
    {
        case 0:  text = formatFrequency (centred (v, 20.0)); break;
        case 1:  text = formatFrequency2 (v * 20000.0); break;
        case 2:  text = formatFrequency (centred (v, 45.0)); break;
        case 3:  text = formatFrequency (centred (v, 10.0)); break;
        case 4:  text = formatFixed (centred (v, 6.0), 1, 0); break;
        case 5:  text = formatFixed (v * 100.0, 1, 0); break;
        case 6:  text = formatFixed ((float) v * 4.0f, 1, 0); break; // single precision on purpose
        case 7:  text = formatFixed (v * 50.0, 1, 0); break;
        case 8:
        {
            // The level is taken from a single-precision amplitude and tested in single precision.
            const auto t = (float) (v * 4.0);
            const double level = 10.0 * std::log10 ((double) t);
            text = (float) level > lowestLevelShown ? formatFixed (level, 1, 2) : juce::String ("inf");
            break;
        }
        case 9:  text = formatFixed (v * 4.0, 1, 2); break;
        case 10: text = formatFixed (centred (v, 45.0), 1, 0); break;
        default: return; // no text for this dial
    }

    label->setText (text, juce::dontSendNotification);
}

void rotaryDial::setValueQuietly (double value)
{
    // A NaN would stick in the slider and never compare equal again.
    if (std::isnan (value) || slider->getValue() == value)
        return;

    slider->setValue (value, juce::dontSendNotification);
    updateLabel();
}

void rotaryDial::setLabelFont (juce::Font font)
{
    label->setFont (font);
}

juce::String rotaryDial::formatFrequency (double x)
{
    if (x > kiloThreshold)
        return formatFixed (x / 1000.0, 4, 1) + "k";

    return formatFixed (x, 2, 1);
}

juce::String rotaryDial::formatFrequency2 (double x)
{
    if (x > kiloThreshold)
        return formatFixed (x / 1000.0, 3, 1) + "k";

    return formatFixed (x, 4, 0);
}
