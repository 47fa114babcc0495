#pragma once

#include "NoticeCounter.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

/** Starts JUCE's GUI side (no display needed) for each test. */
class EditorTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

/** Lets the message loop deliver what is pending (change messages, async updates). */
inline void deliverPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** Paints a component and its visible children into a transparent image of its size. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** An image of one opaque colour. */
inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** A left-button mouse event on component at (x, y), as the mouse source would make it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, float x, float y, juce::Point<float> downAt,
                                      int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y },
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downAt, now, clicks, x != downAt.x || y != downAt.y);
}

using ChangeCounter = NoticeCounter;

/** Counts the slider listener calls. */
struct SliderCounter : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++count; }
    int count = 0;
};
