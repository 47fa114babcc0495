/*
 * Checks that a new myPrograms table holds ten programs named user1 to user10, each with the same
 * ten default values.
 */
#include "processor/state/myPrograms.h"

#include <gtest/gtest.h>

TEST (ProgramTable, NewTableHoldsTheDefaults)
{
    const myPrograms table;
    const float expected[] = { 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f };

    EXPECT_EQ (table.getNumberOfPrograms(), 10);

    for (int p = 0; p < 10; ++p)
    {
        EXPECT_EQ (table.getProgramName (p), "user" + juce::String (p + 1));

        for (int k = 0; k < 10; ++k)
            EXPECT_EQ (table.values[p][k], expected[k]) << p << "/" << k;
    }
}

