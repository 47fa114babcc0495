#pragma once

#include "GuiTestSupport.h"
#include "MessageDelivery.h"
#include "NoticeCounter.h"

/** Lets the message loop deliver what is pending (change messages, async updates). */
inline void deliverPendingMessages()
{
    deliverMessagesFor (20);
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
