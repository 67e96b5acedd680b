#include "editor/ParameterSymbolTable.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

TEST (ParameterSymbolTableTest, EveryRowOnceInTableOrder)
{
    ASSERT_EQ (parameterSymbolTable.size(), 1205u);

    std::set<std::string> seen;
    for (const auto& row : parameterSymbolTable)
        EXPECT_TRUE (seen.insert (row.symbol).second) << row.symbol;

    EXPECT_STREQ (parameterSymbolTable.front().symbol, "GLOBAL_LEVEL1");
    EXPECT_STREQ (parameterSymbolTable.back().symbol, "GATE_GAIN");
}

TEST (ParameterSymbolTableTest, NamedNumbers)
{
    const std::pair<const char*, int> cases[] = {
        { "DELAY_RECORD", 54 }, { "DELAY_REVERSE", 58 }, { "DELAY_MIXCTRL", 200 }, { "MOD_END", 13 },
        { "DISTORT_BRIGHTSW", 250 }, { "GATE_GAIN", 10004 }, { "PTICH_RUNCTRL", 211 }, { "PITCH_NOTE2", 45 },
        { "PITCH_END", 81 }, { "CONTROLLERS_TEMPO", 30 }, { "CONTROLLERS_TEMPOTOUSE", 31 },
        { "CONTROLLERS_AUTODELAY", 51 }, { "MOD_CTRTLID", 0 }, { "MOD_AUTOENGAGE", 10 }, { "MOD_PCRESET", 11 },
        { "GLOBAL_END", 14 }, { "GLOBAL_OFFSET1", 14 }, { "GLOBAL_END1", 42 }, { "GLOBAL_OFFSET2", 16 },
        { "MULTICOMP_GAIN1", 10000 }, { "MULTICOMP_GAIN3", 10002 }, { "COMP_GAIN", 10003 },
        { "FUZZ_END", 16 }, { "FUZZ_MIXCTRL", 200 }, { "FUZZ_LEVELCTRL", 203 },
        { "VOLUME_END", 7 }, { "VOLUME_LEVELCTRL", 200 }, { "VOLUME_BALCTRL", 201 },
        { "delay_record", -1 }, { "", -1 }, { "DELAY_", -1 }, { "PITCH_RUNCTRL", -1 },
    };
    for (const auto& [symbol, number] : cases)
        EXPECT_EQ (findParameterSymbol (symbol), number) << symbol;

    EXPECT_EQ (findParameterSymbol (static_cast<const char*> (nullptr)), -1);
    static_assert (findParameterSymbol ("COMP_GAIN") == 10003);
}

// The modulation targets are addressed from 200 up: a ...CTRL word below that would collide with
// an ordinary parameter of its block.
TEST (ParameterSymbolTableTest, ModulationTargetsNumberFromTwoHundred)
{
    for (const auto& row : parameterSymbolTable)
    {
        const std::string symbol (row.symbol);
        const auto word = symbol.substr (symbol.find ('_') + 1);
        if (word.size() > 4 && word.compare (word.size() - 4, 4, "CTRL") == 0)
        {
            EXPECT_GE (row.number, 200) << symbol;
        }
    }
}
