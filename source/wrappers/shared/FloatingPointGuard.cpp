#include "wrappers/shared/FloatingPointGuard.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

namespace
{
/** The x87 status word's exception flags, stack fault, error summary and busy bits: what a
    host's exceptions depend on. TOP and the condition codes are left as they are. */
constexpr std::uint16_t statusFlagBits = 0x80ff;

/** What fnstenv stores and fldenv loads in 32-bit protected mode: control, status and tag
    words, each in a 32-bit slot, then the last instruction's and operand's pointers. */
struct X87Environment
{
    std::uint32_t controlWord, statusWord, tagWord, pointers[4];
};

std::uint16_t x87ControlWord() noexcept
{
    std::uint16_t cw;
    asm volatile ("fnstcw %0" : "=m"(cw));
    return cw;
}

std::uint16_t x87StatusWord() noexcept
{
    std::uint16_t sw;
    asm volatile ("fnstsw %0" : "=m"(sw));
    return sw;
}

void setX87ControlWord (std::uint16_t cw) noexcept
{
    asm volatile ("fldcw %0" : : "m"(cw));
}

/** The host's control word and status flags back; the status flags only through the whole
    environment. */
void restoreX87 (std::uint16_t controlWord, std::uint16_t statusWord) noexcept
{
    X87Environment env;
    asm volatile ("fnstenv %0" : "=m"(env));
    env.controlWord = (env.controlWord & 0xffff0000u) | controlWord;
    env.statusWord = (env.statusWord & ~(std::uint32_t) statusFlagBits) | (statusWord & statusFlagBits);
    asm volatile ("fldenv %0" : : "m"(env));
}
} // namespace

FloatingPointGuard::FloatingPointGuard() noexcept
    : hostMxcsr (_mm_getcsr()), hostControlWord (x87ControlWord()), hostStatusWord (x87StatusWord())
{
    const std::uint32_t pluginMxcsr = (hostMxcsr & keptMxcsrBits) | allMxcsrExceptionsMasked;

    if (pluginMxcsr != hostMxcsr)
        _mm_setcsr (pluginMxcsr);

    if (hostControlWord != pluginControlWord)
        setX87ControlWord (pluginControlWord);
}

FloatingPointGuard::~FloatingPointGuard() noexcept
{
    if ((x87StatusWord() & statusFlagBits) != (hostStatusWord & statusFlagBits))
        restoreX87 (hostControlWord, hostStatusWord);
    else if (hostControlWord != pluginControlWord)
        setX87ControlWord (hostControlWord);

    // Cheaper than reading it first: the plug-in's arithmetic has nearly always raised a flag.
    _mm_setcsr (hostMxcsr);
}

#else
#include <cfenv>

static_assert (sizeof (std::fenv_t) <= 64, "the host's environment fits its place");

FloatingPointGuard::FloatingPointGuard() noexcept
{
    feholdexcept (reinterpret_cast<std::fenv_t*> (hostEnvironment));
    fesetround (FE_TONEAREST);
}

FloatingPointGuard::~FloatingPointGuard() noexcept
{
    fesetenv (reinterpret_cast<const std::fenv_t*> (hostEnvironment));
}
#endif
