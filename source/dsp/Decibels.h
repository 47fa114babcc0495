#pragma once

/** 20 / ln 10, the double nearest to it: ln(v) times this is 20 log10(v), a gain in decibels. */
constexpr double decibelsPerNeper = 8.685889638065037;
