/*
 * Checks the editor built over a processor in a test fixture, without a host. It checks the
 * editor's sixteen children, their bounds, skins and defaults, and the label texts the constructor
 * derives from the stored parameters. It also checks the painted background, closing the editor
 * with messages still pending, two instances side by side, and the processor's editor factory.
 * Images are compared by pixel data shared with the image cache, or pixel by pixel against the
 * decoded PNG resources.
 */
#include "EditorWindowTestSupport.h"

#include "editor/imageAnimator.h"
#include "editor/waveDisplay.h"

#include "HolmdarvenRC.h"

#include <cmath>
#include <limits>

namespace
{
using EditorWindow = EditorTest;

// Compares ImagePixelData pointers, so this is true only when the image is the very bitmap the
// image cache holds for that resource; an equal copy does not count.
bool sharesPixels (const juce::Image& a, const char* resource, int size)
{
    return a.isValid() && a.getPixelData() == juce::ImageCache::getFromMemory (resource, size).getPixelData();
}
} // namespace

TEST_F (EditorWindow, BuildsItsSixteenChildrenInOrderWithTheirBounds)
{
    openEditor();
    // The editor must have exactly the EditorChild count of children before the loops below index
    // them.
    ASSERT_EQ (editor->getNumChildComponents(), numEditorChildren);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 600, 670));

    // Rows follow EditorChild order: five dials, five value labels, the glow, four buttons, then
    // the history display.
    const juce::Rectangle<int> bounds[numEditorChildren] = {
        { 61, 204, 150, 150 }, { 392, 204, 150, 150 }, { 59, 395, 150, 150 }, { 397, 396, 150, 150 }, { 214, 282, 180, 180 },
        { 20, 332, 48, 24 }, { 540, 332, 48, 24 }, { 20, 512, 48, 28 }, { 540, 512, 48, 28 }, { 284, 468, 48, 28 },
        { 221, 1, 163, 291 },
        { 57, 26, 97, 97 }, { 235, 79, 67, 67 }, { 309, 79, 67, 67 }, { 452, 99, 85, 37 },
        { 400, 36, 188, 60 },
    };
    for (int i = 0; i < numEditorChildren; ++i)
    {
        EXPECT_EQ (editor->getChildComponent (i)->getBounds(), bounds[i]) << "child " << i;
        EXPECT_TRUE (editor->getChildComponent (i)->isVisible()) << "child " << i;
    }

    // Only type checks: child<> fails the test when the child is not of that class.
    child<imageAnimator> (glowChild);
    child<waveDisplay> (historyChild);

    // The dials: their strips shared with the image cache, their defaults, their own labels hidden.
    for (int k = 0; k < 5; ++k)
    {
        auto& d = dial (k);
        // Index 4 is dry/wet, which has default 1.0, the sensativity strip and a 180-wide slider;
        // the other dials have default 0.5 and are 150 wide.
        const bool big = k == 4;
        EXPECT_EQ (d.slider->getDefaultValue(), big ? 1.0 : 0.5) << "dial " << k;
        EXPECT_FALSE (d.label->isVisible()) << "dial " << k;
        EXPECT_EQ (d.label->getText(), "0.0") << "label mode 25 writes nothing";
        EXPECT_TRUE (big ? sharesPixels (d.slider->getThumbImage(), HolmdarvenRC::sensativity, HolmdarvenRC::sensativitySize)
                         : sharesPixels (d.slider->getThumbImage(), HolmdarvenRC::maindial, HolmdarvenRC::maindialSize))
            << "dial " << k;
        EXPECT_EQ (d.slider->getWidth(), big ? 180 : 150);
    }

    for (int k = 0; k < 5; ++k)
    {
        auto& label = valueLabel (k);
        EXPECT_EQ (label.getName(), "new label");
        EXPECT_EQ (label.getFont().getHeight(), 15.0f);
        EXPECT_TRUE (label.getFont().getTypefaceName() == "Arial" || label.getFont().getTypefaceName() == "Liberation Sans");
        EXPECT_EQ (label.getJustificationType().getFlags(), juce::Justification::centredLeft);
        EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff434343));
    }

    // On every button the over image shares the normal image's resource. On/off and trans start
    // toggled on; A and B start off.
    const struct
    {
        int index;
        const char* normal; int normalSize;
        const char* down; int downSize;
        bool on;
    } buttons[] = {
        { onOffChild, HolmdarvenRC::main_off, HolmdarvenRC::main_offSize, HolmdarvenRC::main_on, HolmdarvenRC::main_onSize, true },
        { aChild, HolmdarvenRC::a_norm, HolmdarvenRC::a_normSize, HolmdarvenRC::a_pressed, HolmdarvenRC::a_pressedSize, false },
        { bChild, HolmdarvenRC::b_norm, HolmdarvenRC::b_normSize, HolmdarvenRC::b_pressed, HolmdarvenRC::b_pressedSize, false },
        { transChild, HolmdarvenRC::trans_off, HolmdarvenRC::trans_offSize, HolmdarvenRC::trans_on, HolmdarvenRC::trans_onSize, true },
    };
    for (const auto& b : buttons)
    {
        auto& button = this->button (b.index);
        EXPECT_EQ (button.getName(), "new button");
        EXPECT_TRUE (sharesPixels (button.getNormalImage(), b.normal, b.normalSize)) << b.index;
        EXPECT_TRUE (sharesPixels (button.getOverImage(), b.normal, b.normalSize)) << b.index;
        EXPECT_TRUE (sharesPixels (button.getDownImage(), b.down, b.downSize)) << b.index;
        EXPECT_TRUE (button.getClickingTogglesState());
        EXPECT_EQ (button.getToggleState(), b.on) << b.index;
    }

    // Where they overlap, the glow lies over the dry/wet dial's top rows, A and B over the glow.
    editor->setVisible (true);
    EXPECT_EQ (editor->getComponentAt (300, 286), editor->getChildComponent (glowChild));
    EXPECT_EQ (editor->getComponentAt (260, 100), editor->getChildComponent (aChild));
}

TEST_F (EditorWindow, ConstructorLabelsFollowTheDialsWithoutAFloor)
{
    struct Case
    {
        int parameter;
        float value;
        std::vector<juce::String> texts;
        bool onOff;
        const char* why;
    };
    // The expected texts fit attack as (v − 0.5)·200 % and the gains as 20·log10(2v) dB. For
    // example, 0.123 gives −75.4, shown as −75 %. For the gains, 0.005 doubles to 0.01, which
    // gives −40 dB, and 5.0 is clamped to 1.0, which gives 6.0 dB.
    const Case cases[] = {
        { 0, 0.5f, { "0 %", "0 %", "-0.0 db", "-0.0 db", "100 %" }, true, "defaults" },
        { 2, 0.005f, { "0 %", "0 %", "-40.0 db", "-0.0 db", "100 %" }, true, "no 0.0 db floor here" },
        { 2, 0.0f, { "0 %", "0 %", "-inf db", "-0.0 db", "100 %" }, true, "zero gain shows minus infinity" },
        { 0, 0.1234f, { "-75 %", "0 %", "-0.0 db", "-0.0 db", "100 %" }, true, "from the dial's step, 0.123" },
        { 3, 5.0f, { "0 %", "0 %", "-0.0 db", "6.0 db", "100 %" }, true, "constrained to the range" },
        { 5, 0.3f, { "0 %", "0 %", "-0.0 db", "-0.0 db", "100 %" }, true, "on/off is on above 0" },
        { 5, 0.0f, { "0 %", "0 %", "-0.0 db", "-0.0 db", "100 %" }, false, "on/off off at 0" },
        { 5, std::nanf (""), { "0 %", "0 %", "-0.0 db", "-0.0 db", "100 %" }, false, "not a number is off" },
    };

    for (const auto& c : cases)
    {
        // Each case starts from the same state, whatever the previous case left: program 0, then
        // every parameter set explicitly, with dry/wet and on/off (4 and 5) at 1.0.
        processor.setCurrentProgram (0);
        for (int i = 0; i < 6; ++i)
            processor.setParameter (i, i == 4 || i == 5 ? 1.0f : 0.5f);
        processor.setParameter (c.parameter, c.value);
        // The setup's own messages are delivered and recorded before the clear, so only what
        // opening the editor causes is checked below.
        deliverMessages();
        host.changes.clear();

        openEditor();
        EXPECT_EQ (labelTexts(), c.texts) << c.why;
        EXPECT_EQ (button (onOffChild).getToggleState(), c.onOff) << c.why;

        // The constructor sends nothing: no parameter reaches the host, none is written back.
        deliverMessages();
        EXPECT_TRUE (host.changes.empty()) << c.why;
        // NaN never equals itself, so that case passes on isnan instead.
        EXPECT_TRUE (processor.getParameter (c.parameter) == c.value || std::isnan (c.value)) << c.why;
        EXPECT_EQ (labelTexts(), c.texts) << c.why;
        // The editor is deleted here so that the next case's openEditor builds from that case's
        // state.
        editor.reset();
    }
}

TEST_F (EditorWindow, PaintsTheSkinBehindItsChildren)
{
    openEditor();
    // Renders the editor into an image without putting it on screen.
    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto back = juce::ImageCache::getFromMemory (HolmdarvenRC::back, HolmdarvenRC::backSize);

    // The background is opaque, so where no child lies the snapshot must equal it exactly.
    EXPECT_FALSE (back.hasAlphaChannel());
    ASSERT_EQ (shot.getWidth(), 600);
    // A corner and a point between the dials, where no child lies, show the background as it is.
    for (auto p : { juce::Point<int> (2, 2), juce::Point<int> (597, 667), juce::Point<int> (300, 600) })
        EXPECT_EQ (shot.getPixelAt (p.x, p.y).getARGB(), back.getPixelAt (p.x, p.y).getARGB()) << p.toString();
}

TEST_F (EditorWindow, ClosingWithMessagesPendingAndReopeningIsSafe)
{
    for (int round = 0; round < 3; ++round)
    {
        openEditor();
        // sendNotificationSync calls the slider's listeners at once; anything they post is still
        // queued when the editor is deleted two lines below.
        dial (1).slider->setValue (0.25, juce::sendNotificationSync); // a dial message pending
        processor.setParameter (0, 0.75f);                             // and a processor message
        editor.reset();
        deliverMessages(); // nothing may reach the deleted editor
    }

    EXPECT_TRUE (host.changes.empty());
    // Parameter 1 is still 0.5 and nothing reached the host, so the dial change pending in each
    // round was dropped along with its editor.
    EXPECT_EQ (processor.getParameter (1), 0.5f);

    // Two editors of two instances side by side.
    QuenbrookAudioProcessor other;
    openEditor();
    QuenbrookAudioProcessorEditor second (&other);
    other.setParameter (0, 0.0f);
    deliverMessages();
    // This editor still shows the 0.75 set in the last round, since (0.75 − 0.5)·200 = 50 %. The
    // other instance shows its 0.0 as −100 %, so each editor follows only its own processor.
    EXPECT_EQ (valueLabel (0).getText(), "50 %");
    EXPECT_EQ (dynamic_cast<juce::Label*> (second.getChildComponent (attackLabelChild))->getText(), "-100 %");

    // Every editor shows the glow at half the stored opacity; the image cache's strip keeps it.
    juce::MemoryInputStream png (HolmdarvenRC::glowmeter, (size_t) HolmdarvenRC::glowmeterSize, false);
    const auto stored = juce::PNGImageFormat().decodeImage (png);
    const auto cached = juce::ImageCache::getFromMemory (HolmdarvenRC::glowmeter, HolmdarvenRC::glowmeterSize);
    const auto& mine = child<imageAnimator> (glowChild).getStrip();
    const auto& theirs = dynamic_cast<imageAnimator*> (second.getChildComponent (glowChild))->getStrip();
    int opaquePixels = 0;

    // Samples every seventh row and fifth column to keep the loop short. The cached strip must
    // keep the PNG's alpha, and every fully opaque stored pixel must be 127 in both editors'
    // strips.
    for (int y = 0; y < stored.getHeight(); y += 7)
        for (int x = 0; x < stored.getWidth(); x += 5)
        {
            const auto alpha = stored.getPixelAt (x, y).getAlpha();
            ASSERT_EQ (cached.getPixelAt (x, y).getAlpha(), alpha);

            if (alpha == 255)
            {
                ++opaquePixels;
                ASSERT_EQ (mine.getPixelAt (x, y).getAlpha(), 127);
                ASSERT_EQ (theirs.getPixelAt (x, y).getAlpha(), 127);
            }
        }
    // Ensures the sampled grid hit at least one opaque pixel, so the halving check above actually
    // ran.
    EXPECT_GT (opaquePixels, 0);
}

TEST_F (EditorWindow, TheProcessorAnswersWithThisEditor)
{
    EXPECT_TRUE (processor.hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditorIfNeeded());
    EXPECT_NE (dynamic_cast<QuenbrookAudioProcessorEditor*> (made.get()), nullptr);
    EXPECT_EQ (&made->processor, &processor);

    // Tells the processor its editor is going away before the unique_ptr deletes it at scope end,
    // so the processor keeps no pointer to a deleted editor.
    processor.editorBeingDeleted (made.get());
}
