#pragma once

#include "AudioUnitTypes.h"

/**
    How the macOS bundle registers its Audio Unit: an effect, its subtype the four characters of
    the build's VST unique ID, its manufacturer code made from the maker's name. The bundle's
    property list (Info.plist.in beside this file) carries the same codes and name.
*/
namespace AudioUnitComponent
{
constexpr OSType type = fourCharCode ("aufx");
constexpr OSType subtype = fourCharCode ("Q81k");
constexpr OSType manufacturer = fourCharCode ("Mlvd");
constexpr const char* name = "Malverdo: HOLMDARVEN64";

constexpr AudioComponentDescription description { type, subtype, manufacturer, 0, 0 };
} // namespace AudioUnitComponent
