#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

/** One number of a platform stand-in beside its published value, typed as a plain number. */
struct PublishedValue
{
    const char* name;
    std::int64_t standIn, published;
};

/** Expects every stand-in number of the table to equal its published value. */
template <size_t n>
void expectPublished (const PublishedValue (&table)[n])
{
    for (const auto& v : table)
        EXPECT_EQ (v.standIn, v.published) << v.name;
}
