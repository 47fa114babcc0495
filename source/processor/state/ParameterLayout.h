#pragma once

/**
    The plug-in's parameters and programs, counted and numbered in one place. A parameter's index
    is its number everywhere: for the host, in the live values, in the program table, in the
    saved state and in the editor.
*/
namespace ParameterLayout
{
/** Ten parameters: the six below and four "not-used" ones that hosts still see and save. */
constexpr int numParams = 10;

/** Ten programs, each holding a value of every parameter and a name. */
constexpr int numPrograms = 10;

enum ParameterIndex
{
    attackParam = 0,
    sustainParam,
    inGainParam,
    outGainParam,
    dryWetMixParam,
    onOffParam
};
} // namespace ParameterLayout
