#pragma once

#include "AUBase.h"

/**
    Stand-in for the base of an Audio Unit effect that also takes MIDI: one input and one output
    element, and MIDI events and system-exclusive messages passed to HandleMidiEvent and
    HandleSysEx, which accept them and do nothing unless a subclass says otherwise.
*/
class AUMIDIEffectBase : public AUBase
{
public:
    explicit AUMIDIEffectBase (ComponentInstance instance) : AUBase (instance, 1, 1) {}

    virtual OSStatus HandleMidiEvent (std::uint8_t /*status*/, std::uint8_t /*channel*/, std::uint8_t /*data1*/,
                                      std::uint8_t /*data2*/, std::uint32_t /*offsetSampleFrame*/)
    {
        return noErr;
    }

    virtual OSStatus HandleSysEx (const std::uint8_t* /*data*/, std::uint32_t /*length*/) { return noErr; }

    OSStatus MIDIEvent (std::uint32_t status, std::uint32_t data1, std::uint32_t data2,
                        std::uint32_t offsetSampleFrame) override
    {
        constexpr std::uint32_t statusMask = 0xF0, channelMask = 0x0F, dataMask = 0x7F;
        return HandleMidiEvent ((std::uint8_t) (status & statusMask), (std::uint8_t) (status & channelMask),
                                (std::uint8_t) (data1 & dataMask), (std::uint8_t) (data2 & dataMask),
                                offsetSampleFrame);
    }

    OSStatus SysEx (const std::uint8_t* data, std::uint32_t length) override
    {
        return HandleSysEx (data, length);
    }
};
