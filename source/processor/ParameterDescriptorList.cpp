/*
 * Keeps parameter descriptor records in an array sized once to the default capacity; add fills
 * them in order, and getDescriptorName reads one back.
 */
#include "processor/ParameterDescriptorList.h"

ParameterDescriptorList::ParameterDescriptorList()
    : capacity (defaultCapacity),
      records (new ParameterDescriptor[(size_t) defaultCapacity])
{
}

void ParameterDescriptorList::add (double lower, double upper, double third, const juce::String& name)
{
    // Once capacity records are held, further adds are dropped silently, so count never exceeds
    // capacity.
    if (count >= capacity)
        return;

    records[(size_t) count] = { lower, upper, third, name };
    ++count;
}

juce::String ParameterDescriptorList::getDescriptorName (int index) const
{
    return records[(size_t) index].name;
}
