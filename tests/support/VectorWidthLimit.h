#pragma once

#include "dsp/VectorWidth.h"

/** Holds the signal path's loops to registers of at most this many bits for its lifetime. */
struct VectorWidthLimit
{
    explicit VectorWidthLimit (int bits) { VectorWidth::limit (bits); }
    ~VectorWidthLimit() { VectorWidth::limit (VectorWidth::widest); }

    VectorWidthLimit (const VectorWidthLimit&) = delete;
    VectorWidthLimit& operator= (const VectorWidthLimit&) = delete;
};
