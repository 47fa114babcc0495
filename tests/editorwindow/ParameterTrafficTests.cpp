/*
 * Tests the parameter traffic between the editor and the processor through the EditorTest fixture.
 * A dial change reaches the processor and the recorded host changes once, with its last value. A
 * processor change moves dials, labels and the on/off button without sending anything back.
 * Buttons A and B and the history button change only the editor. The expected texts fit (2v − 1) ×
 * 100 % for dials 0 and 1, v × 100 % for dial 4, and 20·log10(2v) db for dials 2 and 3, with 0.01
 * and below written as 0.0 db.
 */
#include "CommaLocale.h"
#include "EditorWindowTestSupport.h"

#include <limits>

namespace
{
class ParameterTraffic : public EditorTest
{
protected:
    ParameterTraffic()
    {
        openEditor();
        // Messages posted while the editor opens are handled here, so each test starts with none
        // pending.
        deliverMessages();
    }
};
} // namespace

TEST_F (ParameterTraffic, ADialChangeReachesTheProcessorOnceWithTheLatestValue)
{
    struct Case
    {
        int k;
        std::vector<double> drag;
        juce::String text;
    };
    const Case cases[] = {
        { 0, { 0.6, 0.65, 0.7 }, "40 %" },
        { 1, { 0.499 }, "-0 %" },
        { 1, { 0.0 }, "-100 %" },
        { 2, { 0.3, 0.011 }, "-33.2 db" },
        { 2, { 0.01 }, "0.0 db" },
        { 3, { 0.0 }, "0.0 db" },
        { 3, { 0.25 }, "-6.0 db" },
        { 3, { 1.0 }, "6.0 db" },
        { 4, { 0.5, 0.0 }, "0 %" },
    };

    for (const auto& c : cases)
    {
        host.changes.clear();
        for (double v : c.drag)
            dial (c.k).slider->setValue (v, juce::sendNotificationSync);
        const double latest = dial (c.k).slider->getValue();
        deliverMessages();

        ASSERT_EQ (host.changes.size(), 1u) << "dial " << c.k;
        EXPECT_EQ (host.changes[0].first, c.k);
        EXPECT_EQ (host.changes[0].second, (float) latest);
        EXPECT_NEAR (latest, c.drag.back(), 1.0e-12);
        EXPECT_EQ (processor.getParameter (c.k), (float) latest);
        EXPECT_EQ (valueLabel (c.k).getText(), c.text) << "dial " << c.k;
        EXPECT_EQ (dial (c.k).slider->getValue(), latest) << "the processor's echo moves nothing";
    }
}

TEST_F (ParameterTraffic, HostChangesMoveTheControlsWithoutEcho)
{
    struct Case
    {
        int index;
        float value;
        int label;
        juce::String text;
        double dialValue;
    };
    const Case cases[] = {
        { 0, 0.0f, 0, "-100 %", 0.0 },
        { 0, 1.0f, 0, "100 %", 1.0 },
        { 1, 0.1234f, 1, "-75 %", 0.123 },
        { 2, 0.25f, 2, "-6.0 db", 0.25 },
        { 2, 0.005f, 2, "0.0 db", 0.005 },
        { 3, 0.0f, 3, "0.0 db", 0.0 },
        { 4, 0.0f, 4, "0 %", 0.0 },
        { 4, 1.0f, 4, "100 %", 1.0 },
    };

    for (const auto& c : cases)
    {
        host.changes.clear();
        processor.setParameter (c.index, c.value);
        deliverMessages();

        EXPECT_EQ (valueLabel (c.label).getText(), c.text) << c.index << " " << c.value;
        // A host value between two dial steps lands on a step: 0.1234 shows as 0.123, and (0.123 ×
        // 2 − 1) × 100 = -75.4 is written as -75 %.
        EXPECT_NEAR (dial (c.label).slider->getValue(), c.dialValue, 1.0e-12);
        EXPECT_TRUE (host.changes.empty()) << "nothing goes back to the host";
        EXPECT_EQ (processor.getParameter (c.index), c.value) << "nothing is written back";
    }

    // A value between two steps: every refresh sets the same step and writes the same text.
    processor.setParameter (2, 0.5f);
    processor.setParameter (1, 0.1234f);
    deliverMessages();
    // The label is spoiled first, so only a refresh that rewrites it can bring -75 % back; 0.1234
    // never equals the dial's 0.123, so every refresh rewrites it.
    valueLabel (1).setText ("x", juce::dontSendNotification);
    editor->updateParametersFromFilter();
    EXPECT_EQ (valueLabel (1).getText(), "-75 %");
    EXPECT_EQ (processor.getParameter (1), 0.1234f);

    // A refresh that finds every dial equal to its parameter rewrites no label.
    valueLabel (0).setText ("untouched", juce::dontSendNotification);
    editor->updateParametersFromFilter();
    EXPECT_EQ (valueLabel (0).getText(), "untouched");

    // A parameter that is not a number leaves its dial and label alone.
    processor.setParameter (0, std::numeric_limits<float>::quiet_NaN());
    deliverMessages();
    EXPECT_EQ (valueLabel (0).getText(), "untouched");
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (ParameterTraffic, OnOffFollowsTheParameterAboveZero)
{
    const std::pair<float, bool> cases[] = { { 0.3f, true }, { 0.0f, false }, { 1.0f, true }, { -0.5f, false } };

    for (auto [value, on] : cases)
    {
        // On means a value above zero: 0.3 and 1.0 turn it on, while 0.0 and -0.5 turn it off.
        processor.setParameter (5, value);
        deliverMessages();
        EXPECT_EQ (button (onOffChild).getToggleState(), on) << value;
    }
    EXPECT_TRUE (host.changes.empty());

    // A program change refreshes everything from the program's values.
    processor.setParameter (0, 0.9f);
    // Program 3 still holds its defaults, so dial 0 at 0.5 reads 0 % and on/off at 1.0 is on; the
    // 0.9 went to program 0 only.
    processor.setCurrentProgram (3);
    deliverMessages();
    EXPECT_EQ (valueLabel (0).getText(), "0 %");
    EXPECT_TRUE (button (onOffChild).getToggleState());
}

TEST_F (ParameterTraffic, ButtonClicks)
{
    auto click = [this] (int index)
    {
        button (index).triggerClick();
        deliverMessages();
    };

    click (onOffChild);
    // The on/off parameter starts at 1.0, so the first click turns it off and sends 0.
    EXPECT_FALSE (button (onOffChild).getToggleState());
    EXPECT_EQ (processor.getParameter (5), 0.0f);
    click (onOffChild);
    EXPECT_TRUE (button (onOffChild).getToggleState());
    EXPECT_EQ (processor.getParameter (5), 1.0f);
    EXPECT_EQ (host.changes, (std::vector<std::pair<int, float>> { { 5, 0.0f }, { 5, 1.0f } }));

    // A and B only change their own look.
    host.changes.clear();
    click (aChild);
    click (bChild);
    EXPECT_TRUE (button (aChild).getToggleState());
    EXPECT_TRUE (button (bChild).getToggleState());
    click (aChild);
    EXPECT_FALSE (button (aChild).getToggleState());
    EXPECT_TRUE (host.changes.empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (processor.getParameter (i), i >= 4 ? 1.0f : 0.5f);

    // The history button hides, then shows the history again.
    auto* history = editor->getChildComponent (historyChild);
    click (transChild);
    EXPECT_FALSE (button (transChild).getToggleState());
    EXPECT_FALSE (history->isVisible());
    click (transChild);
    EXPECT_TRUE (history->isVisible());
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (ParameterTraffic, LabelTextsIgnoreTheHostsNumberLocale)
{
    const CommaLocale comma;
    if (! comma.isActive())
        GTEST_SKIP() << "no locale with a decimal comma could be made";

    processor.setParameter (2, 0.25f);
    deliverMessages();
    EXPECT_EQ (valueLabel (2).getText(), "-6.0 db");

    dial (3).slider->setValue (0.011, juce::sendNotificationSync);
    deliverMessages();
    EXPECT_EQ (valueLabel (3).getText(), "-33.2 db");

    editor.reset();
    openEditor();
    // The reopened editor reads each label from the processor: 0.5, 0.5, 0.25, 0.011 and 1.0 give
    // these texts, written with points although the locale uses commas.
    EXPECT_EQ (labelTexts(), (std::vector<juce::String> { "0 %", "0 %", "-6.0 db", "-33.2 db", "100 %" }));
}
