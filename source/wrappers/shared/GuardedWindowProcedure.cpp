// The form of GuardedWindowProcedure for platforms whose hosts reach the framework's code only
// through the plug-in's own entries (CMake picks it for every build but Windows): nothing to do.

#include "wrappers/shared/GuardedWindowProcedure.h"

void GuardedWindowProcedure::install (void*) noexcept
{
}

void GuardedWindowProcedure::installOnMessageWindow() noexcept
{
}
