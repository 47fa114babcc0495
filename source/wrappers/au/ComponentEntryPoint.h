#pragma once

#include "AudioUnitCalls.h"
#include "AudioUnitTypes.h"

#include <new>

/**
    The component dispatcher for an Audio Unit class: the open call makes a new `UnitClass` for
    the instance and keeps it as the instance's storage, the close call deletes it, and every
    other call goes to the unit's ComponentEntryDispatch.
*/
template <class UnitClass>
struct ComponentEntryPoint
{
    static ComponentResult Dispatch (ComponentParameters* params, void* storage)
    {
        if (params == nullptr)
            return badComponentSelector;

        if (params->what == kComponentOpenSelect)
        {
            auto instance = static_cast<ComponentInstance> (params->arguments);

            if (instance == nullptr || storage != nullptr)
                return badComponentSelector;

            auto* unit = new (std::nothrow) UnitClass (instance);

            if (unit == nullptr)
                return badComponentSelector;

            SetComponentInstanceStorage (instance, unit);
            return noErr;
        }

        auto* unit = static_cast<UnitClass*> (storage);

        if (params->what == kComponentCloseSelect)
        {
            delete unit;

            if (auto instance = static_cast<ComponentInstance> (params->arguments))
                SetComponentInstanceStorage (instance, nullptr);

            return noErr;
        }

        return UnitClass::ComponentEntryDispatch (params, unit);
    }
};
