#!/usr/bin/env python3
"""Prints the table of 2^(k/128), k = 0 to 127, that PortableMath's exponential steps through
(source/dsp/PortableMath.cpp): for each k the pair { T, H - (k << 45) } as 64-bit patterns, where H
is the double nearest to 2^(k/128) and T the double nearest to 2^(k/128) / H - 1. Exact rational
arithmetic on an 80-digit root; the output is deterministic."""
from decimal import Decimal, getcontext
from fractions import Fraction
import struct

getcontext().prec = 80


def nearest_double(value):
    """The double nearest to a Fraction, ties to even."""
    if value == 0:
        return 0.0
    sign = -1 if value < 0 else 1
    value = abs(value)
    e = value.numerator.bit_length() - value.denominator.bit_length()
    while Fraction(2) ** e > value:
        e -= 1
    while Fraction(2) ** (e + 1) <= value:
        e += 1
    scaled = value / Fraction(2) ** (e - 52)
    q, r = divmod(scaled.numerator, scaled.denominator)
    rest = Fraction(r, scaled.denominator)
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and q % 2 == 1):
        q += 1
    return sign * float(Fraction(q) * Fraction(2) ** (e - 52))


def bits(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


for k in range(128):
    exact = Fraction(Decimal(2) ** (Decimal(k) / Decimal(128)))
    H = nearest_double(exact)
    T = nearest_double(exact / Fraction(H) - 1)
    print("    { 0x%016x, 0x%016x }," % (bits(T), (bits(H) - (k << 45)) & (2**64 - 1)))
