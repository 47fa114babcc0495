/*
 * Checks rotaryDial, a component holding an ImageSlider drawn from a film strip and a label that
 * shows the slider's value as text in a format chosen by a mode number. Tests build dials over an
 * empty 81-frame strip and set values directly, quietly or through mouse events on the slider.
 * They then read the label text, the slider value and the counts from change and slider listeners.
 * Change messages reach listeners only after deliverPendingMessages runs the message loop, so
 * texts and counts are checked on both sides of that call. One test switches to a comma-decimal
 * locale to confirm that texts still use a point.
 */
#include "CommaLocale.h"
#include "WidgetTestSupport.h"

#include "editor/rotaryDial.h"

#include <string>

namespace
{
constexpr int dialSize = 150;
// Mode 25 writes no value text, so tests use it where only layout or formatting matters.
constexpr int noTextMode = 25; // as every dial of the editor

/** A dial over a plain strip of 81 frames, laid out in a larger area, as the editor does. */
struct TestDial : rotaryDial
{
    // The strip is transparent, one frame edge wide and 81 frames tall. The dial gets 40 pixels
    // more than a frame each way, so the layout can be checked against a larger area.
    explicit TestDial (int mode, int frameEdge = dialSize)
        : rotaryDial (juce::Image (juce::Image::ARGB, frameEdge, frameEdge * 81, true), frameEdge, 17, -41, mode)
    {
        setBounds (0, 0, frameEdge + 40, frameEdge + 40);
        setVisible (true);
    }

    juce::String text() const { return label->getText(); }
};

} // namespace

using RotaryDialTest = GuiTest;

TEST_F (RotaryDialTest, NewDialHoldsHalfWithLabelZeroUntilTheFirstUpdate)
{
    auto strip = juce::Image (juce::Image::ARGB, dialSize, dialSize * 81, true);
    rotaryDial dial (strip, dialSize, 17, -41, 1);

    EXPECT_EQ (dial.slider->getName(), "dial");
    EXPECT_EQ (dial.slider->getValue(), 0.5);
    EXPECT_EQ (dial.slider->getDefaultValue(), 0.5);
    EXPECT_EQ (dial.slider->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_TRUE (dial.slider->getThumbImage() == strip); // the strip, not the default knob
    EXPECT_EQ (dial.slider->frameSize, dialSize);
    EXPECT_EQ (dial.slider->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (dial.label->getName(), "fq");
    EXPECT_EQ (dial.label->getText(), "0.0");
    // The label is the later child, so it sits above the slider.
    EXPECT_EQ (dial.getIndexOfChildComponent (dial.slider.get()), 0);
    EXPECT_EQ (dial.getIndexOfChildComponent (dial.label.get()), 1);

    // Construction leaves the label at 0.0; only updateLabel writes mode 1's text for value 0.5,
    // which is 10.0k.
    dial.updateLabel();
    EXPECT_EQ (dial.label->getText(), "10.0k");
}

TEST_F (RotaryDialTest, LayoutKeepsTheSliderSquareAtTheTopLeftWithTheLabelBelowIt)
{
    for (const int size : { 150, 180 })
    {
        TestDial dial (noTextMode, size);
        dial.setBounds (10, 20, 400, 300);

        // The slider keeps its frame-edge square at the origin whatever the dial's bounds, and the
        // label's top sits 43 pixels above the frame's bottom edge.
        EXPECT_EQ (dial.slider->getBounds(), juce::Rectangle<int> (0, 0, size, size));
        EXPECT_EQ (dial.label->getBounds(), juce::Rectangle<int> (25, size - 43, 27, 14));
    }
}

TEST_F (RotaryDialTest, LabelModesWriteTheirTexts)
{
    struct Case
    {
        int mode;
        double value;
        const char* text;
    };
    // Each mode maps the 0 to 1 value its own way. Mode 0 spans -20 to 20, so 0.499 gives -0.04,
    // printed with one decimal as -0.0. Mode 1 uses the padded four-character frequency form up to
    // 10.0k.
    const Case cases[] = {
        { 0, 0.0, "-20.0" },
        { 0, 0.5, "0.0" },
        { 0, 1.0, "20.0" },
        { 0, 0.499, "-0.0" }, // a negative number shown as zero keeps its sign
        { 1, 0.0, "   0" },
        { 1, 0.001, "  20" },
        { 1, 0.499, "9980" },
        { 1, 0.5, "10.0k" },
        { 1, 1.0, "20.0k" },
        { 2, 0.25, "-22.5" },
        { 3, 1.0, "10.0" },
        { 4, 0.0, "-6" },
        { 5, 0.123, "12" },
        { 6, 0.625, "2" }, // 2.5 exactly: a tie rounds to even
        { 7, 0.5, "25" },
        { 8, 0.0, "inf" },
        { 8, 0.001, "-23.98" },
        { 8, 0.25, "0.00" },
        { 8, 1.0, "6.02" },
        { 9, 0.5, "2.00" },
        { 10, 0.0, "-45" },
        { 10, 0.989, "44" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + std::to_string (c.mode) + ", value " + std::to_string (c.value));
        TestDial dial (c.mode);
        dial.slider->setValue (c.value, juce::dontSendNotification);
        dial.updateLabel();
        EXPECT_EQ (dial.text(), c.text);
    }
}

TEST_F (RotaryDialTest, ModesOutsideTheTableNeverWriteTheLabel)
{
    // Modes 25, 11 and -1 fall outside the table. After updateLabel, a quiet set, a notifying set
    // and a double click, the label still reads its initial 0.0.
    for (const int mode : { noTextMode, 11, -1 })
    {
        SCOPED_TRACE (mode);
        TestDial dial (mode);

        dial.updateLabel();
        dial.setValueQuietly (0.9);
        dial.slider->setValue (0.2, juce::sendNotificationSync);
        dial.slider->mouseDoubleClick (mouseEventAt (*dial.slider, 75.0f, 75.0f, { 75.0f, 75.0f }, 2));
        deliverPendingMessages();

        EXPECT_EQ (dial.text(), "0.0");
    }
}

TEST_F (RotaryDialTest, FrequencyTextsSwitchToThousandsAbove9999)
{
    TestDial dial (noTextMode);
    struct Case
    {
        double x;
        const char* frequency;
        const char* frequency2;
    };
    // formatFrequency keeps one decimal, while formatFrequency2 drops it and pads to four
    // characters. From 9999.5 up, both switch to thousands with one decimal.
    const Case cases[] = {
        { 0.0, "0.0", "   0" },
        { 5.0, "5.0", "   5" },
        { 9999.0, "9999.0", "9999" },
        { 9999.5, "10.0k", "10.0k" },
        { 123456.0, "123.5k", "123.5k" },
        { -12.25, "-12.2", " -12" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (dial.formatFrequency (c.x), c.frequency);
        EXPECT_EQ (dial.formatFrequency2 (c.x), c.frequency2);
    }
}

TEST_F (RotaryDialTest, TextsKeepTheirDecimalPointUnderACommaLocale)
{
    const CommaLocale comma;
    // The test is skipped rather than failed where the system offers no comma-decimal locale.
    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale available";

    TestDial dial (9);
    dial.setValueQuietly (0.25);
    EXPECT_EQ (dial.text(), "1.00");
    EXPECT_EQ (dial.formatFrequency (0.5), "0.5");
    EXPECT_EQ (dial.formatFrequency2 (12345.0), "12.3k");
}

TEST_F (RotaryDialTest, DragUpdatesTheLabelAndSendsOneChangeMessage)
{
    TestDial dial (0);
    ChangeCounter listener;
    dial.addChangeListener (&listener);

    // The label lies over the slider and lets the press through to it.
    const auto onLabel = dial.label->getBounds().getCentre();
    // The press is aimed at the label's centre. Hit-testing must return the slider, or the drag
    // below would land on the label.
    ASSERT_EQ (dial.getComponentAt (onLabel), dial.slider.get());

    // 250 pixels of vertical drag cover the whole range: 25 up adds 0.1.
    const juce::Point<float> down ((float) onLabel.x, (float) onLabel.y);
    dial.slider->mouseDown (mouseEventAt (*dial.slider, down.x, down.y, down));
    dial.slider->mouseDrag (mouseEventAt (*dial.slider, down.x, down.y - 25.0f, down));
    dial.slider->mouseUp (mouseEventAt (*dial.slider, down.x, down.y - 25.0f, down));

    // 0.5 plus 0.1 gives 0.6, which mode 0 shows as -20 + 40 * 0.6 = 4.0.
    EXPECT_DOUBLE_EQ (dial.slider->getValue(), 0.6);
    EXPECT_EQ (dial.text(), "4.0");
    deliverPendingMessages();
    EXPECT_EQ (listener.count, 1);
    dial.removeChangeListener (&listener);
}

TEST_F (RotaryDialTest, DoubleClickUpdatesTheLabelAndSendsOneChangeMessageWithoutSliderListeners)
{
    TestDial dial (0);
    dial.slider->setValue (1.0, juce::dontSendNotification);
    dial.updateLabel();
    ChangeCounter listener;
    SliderCounter sliderListener;
    dial.addChangeListener (&listener);
    dial.slider->addListener (&sliderListener);

    dial.slider->mouseDoubleClick (mouseEventAt (*dial.slider, 75.0f, 75.0f, { 75.0f, 75.0f }, 2));
    EXPECT_EQ (dial.text(), "20.0"); // the slider's message has not arrived yet
    deliverPendingMessages();

    // The slider returns to the dial's default of 0.5, which mode 0 shows as 0.0.
    EXPECT_EQ (dial.slider->getValue(), 0.5);
    EXPECT_EQ (dial.text(), "0.0");
    EXPECT_EQ (listener.count, 1);
    EXPECT_EQ (sliderListener.count, 0);
    dial.slider->removeListener (&sliderListener);
    dial.removeChangeListener (&listener);
}

TEST_F (RotaryDialTest, ChangeMessagesFromOtherBroadcastersAreIgnored)
{
    TestDial dial (0);
    dial.slider->setValue (1.0, juce::dontSendNotification);
    ChangeCounter listener;
    dial.addChangeListener (&listener);
    juce::ChangeBroadcaster stranger;
    stranger.addChangeListener (&dial);

    stranger.sendChangeMessage();
    deliverPendingMessages();

    // At value 1.0, mode 0 would read 20.0, so the unchanged 0.0 shows that the stranger's message
    // did not update the label, and the zero count shows it was not passed on.
    EXPECT_EQ (dial.text(), "0.0");
    EXPECT_EQ (listener.count, 0);
    stranger.removeChangeListener (&dial);
    dial.removeChangeListener (&listener);
}

TEST_F (RotaryDialTest, SetValueQuietlyMovesTheSliderAndLabelButTellsNoOne)
{
    TestDial dial (5);
    ChangeCounter listener;
    SliderCounter sliderListener;
    dial.addChangeListener (&listener);
    dial.slider->addListener (&sliderListener);

    dial.label->setText ("mark", juce::dontSendNotification);
    // Setting the value the slider already holds leaves the label alone, so the marker text
    // survives.
    dial.setValueQuietly (0.5); // the value it already holds
    EXPECT_EQ (dial.text(), "mark");

    dial.setValueQuietly (0.25);
    EXPECT_EQ (dial.slider->getValue(), 0.25);
    // Mode 5 shows 0.25 as 25, just as it showed 0.123 as 12 in the mode table.
    EXPECT_EQ (dial.text(), "25");

    dial.setValueQuietly (std::numeric_limits<double>::quiet_NaN());
    // A NaN is ignored, and the slider keeps 0.25.
    EXPECT_EQ (dial.slider->getValue(), 0.25);

    deliverPendingMessages();
    EXPECT_EQ (listener.count, 0);
    EXPECT_EQ (sliderListener.count, 0);
    dial.slider->removeListener (&sliderListener);
    dial.removeChangeListener (&listener);
}
