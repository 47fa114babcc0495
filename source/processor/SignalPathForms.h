#pragma once

#include "dsp/VectorWidth.h"

/**
    The instruction-set forms of the processor's signal path, kept out of the processor's face:
    the same stages and the same bits in every form, the widest the machine has chosen at run
    time (VectorWidth). For the processor's own source; the detector dispatches its recursion
    itself (TransientDetector).
*/
namespace SignalPathForms
{
#ifdef HOLMDARVEN_HAS_WIDE_VECTORS
/** Runs stages with every call in it inlined and compiled for AVX2's registers, so that the
    element-wise loops run in the wider vectors (with AVX-512's the loops ran no faster, and the
    serial passes after them slower). */
template <typename Stages>
__attribute__ ((flatten)) HOLMDARVEN_TARGET_AVX2 void runForAvx2 (const Stages& stages) noexcept
{
    stages();
}
#endif
} // namespace SignalPathForms
