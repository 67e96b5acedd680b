#include "ExportTestSupport.h"
#include "library/PresetCSV.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace assettest;
using namespace exporttest;

namespace
{
    const juce::String trickyName = "Lead, \"Hot\"";

    // A second-generation image in the form the program writes: rows in order, then the blocks
    // in table order, the used ones only (on the grid, or the always-present 139-141).
    std::vector<int32_t> gen2Image()
    {
        auto w = presetWords (trickyName, 301);
        w[1] = 7;
        w[34] = 106;  w[35] = 1;      // cell 0: the amp
        w[36] = 205;  w[37] = 3;      // cell 1: a shunt
        int pos = 130;
        w[(size_t) pos++] = 2;  w[(size_t) pos++] = 13;
        for (int j = 0; j < 13; ++j)
            w[(size_t) pos++] = 50 + j;
        auto block = [&] (int header, int count, int base)
        {
            w[(size_t) pos++] = header;
            w[(size_t) pos++] = count;
            for (int k = 0; k < count; ++k)
                w[(size_t) pos++] = base + k;
        };
        block (32768 + 106, 134, 1000);
        block (139, 4, 10);
        block (140, 5, 20);
        block (141, 3, 30);
        return w;
    }

    // A first-generation image of byte values: name, grid, one row, two blocks.
    std::vector<int32_t> gen1Image()
    {
        std::vector<int32_t> v (1024, 0);
        v[0] = 53;
        for (int i = 0; i < trickyName.length(); ++i)
            v[(size_t) (2 + i)] = trickyName[i];
        v[34] = 112;  v[35] = 2;
        v[36] = 200;  v[37] = 0;
        int pos = 130;
        v[(size_t) pos++] = 3;  v[(size_t) pos++] = 13;
        for (int j = 0; j < 13; ++j)
            v[(size_t) pos++] = 1 + j;
        for (auto [id, count] : std::vector<std::pair<int, int>> { { 112, 4 }, { 139, 3 }, { 140, 5 } })
        {
            v[(size_t) pos++] = id;
            v[(size_t) pos++] = count;
            for (int k = 0; k < count; ++k)
                v[(size_t) pos++] = (id + k * 7) & 0xFF;
        }
        return v;
    }
}

TEST (PresetCSV, SecondGenerationRoundTripKeepsEveryWordAndANameWithCommaAndQuote)
{
    Workspace ws (3);
    TestBlockTables tables;
    auto* csv = PresetCSV::getInstance();
    const auto image = gen2Image();
    const auto dump = AssetUtilities::getInstance()->buildPresetSysex (image.data(), 5, false);
    const auto file = ws.root().getChildFile ("rt2.csv");

    ASSERT_TRUE (csv->exportPresetAsCSV (dump.data(), (int) dump.size(), file.getFullPathName(), 3, false));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("3,301,7,\"Lead, \"\"Hot\"\"\",106,"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.endsWith (",\"EOF\""));
    EXPECT_TRUE (text.contains (",205,\"SHUNT\",3,0,\"0\",0,"));
    EXPECT_TRUE (text.contains (",24,1,0,13,"));

    std::vector<uint8_t> buffer ((size_t) SysexSize::presetGen2, 0);
    ASSERT_TRUE (csv->importPresetFromCSV (buffer.data(), (int) buffer.size(), file.getFullPathName(), 3, false));
    const auto back = AssetUtilities::getInstance()->decodePresetSysex (buffer.data(), (int) buffer.size());
    ASSERT_EQ (back.size(), image.size());
    for (size_t i = 0; i < image.size(); ++i)
        if (i < 2 || i > 33)
            ASSERT_EQ (back[i], image[i]) << "word " << i;
    EXPECT_EQ (juce::String (PresetImageUtilities::getPresetNameFromSysex (buffer.data(), buffer.size())), trickyName);
    EXPECT_EQ (buffer[6], 127);   // built for the edit buffer
}

TEST (PresetCSV, FirstGenerationRoundTripUsesTheAssetNotTheEngine)
{
    Workspace ws (1);
    TestBlockTables tables;
    auto* csv = PresetCSV::getInstance();
    const auto values = gen1Image();
    const auto dump = AssetUtilities::getInstance()->buildGen1PresetSysex (values.data(), 1024, -1);
    ASSERT_EQ (SysexCodec::getSysexFormat (dump.data(), (int) dump.size()), SYX_PRESET_GEN1);
    const auto file = ws.root().getChildFile ("rt1.csv");

    ASSERT_TRUE (csv->exportPresetAsCSV (dump.data(), (int) dump.size(), file.getFullPathName(), 1, false));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("53,10.0,\"Lead, \"\"Hot\"\"\",112,"));
    // Block 106 is not in the image: written as unused, with zeros.
    EXPECT_TRUE (text.contains (",0,\"\",0,\"\",0,0,\"\",0,"));

    std::vector<uint8_t> buffer ((size_t) SysexSize::presetGen1, 0);
    ASSERT_TRUE (csv->importPresetFromCSV (buffer.data(), (int) buffer.size(), file.getFullPathName(), 1, false));
    EXPECT_EQ (buffer, dump);
}

TEST (PresetCSV, BrokenOrHostileFilesFailAndLeaveTheBufferAlone)
{
    Workspace ws (3);
    TestBlockTables tables;
    auto* csv = PresetCSV::getInstance();
    const auto image = gen2Image();
    const auto dump = AssetUtilities::getInstance()->buildPresetSysex (image.data(), 5, false);
    const auto good = ws.root().getChildFile ("good.csv");
    ASSERT_TRUE (csv->exportPresetAsCSV (dump.data(), (int) dump.size(), good.getFullPathName(), 3, false));
    const auto text = good.loadFileAsString();

    const juce::String cases[] = {
        {},                                                     // empty file
        text.substring (0, text.length() / 2),                  // truncated
        text.replace (",24,1,", ",2000000000,1,"),               // huge row count
        text.replace (",24,1,0,13,", ",24,1,0,99999,"),         // huge value count
        text.replace (",24,1,", ",24,77,"),                      // row number out of range
        text.replace ("3,301,", "x,301,"),                      // not the layout's first field
        text.replace ("\"EOF\"", "\"EOF\",5"),                  // something after the end
        text.replace (",106,\"", ",abc,\""),                   // a number that is none
        text.replace ("\"Lead", "Lead"),                        // a name without its quote
        text.replace ("\"EOF\"", "\"EOF"),                      // an open quote to the end
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto f = ws.root().getChildFile ("bad" + juce::String ((int) i) + ".csv");
        f.replaceWithText (cases[i]);
        std::vector<uint8_t> buffer ((size_t) SysexSize::presetGen2, 0xAB);
        EXPECT_FALSE (csv->importPresetFromCSV (buffer.data(), (int) buffer.size(), f.getFullPathName(), 3, false)) << i;
        EXPECT_TRUE (std::all_of (buffer.begin(), buffer.end(), [] (uint8_t b) { return b == 0xAB; })) << i;
    }

    // Bytes that are not UTF-8, here an open name field of FF bytes: the string would walk past
    // the end of its bytes (found by fuzzing). From a file and from text already in memory.
    {
        auto bytes = text.replace ("\"EOF\"", "").toStdString() + ",\"" + std::string (10, '\xff');
        const auto f = ws.root().getChildFile ("notutf8.csv");
        ASSERT_TRUE (f.replaceWithData (bytes.data(), bytes.size()));
        std::vector<uint8_t> buffer ((size_t) SysexSize::presetGen2, 0xAB);
        EXPECT_FALSE (csv->importPresetFromCSV (buffer.data(), (int) buffer.size(), f.getFullPathName(), 3, false));
        EXPECT_TRUE (std::all_of (buffer.begin(), buffer.end(), [] (uint8_t b) { return b == 0xAB; }));

        std::vector<int32_t> words (2048, 0x5A5A5A5A);
        EXPECT_FALSE (csv->parseSecondGeneration (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()), words.data()));
        EXPECT_EQ (words[0], 0x5A5A5A5A);
    }

    std::vector<uint8_t> buffer ((size_t) SysexSize::presetGen2, 0xAB);
    EXPECT_FALSE (csv->importPresetFromCSV (buffer.data(), (int) buffer.size(), ws.root().getChildFile ("missing.csv").getFullPathName(), 3, false));

    // Parameter counts beyond the program's storage are read past, not stored.
    auto wide = text.replace (",141,\"\",1,0,3,0,", ",141,\"\",1,0,4,0,");
    wide = wide.replace (",0,2,\"\",32,\"EOF\"", ",0,2,\"\",32,0,3,\"\",999,\"EOF\"");
    const auto f = ws.root().getChildFile ("wide.csv");
    f.replaceWithText (wide);
    EXPECT_TRUE (csv->importPresetFromCSV (buffer.data(), (int) buffer.size(), f.getFullPathName(), 3, false));
}

TEST (PresetCSV, ReadFieldKeepsQuotedCommasAndWrapsAfterTheLastComma)
{
    auto* csv = PresetCSV::getInstance();
    csv->loadText ("1,\"a,\"\"b\",2");
    EXPECT_EQ (csv->readField(), "1");
    EXPECT_EQ (csv->readField(), "\"a,\"\"b\"");
    EXPECT_FALSE (csv->ranOut());
    EXPECT_EQ (csv->readField(), "");
    EXPECT_TRUE (csv->ranOut());
    EXPECT_EQ (csv->readField(), "1");
    csv->reset();
}

TEST (PresetCSV, ChoosersAndWriteFailures)
{
    Workspace ws (3);
    TestBlockTables tables;
    auto* csv = PresetCSV::getInstance();
    const auto image = gen2Image();
    const auto dump = AssetUtilities::getInstance()->buildPresetSysex (image.data(), 5, false);

    ChooserAnswers answers;
    std::vector<uint8_t> buffer ((size_t) SysexSize::presetGen2, 0xAB);
    EXPECT_FALSE (csv->importPresetFromCSV (buffer.data(), (int) buffer.size(), {}, -1, true));
    ASSERT_EQ (answers.requests.size(), 1);
    EXPECT_EQ (answers.requests[0].title, "Import Preset from CSV...");
    EXPECT_EQ (answers.requests[0].mode, ModalRunner::FileRequest::Mode::openFile);
    EXPECT_EQ (buffer[0], 0xAB);

    answers.file = ws.root().getChildFile ("asked.csv");
    EXPECT_TRUE (csv->exportPresetAsCSV (dump.data(), (int) dump.size(), "Lead", -1, true));
    EXPECT_EQ (answers.requests[1].title, "Export Preset as CSV...");
    EXPECT_EQ (answers.requests[1].initial.getFileName(), "Lead.csv");
    EXPECT_TRUE (answers.file.existsAsFile());

    // A folder where the file should be: the write fails and says so.
    const auto folder = ws.root().getChildFile ("isAFolder.csv");
    folder.createDirectory();
    EXPECT_FALSE (csv->exportPresetAsCSV (dump.data(), (int) dump.size(), folder.getFullPathName(), 3, false));
    ASSERT_FALSE (answers.questions.isEmpty());
    EXPECT_EQ (answers.questions.getLast().title, "Error whilst saving");
}
