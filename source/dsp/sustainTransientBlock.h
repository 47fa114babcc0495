#pragma once

#include "dsp/TransientShaperCore.h"

/** The sustain transient block: starts out neutral; the processor sets its sustain amount per block. */
class sustainTransientBlock final : public TransientShaperCore
{
public:
    /** The parameter set the constructor installs and the processor re-applies. */
    static constexpr ParameterSet defaultSet { 0.5f, 0.5f, 0.5f, 0.49f, 0.35f, 0.2f };

    sustainTransientBlock() : TransientShaperCore (defaultSet) {}
};
