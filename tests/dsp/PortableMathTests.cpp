// PortableMath against glibc's values, typed here: the machine's own pow and log are no
// reference, since MinGW's run on the x87 unit and glibc's FMA form differs from its plain one
// (this table holds the plain one's, which CPUs without FMA give; tools/mathcheck compares
// every input the signal path can give). Built for Windows too, where the DLL's arithmetic
// must give the same bits.

#include "dsp/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

constexpr double infinity = std::numeric_limits<double>::infinity();
} // namespace

// The detector's coefficients, 0.001^(1 / ((rate T) 0.0001)) for its four time constants, at the
// usual rates, the rates where MinGW's x87 pow gave others (8251, 12550, 55100), and rates where
// glibc's FMA form gives others (198, 384, 501).
TEST (PortableMath, PowerOfOneThousandthGivesGlibcsDetectorCoefficients)
{
    struct Row
    {
        int rate;
        double coefficients[4];
    };

    constexpr double timeConstants[4] = { 400.0, 3600.0, 360.0, 320.0 };
    const Row rows[] = {
        { 1, { 0x1.cf2b1970e725dp-250, 0x1.3ef7b1bdd0b15p-28, 0x1.208bd6e2020b3p-277, 0x1.7bd692be032a5p-312 } },
        { 7, { 0x1.53a6e54e24ee8p-36, 0x1.082b8f8951ba7p-4, 0x1.5e7de7f1850bap-40, 0x1.6c878a6bb8702p-45 } },
        { 198, { 0x1.ac113c26dc329p-2, 0x1.d0b5deaadbeaap-1, 0x1.8487acc54df6p-2, 0x1.58340f8a95c29p-2 } },
        { 384, { 0x1.468e4bd41967dp-1, 0x1.e70b5f1c76806p-1, 0x1.36a399d86da76p-1, 0x1.23d4607e7f04p-1 } },
        { 501, { 0x1.6ab7dcc0e660cp-1, 0x1.ecc2e23cb30afp-1, 0x1.5d16be122b4c5p-1, 0x1.4cc5210495daep-1 } },
        { 8000, { 0x1.f510e75fda61fp-1, 0x1.fec5ff423ef3bp-1, 0x1.f3dd9b4840eecp-1, 0x1.f25e85234c049p-1 } },
        { 8251, { 0x1.f5652a709766p-1, 0x1.fecf89c3cf7dp-1, 0x1.f43b029622676p-1, 0x1.f2c74a0c4d64ep-1 } },
        { 11025, { 0x1.f80ae7967d7c5p-1, 0x1.ff1c13bf13211p-1, 0x1.f72a862bdef6ep-1, 0x1.f61298d83828fp-1 } },
        { 12550, { 0x1.f900bd8acc50dp-1, 0x1.ff37c0742d777p-1, 0x1.f83b3a93416afp-1, 0x1.f744c37bd3615p-1 } },
        { 16000, { 0x1.fa80e628a9474p-1, 0x1.ff62e7875de67p-1, 0x1.f9e57d6cb4736p-1, 0x1.f9237d8e33179p-1 } },
        { 22050, { 0x1.fc0176b825ea6p-1, 0x1.ff8dfd2de8c76p-1, 0x1.fb90579841cf4p-1, 0x1.fb03141c038e4p-1 } },
        { 32000, { 0x1.fd3e8d15cc42p-1, 0x1.ffb16dbc51bf6p-1, 0x1.fcf0671426b4bp-1, 0x1.fc8ec86f39eb1p-1 } },
        { 44100, { 0x1.fdffbb1725778p-1, 0x1.ffc6fb6a31b0fp-1, 0x1.fdc6ef8d99812p-1, 0x1.fd7ffa0689ea9p-1 } },
        { 48000, { 0x1.fe294721d90e5p-1, 0x1.ffcb9d267c2a1p-1, 0x1.fdf51471fd257p-1, 0x1.fdb3dc98c30efp-1 } },
        { 55100, { 0x1.fe65d6a8efd96p-1, 0x1.ffd25ced1ff3cp-1, 0x1.fe385825553c3p-1, 0x1.fdff7fb4a0871p-1 } },
        { 88200, { 0x1.feff9d5a36561p-1, 0x1.ffe37ce9dcdaap-1, 0x1.fee3288b1c95p-1, 0x1.febf98c2b43d6p-1 } },
        { 96000, { 0x1.ff146d5f4ac51p-1, 0x1.ffe5cde7b065ap-1, 0x1.fefa475479d51p-1, 0x1.fed999a893198p-1 } },
        { 176400, { 0x1.ff7fbe9cbe2dbp-1, 0x1.fff1be421e03ap-1, 0x1.ff7180711dc6p-1, 0x1.ff5fb3495b4bfp-1 } },
        { 192000, { 0x1.ff8a29201e22ap-1, 0x1.fff2e6c8f3ae1p-1, 0x1.ff7d12ecd4294p-1, 0x1.ff6cb7a53e616p-1 } },
        { 352800, { 0x1.ffbfdb49c6fedp-1, 0x1.fff8df145aba2p-1, 0x1.ffb8bb42c207ap-1, 0x1.ffafd35db257dp-1 } },
        { 384000, { 0x1.ffc5112bc9535p-1, 0x1.fff97359c092bp-1, 0x1.ffbe854686d37p-1, 0x1.ffb656861942cp-1 } },
        { 705600, { 0x1.ffdfeca3ad5c8p-1, 0x1.fffc6f8700458p-1, 0x1.ffdc5c63d7b3p-1, 0x1.ffd7e81cfae0ep-1 } },
        { 768000, { 0x1.ffe287bcc6bb2p-1, 0x1.fffcb9aa31f3ep-1, 0x1.ffdf419739756p-1, 0x1.ffdb29efd2be7p-1 } },
        { 2147483647, { 0x1.fffffd4d3978dp-1, 0x1.ffffffb33f462p-1, 0x1.fffffd0078bf5p-1, 0x1.fffffca087d79p-1 } },
    };

    for (const auto& row : rows)
        for (int t = 0; t < 4; ++t)
        {
            const double y = 1.0 / (((double) row.rate * timeConstants[t]) * 0.0001);
            const double q = PortableMath::powerOfOneThousandth (y);
            EXPECT_TRUE (sameBits (q, row.coefficients[t])) << "rate " << row.rate << ", T " << timeConstants[t]
                                                            << ": " << std::hexfloat << q;
        }
}

// 10^y across its range: the blocks' constants, values where glibc's FMA form rounds the other
// way, the edges of overflow and of the subnormal range, tiny, huge and special exponents.
TEST (PortableMath, PowerOfTenGivesGlibcsPowers)
{
    struct Row
    {
        double y, power;
    };

    const Row rows[] = {
        { -1.5, 0x1.030dc4ea03a72p-5 },
        { -4.5, 0x1.09456549be1bdp-15 },
        { -2.0, 0x1.47ae147ae147bp-7 },
        { 1.0, 10.0 },
        { 0x1.1edfd55d2e65p+5, 0x1.1696d0e81b6f2p+119 },
        { -0x1.f9981b357f0bp+4, 0x1.05117de543caep-105 },
        { 308.2, 0x1.c3647f1d600b6p+1023 },
        { 308.3, infinity },
        { -307.5, 0x1.6bd3d7ae36ea2p-1022 },
        { -310.0, 0x0.012688b70e62bp-1022 },
        { -323.3, 0x0.0000000000001p-1022 },
        { -324.0, 0.0 },
        { 1e-30, 1.0 },
        { -1e-30, 1.0 },
        { 400.0, infinity },
        { -400.0, 0.0 },
        { 1e300, infinity },
        { -1e300, 0.0 },
        { 0.0, 1.0 },
        { -0.0, 1.0 },
        { infinity, infinity },
        { -infinity, 0.0 },
    };

    for (const auto& row : rows)
        EXPECT_TRUE (sameBits (PortableMath::powerOfTen (row.y), row.power))
            << std::hexfloat << row.y << ": " << PortableMath::powerOfTen (row.y);

    EXPECT_TRUE (std::isnan (PortableMath::powerOfTen (std::numeric_limits<double>::quiet_NaN())));
}

// ln x of floats: the sustain make-up's level range from 0.5 up, both ends of the float range,
// the reduction's edges (each side of sqrt 2 and sqrt 1/2), each side of 1, and the specials.
TEST (PortableMath, NaturalLogGivesGlibcsLogarithmsOfFloats)
{
    struct Row
    {
        float x;
        double log;
    };

    const Row rows[] = {
        { 0.5f, -0x1.62e42fefa39efp-1 },
        { 0.75f, -0x1.269621134db92p-2 },
        { 1.0f, 0.0 },
        { 1.5f, 0x1.9f323ecbf984cp-2 },
        { 2.0f, 0x1.62e42fefa39efp-1 },
        { 3.0f, 0x1.193ea7aad030bp+0 },
        { 10.0f, 0x1.26bb1bbb55516p+1 },
        { 0x1p-149f, -0x1.9d1d9fccf477p+6 },
        { 0x1.b7cdfep-34f, -0x1.7069e2a69524dp+4 },
        { 0x1.fffffep+127f, 0x1.62e42feba39efp+6 },
        { 0x1.6a09e6p-1f, -0x1.62e43115a8fb4p-2 },
        { 0x1.6a09e6p+0f, 0x1.62e42ec99e42ap-2 },
        { 0x1.000002p+0f, 0x1.fffffe000002bp-24 },
        { 0x1.fffffep-1f, -0x1.0000008000005p-24 },
        { 0.0f, -infinity },
        { -0.0f, -infinity },
        { std::numeric_limits<float>::infinity(), infinity },
    };

    for (const auto& row : rows)
        EXPECT_TRUE (sameBits (PortableMath::naturalLog (row.x), row.log))
            << std::hexfloat << row.x << ": " << PortableMath::naturalLog (row.x);

    for (float x : { -1.0f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
        EXPECT_TRUE (std::isnan (PortableMath::naturalLog (x))) << x;
}
