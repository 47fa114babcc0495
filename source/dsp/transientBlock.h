#pragma once

#include "dsp/TransientShaperCore.h"

/** The attack-boost transient block: emphasises onsets and shortens the sustain. */
class transientBlock final : public TransientShaperCore
{
public:
    /** The parameter set the constructor installs and the processor re-applies. */
    static constexpr ParameterSet defaultSet { 0.74f, 0.2f, 0.512f, 0.42f, 0.34f, 0.1f };

    transientBlock() : TransientShaperCore (defaultSet) {}
};
