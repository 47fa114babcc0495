#include "editor/ImageSlider.h"

#include "nxresource.h"
#include "ResourceDravo.h"

#include <cmath>

namespace
{
/** Track line darkness of the linear styles, enabled and disabled. */
constexpr float verticalTrackAlpha = 0.7f;
constexpr float verticalTrackAlphaDisabled = 0.35f;
constexpr float horizontalTrackAlpha = 0.5f;
constexpr float horizontalTrackAlphaDisabled = 0.3f;

/** A disabled slider draws its thumb at this opacity. */
constexpr float disabledThumbOpacity = 0.6f;

/** The proportion is 0 to 1 for every finite value; an empty range gives NaN, drawn as 0. */
double proportionForDrawing (double proportion)
{
    return std::isnan (proportion) ? 0.0 : juce::jlimit (0.0, 1.0, proportion);
}

/** The vertical track stops this many pixels short of the slider's top and bottom. */
constexpr int verticalTrackInset = 5;

struct DefaultThumb
{
    juce::Slider::SliderStyle style;
    const char* data;
    int numBytes; // the stored length of the resource
};

/** Style and default thumb of each orientation, indexed by the orientation's value. */
const DefaultThumb& defaultThumbFor (int orientation)
{
    static const DefaultThumb table[] = {
        { juce::Slider::LinearHorizontal, nxresource::fader_horizontal, nxresource::fader_horizontalSize },
        { juce::Slider::LinearVertical, nxresource::fader_vertical, nxresource::fader_verticalSize },
        { juce::Slider::RotaryVerticalDrag, ResourceDravo::rotary_knob_sm, ResourceDravo::rotary_knob_smSize },
    };
    return table[orientation];
}
} // namespace

ImageSlider::ImageSlider (const juce::String& name)
    : juce::Slider (name)
{
    setOrientation (vertical);
    defaultValue = 0.0;
}

ImageSlider::~ImageSlider() = default;

void ImageSlider::setOrientation (SliderOrientation orientation)
{
    const auto index = static_cast<int> (orientation);

    if (index < horizontal || index > rotary)
        return;

    const auto& entry = defaultThumbFor (index);
    setSliderStyle (entry.style);
    thumbImage = juce::ImageCache::getFromMemory (entry.data, entry.numBytes);
    thumbOffsetLeft = 0;
    thumbOffsetRight = 0;
}

void ImageSlider::setThumbImage (juce::Image image)
{
    thumbImage = std::move (image);
}

void ImageSlider::setThumbOffsetInImage (int left, int right)
{
    thumbOffsetLeft = left;
    thumbOffsetRight = right;
}

void ImageSlider::setDefaultValue (double value)
{
    defaultValue = value;
}

void ImageSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // The listeners are deliberately left out: the owner hears of the reset through the
    // change message, whether or not the value moved and whether or not we are enabled.
    setValue (defaultValue, juce::dontSendNotification);
    sendChangeMessage();
}

void ImageSlider::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int W = thumbImage.getWidth();
    const int H = thumbImage.getHeight();
    const bool enabled = isEnabled();
    const double p = proportionForDrawing (valueToProportionOfLength (getValue()));

    float tx = 0.0f;
    float ty = 0.0f;
    int srcY = 0;

    switch (getSliderStyle())
    {
        case LinearVertical:
        {
            g.setColour (juce::Colours::black.withAlpha (enabled ? verticalTrackAlpha : verticalTrackAlphaDisabled));
            const float x = (float) w * 0.5f;
            g.drawLine (x, (float) verticalTrackInset, x, (float) (h - verticalTrackInset));
            tx = (float) ((w - W) / 2);
            ty = (float) ((double) (h - H) * (1.0 - p));
            break;
        }

        case LinearHorizontal:
        {
            g.setColour (juce::Colours::black.withAlpha (enabled ? horizontalTrackAlpha : horizontalTrackAlphaDisabled));
            tx = (float) ((double) (w - W) * p);
            const int xi = (int) tx;
            const int row = h / 2;

            // The track breaks where the thumb's visible body lies.
            const int trackEnd = w - thumbOffsetRight;
            g.drawHorizontalLine (row, (float) thumbOffsetLeft, (float) std::max (thumbOffsetLeft, xi + thumbOffsetLeft));
            g.drawHorizontalLine (row, (float) std::min (xi + W - thumbOffsetRight, trackEnd), (float) trackEnd);
            ty = (float) ((h - H) / 2);
            break;
        }

        case RotaryVerticalDrag:
        {
            if (frameSize <= 0)
                return;

            const int frames = H / frameSize;
            const int index = (int) (frames * p);
            srcY = index * frameSize;

            // At the very end of a strip of whole frames, show the last frame rather than
            // the empty area below it.
            if (srcY == H)
                srcY -= frameSize;
            break;
        }

        default:
            break;
    }

    if (! thumbImage.isValid())
        return;

    g.setOpacity (enabled ? 1.0f : disabledThumbOpacity);

    // The frame is picked by its source offset: the strip is drawn at its natural size and
    // never copied, cut or scaled.
    if (getSliderStyle() == RotaryVerticalDrag)
        g.drawImage (thumbImage, 0, 0, W, H, 0, srcY, W, H, false);
    else
        g.drawImage (thumbImage, (int) tx, (int) ty, W, H, 0, 0, W, H, false);
}
