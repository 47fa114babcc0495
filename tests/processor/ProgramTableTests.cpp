/*
 * Tests myPrograms as a table of ten programs, each with a name and ten values in values[p][k]: a
 * new table names them user1 to user10 and holds the defaults, and one write changes that entry
 * alone.
 */
#include "processor/myPrograms.h"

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

TEST (ProgramTable, EntriesChangeAlone)
{
    myPrograms table;
    // An empty name is stored as given, and the other names stay.
    table.setProgramName (3, {});
    table.values[2][0] = 7.5f;

    for (int p = 0; p < 10; ++p)
    {
        EXPECT_EQ (table.getProgramName (p), p == 3 ? juce::String() : "user" + juce::String (p + 1));

        for (int k = 0; k < 10; ++k)
        {
            const bool written = p == 2 && k == 0;
            const float expected = written ? 7.5f : ((k == 4 || k == 5) ? 1.0f : 0.5f);
            EXPECT_EQ (table.values[p][k], expected);
        }
    }
}
