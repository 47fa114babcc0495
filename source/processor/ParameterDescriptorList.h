#pragma once

#include "processor/state/ParameterLayout.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The record that carries one parameter's name; its three numbers limit nothing. */
struct ParameterDescriptor
{
    double lower = 0.0;
    double upper = 0.0;
    double third = 0.0;
    juce::String name;
};

/** A fixed-capacity list of parameter descriptors, filled once by the processor. */
class ParameterDescriptorList final
{
public:
    static constexpr int defaultCapacity = ParameterLayout::numParams;

    ParameterDescriptorList();

    /** Fills the next free record. The caller adds at most capacity records. */
    void add (double lower, double upper, double third, const juce::String& name);

    /** The name of record index, 0 to count - 1. */
    juce::String getDescriptorName (int index) const;

    int getCount() const { return count; }

private:
    int capacity;
    int count = 0;
    std::unique_ptr<ParameterDescriptor[]> records;
};
