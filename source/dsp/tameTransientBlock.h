#pragma once

#include "dsp/TransientShaperCore.h"

/** The attack-cut transient block: starts out neutral; the processor moves its attack amount to cut onsets. */
class tameTransientBlock final : public TransientShaperCore
{
public:
    /** The parameter set the constructor installs and the processor re-applies. */
    static constexpr ParameterSet defaultSet { 0.5f, 0.5f, 0.5f, 0.485f, 0.5f, 0.1f };

    tameTransientBlock() : TransientShaperCore (defaultSet) {}
};
