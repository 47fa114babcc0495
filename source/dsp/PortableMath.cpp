#include "dsp/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

// The powers take the steps of the double-precision pow of Arm's optimized-routines, which
// glibc ships, in its form without fused multiply-adds. Its constants (the exponential's
// polynomial, the split of ln 2 / 128, the logarithms of the two bases as glibc's pow forms
// them) are used here under that project's licence:
//
//   Copyright (c) 2018, Arm Limited. SPDX-License-Identifier: MIT OR Apache-2.0 WITH LLVM-exception
//
//   Permission is hereby granted, free of charge, to any person obtaining a copy of this
//   software and associated documentation files (the "Software"), to deal in the Software
//   without restriction, including without limitation the rights to use, copy, modify, merge,
//   publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons
//   to whom the Software is furnished to do so, subject to the following conditions:
//
//   The above copyright notice and this permission notice shall be included in all copies or
//   substantial portions of the Software.
//
//   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
//   INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
//   PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE
//   FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR
//   OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
//   DEALINGS IN THE SOFTWARE.
//
// Every expression keeps that code's order of operations: the results are its results only so.

namespace
{
std::uint64_t bitsOf (double x) noexcept
{
    std::uint64_t u;
    std::memcpy (&u, &x, sizeof (u));
    return u;
}

double fromBits (std::uint64_t u) noexcept
{
    double x;
    std::memcpy (&x, &u, sizeof (x));
    return x;
}

/** Sign and exponent bits. */
std::uint32_t top12 (double x) noexcept { return (std::uint32_t) (bitsOf (x) >> 52); }

constexpr double infinity = std::numeric_limits<double>::infinity();

//==============================================================================
// exp (x + tail) = 2^(k/128) exp (r): k the nearest integer to x * 128 / ln 2, r what is left.
constexpr int expTableBits = 7;
constexpr std::uint64_t expTableSize = 1u << expTableBits;
constexpr double invLn2N = 0x1.71547652b82fep0 * (double) expTableSize;
constexpr double negLn2HiN = -0x1.62e42fefa0000p-8;
constexpr double negLn2LoN = -0x1.cf79abc9e3b3ap-47;
/** Added and taken off again: rounds to an integer, which lands in the low bits. */
constexpr double roundingShift = 0x1.8p52;
// exp (r) - 1 - r ~= r^2 (C2 + r C3) + r^4 (C4 + r C5) for |r| <= ln 2 / 256.
constexpr double C2 = 0x1.ffffffffffdbdp-2;
constexpr double C3 = 0x1.555555555543cp-3;
constexpr double C4 = 0x1.55555cf172b91p-5;
constexpr double C5 = 0x1.1111167a4d017p-7;

/** 2^(k/128) = H (1 + T) for k = 0 to 127, as { T, H - (k << 45) } in bits: adding k's
    exponent part to the second gives H scaled. Made by tools/mathcheck/make_exp_table.py. */
constexpr std::uint64_t powersOfTwo[expTableSize][2] = {
    { 0x0000000000000000, 0x3ff0000000000000 },
    { 0x3c9b3b4f1a88bf6e, 0x3feff63da9fb3335 },
    { 0xbc7160139cd8dc5d, 0x3fefec9a3e778061 },
    { 0xbc905e7a108766d1, 0x3fefe315e86e7f85 },
    { 0x3c8cd2523567f613, 0x3fefd9b0d3158574 },
    { 0xbc8bce8023f98efa, 0x3fefd06b29ddf6de },
    { 0x3c60f74e61e6c861, 0x3fefc74518759bc8 },
    { 0x3c90a3e45b33d399, 0x3fefbe3ecac6f383 },
    { 0x3c979aa65d837b6d, 0x3fefb5586cf9890f },
    { 0x3c8eb51a92fdeffc, 0x3fefac922b7247f7 },
    { 0x3c3ebe3d702f9cd1, 0x3fefa3ec32d3d1a2 },
    { 0xbc6a033489906e0b, 0x3fef9b66affed31b },
    { 0xbc9556522a2fbd0e, 0x3fef9301d0125b51 },
    { 0xbc5080ef8c4eea55, 0x3fef8abdc06c31cc },
    { 0xbc91c923b9d5f416, 0x3fef829aaea92de0 },
    { 0x3c80d3e3e95c55af, 0x3fef7a98c8a58e51 },
    { 0xbc801b15eaa59348, 0x3fef72b83c7d517b },
    { 0xbc8f1ff055de323d, 0x3fef6af9388c8dea },
    { 0x3c8b898c3f1353bf, 0x3fef635beb6fcb75 },
    { 0xbc96d99c7611eb26, 0x3fef5be084045cd4 },
    { 0x3c9aecf73e3a2f60, 0x3fef54873168b9aa },
    { 0xbc8fe782cb86389d, 0x3fef4d5022fcd91d },
    { 0x3c8a6f4144a6c38d, 0x3fef463b88628cd6 },
    { 0x3c807a05b0e4047d, 0x3fef3f49917ddc96 },
    { 0x3c968efde3a8a894, 0x3fef387a6e756238 },
    { 0x3c875e18f274487d, 0x3fef31ce4fb2a63f },
    { 0x3c80472b981fe7f2, 0x3fef2b4565e27cdd },
    { 0xbc96b87b3f71085e, 0x3fef24dfe1f56381 },
    { 0x3c82f7e16d09ab31, 0x3fef1e9df51fdee1 },
    { 0xbc3d219b1a6fbffa, 0x3fef187fd0dad990 },
    { 0x3c8b3782720c0ab4, 0x3fef1285a6e4030b },
    { 0x3c6e149289cecb8f, 0x3fef0cafa93e2f56 },
    { 0x3c834d754db0abb6, 0x3fef06fe0a31b715 },
    { 0x3c864201e2ac744c, 0x3fef0170fc4cd831 },
    { 0x3c8fdd395dd3f84a, 0x3feefc08b26416ff },
    { 0xbc86a3803b8e5b04, 0x3feef6c55f929ff1 },
    { 0xbc924aedcc4b5068, 0x3feef1a7373aa9cb },
    { 0xbc9907f81b512d8e, 0x3feeecae6d05d866 },
    { 0xbc71d1e83e9436d2, 0x3feee7db34e59ff7 },
    { 0xbc991919b3ce1b15, 0x3feee32dc313a8e5 },
    { 0x3c859f48a72a4c6d, 0x3feedea64c123422 },
    { 0xbc9312607a28698a, 0x3feeda4504ac801c },
    { 0xbc58a78f4817895b, 0x3feed60a21f72e2a },
    { 0xbc7c2c9b67499a1b, 0x3feed1f5d950a897 },
    { 0x3c4363ed60c2ac11, 0x3feece086061892d },
    { 0x3c9666093b0664ef, 0x3feeca41ed1d0057 },
    { 0x3c6ecce1daa10379, 0x3feec6a2b5c13cd0 },
    { 0x3c93ff8e3f0f1230, 0x3feec32af0d7d3de },
    { 0x3c7690cebb7aafb0, 0x3feebfdad5362a27 },
    { 0x3c931dbdeb54e077, 0x3feebcb299fddd0d },
    { 0xbc8f94340071a38e, 0x3feeb9b2769d2ca7 },
    { 0xbc87deccdc93a349, 0x3feeb6daa2cf6642 },
    { 0xbc78dec6bd0f385f, 0x3feeb42b569d4f82 },
    { 0xbc861246ec7b5cf6, 0x3feeb1a4ca5d920f },
    { 0x3c93350518fdd78e, 0x3feeaf4736b527da },
    { 0x3c7b98b72f8a9b05, 0x3feead12d497c7fd },
    { 0x3c9063e1e21c5409, 0x3feeab07dd485429 },
    { 0x3c34c7855019c6ea, 0x3feea9268a5946b7 },
    { 0x3c9432e62b64c035, 0x3feea76f15ad2148 },
    { 0xbc8ce44a6199769f, 0x3feea5e1b976dc09 },
    { 0xbc8c33c53bef4da8, 0x3feea47eb03a5585 },
    { 0xbc845378892be9ae, 0x3feea34634ccc320 },
    { 0xbc93cedd78565858, 0x3feea23882552225 },
    { 0x3c5710aa807e1964, 0x3feea155d44ca973 },
    { 0xbc93b3efbf5e2228, 0x3feea09e667f3bcd },
    { 0xbc6a12ad8734b982, 0x3feea012750bdabf },
    { 0xbc6367efb86da9ee, 0x3fee9fb23c651a2f },
    { 0xbc80dc3d54e08851, 0x3fee9f7df9519484 },
    { 0xbc781f647e5a3ecf, 0x3fee9f75e8ec5f74 },
    { 0xbc86ee4ac08b7db0, 0x3fee9f9a48a58174 },
    { 0xbc8619321e55e68a, 0x3fee9feb564267c9 },
    { 0x3c909ccb5e09d4d3, 0x3feea0694fde5d3f },
    { 0xbc7b32dcb94da51d, 0x3feea11473eb0187 },
    { 0x3c94ecfd5467c06b, 0x3feea1ed0130c132 },
    { 0x3c65ebe1abd66c55, 0x3feea2f336cf4e62 },
    { 0xbc88a1c52fb3cf42, 0x3feea427543e1a12 },
    { 0xbc9369b6f13b3734, 0x3feea589994cce13 },
    { 0xbc805e843a19ff1e, 0x3feea71a4623c7ad },
    { 0xbc94d450d872576e, 0x3feea8d99b4492ed },
    { 0x3c90ad675b0e8a00, 0x3feeaac7d98a6699 },
    { 0x3c8db72fc1f0eab4, 0x3feeace5422aa0db },
    { 0xbc65b6609cc5e7ff, 0x3feeaf3216b5448c },
    { 0x3c7bf68359f35f44, 0x3feeb1ae99157736 },
    { 0xbc93091fa71e3d83, 0x3feeb45b0b91ffc6 },
    { 0xbc5da9b88b6c1e29, 0x3feeb737b0cdc5e5 },
    { 0xbc6c23f97c90b959, 0x3feeba44cbc8520f },
    { 0xbc92434322f4f9aa, 0x3feebd829fde4e50 },
    { 0xbc85ca6cd7668e4b, 0x3feec0f170ca07ba },
    { 0x3c71affc2b91ce27, 0x3feec49182a3f090 },
    { 0x3c6dd235e10a73bb, 0x3feec86319e32323 },
    { 0xbc87c50422622263, 0x3feecc667b5de565 },
    { 0x3c8b1c86e3e231d5, 0x3feed09bec4a2d33 },
    { 0xbc91bbd1d3bcbb15, 0x3feed503b23e255d },
    { 0x3c90cc319cee31d2, 0x3feed99e1330b358 },
    { 0x3c8469846e735ab3, 0x3feede6b5579fdbf },
    { 0xbc82dfcd978e9db4, 0x3feee36bbfd3f37a },
    { 0x3c8c1a7792cb3387, 0x3feee89f995ad3ad },
    { 0xbc907b8f4ad1d9fa, 0x3feeee07298db666 },
    { 0xbc55c3d956dcaeba, 0x3feef3a2b84f15fb },
    { 0xbc90a40e3da6f640, 0x3feef9728de5593a },
    { 0xbc68d6f438ad9334, 0x3feeff76f2fb5e47 },
    { 0xbc91eee26b588a35, 0x3fef05b030a1064a },
    { 0x3c74ffd70a5fddcd, 0x3fef0c1e904bc1d2 },
    { 0xbc91bdfbfa9298ac, 0x3fef12c25bd71e09 },
    { 0x3c736eae30af0cb3, 0x3fef199bdd85529c },
    { 0x3c8ee3325c9ffd94, 0x3fef20ab5fffd07a },
    { 0x3c84e08fd10959ac, 0x3fef27f12e57d14b },
    { 0x3c63cdaf384e1a67, 0x3fef2f6d9406e7b5 },
    { 0x3c676b2c6c921968, 0x3fef3720dcef9069 },
    { 0xbc808a1883ccb5d2, 0x3fef3f0b555dc3fa },
    { 0xbc8fad5d3ffffa6f, 0x3fef472d4a07897c },
    { 0xbc900dae3875a949, 0x3fef4f87080d89f2 },
    { 0x3c74a385a63d07a7, 0x3fef5818dcfba487 },
    { 0xbc82919e2040220f, 0x3fef60e316c98398 },
    { 0x3c8e5a50d5c192ac, 0x3fef69e603db3285 },
    { 0x3c843a59ac016b4b, 0x3fef7321f301b460 },
    { 0xbc82d52107b43e1f, 0x3fef7c97337b9b5f },
    { 0xbc892ab93b470dc9, 0x3fef864614f5a129 },
    { 0x3c74b604603a88d3, 0x3fef902ee78b3ff6 },
    { 0x3c83c5ec519d7271, 0x3fef9a51fbc74c83 },
    { 0xbc8ff7128fd391f0, 0x3fefa4afa2a490da },
    { 0xbc8dae98e223747d, 0x3fefaf482d8e67f1 },
    { 0x3c8ec3bc41aa2008, 0x3fefba1bee615a27 },
    { 0x3c842b94c3a9eb32, 0x3fefc52b376bba97 },
    { 0x3c8a64a931d185ee, 0x3fefd0765b6e4540 },
    { 0xbc8e37bae43be3ed, 0x3fefdbfdad9cbe14 },
    { 0x3c77893b4d91cd9d, 0x3fefe7c1819e90d8 },
    { 0x3c5305c14160cc89, 0x3feff3c22b8f71f1 },
};

/** The result scale (1 + tmp) where scale's exponent may have left the range of a double:
    an overflow for k > 0, a result in or near the subnormal range for k < 0. */
double scaleOutOfRange (double tmp, std::uint64_t sbits, std::uint64_t ki) noexcept
{
    if ((ki & 0x80000000) == 0)
    {
        sbits -= 1009ull << 52;
        const double scale = fromBits (sbits);
        return 0x1p1009 * (scale + scale * tmp);
    }

    sbits += 1022ull << 52;
    const double scale = fromBits (sbits);
    double y = scale + scale * tmp;

    if (std::fabs (y) < 1.0)
    {
        // Rounded to the precision it will have before it is scaled into the subnormal range.
        const double one = y < 0.0 ? -1.0 : 1.0;
        double lo = scale - y + scale * tmp;
        const double hi = one + y;
        lo = one - hi + y + lo;
        y = (hi + lo) - one;

        if (y == 0.0)
            y = fromBits (sbits & 0x8000000000000000);
    }

    return 0x1p-1022 * y;
}

/** exp (x + xtail), |xtail| small beside x. */
double exponential (double x, double xtail) noexcept
{
    std::uint32_t abstop = top12 (x) & 0x7ff;

    if (abstop - top12 (0x1p-54) >= top12 (512.0) - top12 (0x1p-54))
    {
        if (abstop - top12 (0x1p-54) >= 0x80000000)
            return 1.0 + x; // tiny x

        if (abstop >= top12 (1024.0))
            return (bitsOf (x) >> 63) != 0 ? 0.0 : infinity;

        abstop = 0; // large x: the scale may leave the range
    }

    const double z = invLn2N * x;
    double kd = z + roundingShift;
    const std::uint64_t ki = bitsOf (kd);
    kd -= roundingShift;

    double r = x + kd * negLn2HiN + kd * negLn2LoN;
    r += xtail;

    const std::uint64_t index = ki % expTableSize;
    const std::uint64_t top = ki << (52 - expTableBits);
    const double tail = fromBits (powersOfTwo[index][0]);
    const std::uint64_t sbits = powersOfTwo[index][1] + top;

    const double r2 = r * r;
    const double tmp = tail + r + r2 * (C2 + r * C3) + r2 * r2 * (C4 + r * C5);

    if (abstop == 0)
        return scaleOutOfRange (tmp, sbits, ki);

    const double scale = fromBits (sbits);
    return scale + scale * tmp;
}

//==============================================================================
/** A base b, positive and not 1, with ln b as the pair (hi, lo) that glibc's pow forms for it. */
struct Base
{
    double b, logHi, logLo;
};

constexpr Base ten { 10.0, 0x1.26bb1bbb55516p+1, -0x1.f48ad482p-53 };
constexpr Base oneThousandth { 0.001, -0x1.ba18a998fffap+2, -0x1.f25f824141p-53 };

/** b^y = exp (y ln b), y ln b formed exactly enough as a pair. */
double power (const Base& base, double y) noexcept
{
    const std::uint64_t iy = bitsOf (y);
    const std::uint32_t topy = top12 (y);

    // y zero, tiny, huge, infinite or not a number.
    if ((topy & 0x7ff) - 0x3be >= 0x43e - 0x3be)
    {
        if (2 * iy - 1 >= 2 * bitsOf (infinity) - 1)
        {
            if (2 * iy == 0)
                return 1.0;
            if (2 * iy > 2 * bitsOf (infinity))
                return base.b + y;
            return (base.b < 1.0) == ((iy >> 63) == 0) ? 0.0 : y * y;
        }

        if ((topy & 0x7ff) < 0x3be)
            return base.b > 1.0 ? 1.0 + y : 1.0 - y;

        return (base.b > 1.0) == (topy < 0x800) ? infinity : 0.0;
    }

    // y and ln b each split in two halves of 26 bits, whose products are exact.
    const double yhi = fromBits (iy & (~0ull << 27));
    const double ylo = y - yhi;
    const double lhi = fromBits (bitsOf (base.logHi) & (~0ull << 27));
    const double llo = base.logHi - lhi + base.logLo;
    const double ehi = yhi * lhi;
    const double elo = ylo * lhi + y * llo;
    return exponential (ehi, elo);
}

//==============================================================================
// ln 2 in two parts; k ln2Hi is exact for every exponent of a float.
constexpr double ln2Hi = 0x1.62e42fefa3800p-1;
constexpr double ln2Lo = 0x1.ef35793c76730p-45;
constexpr double sqrtTwo = 0x1.6a09e667f3bcdp0;

/** Veltkamp's splitting factor, 2^27 + 1: a double into two halves whose products are exact. */
constexpr double splitter = 134217729.0;

/** The rounding error of a * b, exactly (Dekker), without a fused multiply-add. */
double productError (double a, double b, double p) noexcept
{
    const double ta = splitter * a, tb = splitter * b;
    const double ah = ta - (ta - a), bh = tb - (tb - b);
    const double al = a - ah, bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

/** (atanh (s) - s) / s^3 as a series in w = s^2: 1/3 + w/5 + w^2/7 + ..., enough terms for
    |s| <= 3 - 2 sqrt 2. */
double atanhSeries (double w) noexcept
{
    constexpr double c[] = { 1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,  1.0 / 11.0, 1.0 / 13.0,
                             1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0, 1.0 / 25.0 };
    double sum = c[std::size (c) - 1];

    for (size_t j = std::size (c) - 1; j-- > 0;)
        sum = c[j] + w * sum;

    return sum;
}
} // namespace

double PortableMath::powerOfTen (double y) noexcept
{
    return power (ten, y);
}

double PortableMath::powerOfOneThousandth (double y) noexcept
{
    return power (oneThousandth, y);
}

double PortableMath::naturalLog (float x) noexcept
{
    if (! (x > 0.0f))
        return x == 0.0f ? -infinity : std::numeric_limits<double>::quiet_NaN();

    if (std::isinf (x))
        return infinity;

    // x = 2^k m with m in [sqrt 1/2, sqrt 2]; every float is a normal double.
    const std::uint64_t ix = bitsOf ((double) x);
    int k = (int) (ix >> 52) - 1023;
    double m = fromBits ((ix & 0x000fffffffffffffull) | 0x3ff0000000000000ull);

    if (m > sqrtTwo)
    {
        m *= 0.5;
        ++k;
    }

    // ln m = 2 atanh (s), s = f / (2 + f), f = m - 1; f and 2 + f are exact, s a pair.
    const double f = m - 1.0;
    const double d = 2.0 + f;
    const double sHi = f / d;
    const double p = sHi * d;
    const double sLo = ((f - p) - productError (sHi, d, p)) / d;

    const double twoSHi = 2.0 * sHi;
    const double rest = twoSHi * (sHi * sHi) * atanhSeries (sHi * sHi);

    // k ln 2 + 2 s + rest: the first two summed exactly (|k ln2Hi| >= |2 s| unless k is 0).
    const double kd = (double) k;
    const double a = kd * ln2Hi;
    const double hi = a + twoSHi;
    const double hiError = (a - hi) + twoSHi;
    const double lo = ((hiError + 2.0 * sLo) + rest) + kd * ln2Lo;
    return hi + lo;
}
