#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuenbrookAudioProcessor;
class rotaryDial;
class imageAnimator;
class waveDisplay;

/**
    The plug-in's editor window, 600 by 670 pixels, drawn from the skin's background picture:
    five film-strip dials with their value labels, the glow animation, the on/off, A, B and
    history buttons and the transient history display.

    Values travel both ways on the message thread: a dial's change message is passed to the
    processor (which tells the host), and the processor's change message moves the dials, labels
    and on/off button to the live parameters without anything being sent back.
*/
class QuenbrookAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                            public juce::ChangeListener,
                                            public juce::Button::Listener
{
public:
    static constexpr int editorWidth = 600;
    static constexpr int editorHeight = 670;

    /** Builds the window for the processor that creates it; the processor outlives the editor. */
    explicit QuenbrookAudioProcessorEditor (QuenbrookAudioProcessor* ownerProcessor);
    ~QuenbrookAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A dial's change passes its value to the processor; the processor's moves the controls. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** On/off sets the on/off parameter, the history button shows or hides the history. */
    void buttonClicked (juce::Button* button) override;

    /** Moves the dials, their labels and the on/off button to the processor's live parameters,
        sending nothing back to the processor or the host. */
    void updateParametersFromFilter();

private:
    static constexpr int numDials = 5;

    QuenbrookAudioProcessor& getOwner() const noexcept;
    rotaryDial* getDial (int index) const noexcept;
    juce::Label* getValueLabel (int index) const noexcept;

    juce::Image background;

    std::unique_ptr<rotaryDial> attackDial;
    std::unique_ptr<rotaryDial> sustainDial;
    std::unique_ptr<rotaryDial> inGainDial;
    std::unique_ptr<rotaryDial> outGainDial;
    std::unique_ptr<rotaryDial> dryWetDial;

    std::unique_ptr<juce::Label> attackLabel;
    std::unique_ptr<juce::Label> sustainLabel;
    std::unique_ptr<juce::Label> inGainLabel;
    std::unique_ptr<juce::Label> outGainLabel;
    std::unique_ptr<juce::Label> dryWetLabel;

    std::unique_ptr<juce::ImageButton> onOffButton;
    std::unique_ptr<juce::ImageButton> aButton;
    std::unique_ptr<juce::ImageButton> bButton;
    std::unique_ptr<juce::ImageButton> transButton;

    std::unique_ptr<imageAnimator> glowMeter;
    std::unique_ptr<waveDisplay> historyDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenbrookAudioProcessorEditor)
};
