#include "AssetTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetUtilities.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    struct SettingsRestorer
    {
        int offset = presetDisplayOffset.load(), actual = ShowAcutalPresetNumbersInBankFiles.load(), model = DefaultProfile.load();
        ~SettingsRestorer() { presetDisplayOffset = offset; ShowAcutalPresetNumbersInBankFiles = actual; DefaultProfile = model; }
    };
}

TEST (AssetUtilities, TypeNamesAndCompatibility)
{
    auto* u = AssetUtilities::getInstance();
    ASSERT_NE (u, nullptr);
    EXPECT_EQ (u->getResourceName(), "AssetUtilities");

    const std::pair<int, const char*> names[] = { { 8, "Cab" }, { 1, "Bank" }, { 2, "Preset" }, { 4, "Effect" },
                                                  { 16, "(Unknown)" }, { 32, "(Folder)" }, { 64, "(Favorite)" },
                                                  { 3, "(Unknown)" }, { 1024, "(Unknown)" }, { 128, "(Unknown)" } };
    for (auto [type, name] : names)
        EXPECT_EQ (u->getAssetTypeName (type), name) << type;

    const std::tuple<int, int, bool> pairs[] = { { 1, 3, false }, { 3, 0, false }, { 0, 1, true }, { 3, 3, true },
                                                 { 2, 3, true }, { 257, 3, true } };
    for (auto [a, b, expected] : pairs)
        EXPECT_EQ (AssetUtilities::isModelCompatible (a, b), expected) << a << "," << b;

    EXPECT_EQ (AssetUtilities::getModelName (3), "Quartz");
    EXPECT_EQ (AssetUtilities::getModelName (9), "Unknown");
}

TEST (AssetUtilities, PresetNumberTexts)
{
    SettingsRestorer restore;
    auto* u = AssetUtilities::getInstance();

    presetDisplayOffset = 1;
    struct { int number; bool letter, offset; const char* text; } rows[] =
    {
        { 5, false, false, "005" }, { 5, false, true, "006" }, { 130, true, false, "B130" },
        { 500, false, false, "383" }, { -1, false, false, "0" }, { -1, true, false, "A0" },
        { 256, true, true, "C257" }, { 42, false, false, "042" },
    };

    for (const auto& r : rows)
        EXPECT_EQ (u->getPresetNumberText (r.number, r.letter, r.offset, nullptr), r.text) << r.number;
}

TEST (AssetUtilities, PresetNumberTextsOfBankFilesAndCabinetSlots)
{
    SettingsRestorer restore;
    Workspace ws (3);
    auto* u = AssetUtilities::getInstance();

    // A bank file of bank C.
    const auto bankFile = ws.root().getChildFile ("OrvoEdit/Banks/C.syx");
    writeFile (bankFile, u->createSysexImage (SYX_BANK_GEN2, 2, ""));
    AssetDB::Ptr bank (new AssetDB (bankFile.getFullPathName()));
    ASSERT_EQ (bank->getKind(), DB_BANK_FILE);
    ASSERT_EQ (bank->getBankIndex(), 2);

    ShowAcutalPresetNumbersInBankFiles = 1;
    EXPECT_EQ (u->getPresetNumberText (7, false, false, bank.get()), "263");
    ShowAcutalPresetNumbersInBankFiles = 0;
    EXPECT_EQ (u->getPresetNumberText (7, false, false, bank.get()), "007");

    AssetDB::Ptr cabs (new AssetDB (ws.location (KESTRIX_CABS)));
    ASSERT_EQ (cabs->getKind(), DB_DEVICE_CABS);
    presetDisplayOffset = 1;
    DefaultProfile = 3;
    EXPECT_EQ (u->getPresetNumberText (4, false, true, cabs.get()), "5");
    DefaultProfile = 1;
    EXPECT_EQ (u->getPresetNumberText (4, false, true, cabs.get()), "4");
}

TEST (AssetUtilities, BypassParameterTable)
{
    struct { int type, model, index; } rows[] =
    {
        { 38, 3, 4 }, { 38, 1, -1 }, { 22, 3, -1 }, { 2, 0, 9 }, { 30, 3, 9 }, { 3, 3, 18 }, { 3, 1, 16 },
        { 10, 3, 15 }, { 10, 0, 17 }, { 20, 3, 5 }, { 20, 1, 3 }, { 26, 3, 49 }, { 36, 1, 12 }, { 0, 3, -1 },
    };
    for (const auto& r : rows)
        EXPECT_EQ (AssetUtilities::getBypassParamIndex (r.type, r.model), r.index) << r.type << "/" << r.model;
}

TEST (AssetUtilities, APlaceholderIsToldAtEverySlotOfBothFormsAndNothingElseIs)
{
    // Asked of one row after another, of both forms in turn: the answer is each row's own, not
    // that of the blank made for the row asked before.
    auto* u = AssetUtilities::getInstance();
    ASSERT_NE (u, nullptr);
    for (int round = 0; round < 2; ++round)
        for (const int format : { (int) SYX_PRESET_GEN2, (int) SYX_PRESET_GEN1 })
            for (const int slot : { 0, 5, 383, 0 })
            {
                SCOPED_TRACE (juce::String (format) + " slot " + juce::String (slot));
                auto blank = u->createSysexImage (format, slot, "(unknown)");
                const int size = (int) blank.size();
                ASSERT_GT (size, 0);
                EXPECT_TRUE (u->isUnknownPlaceholder (blank.data(), size, slot));

                auto named = blank;
                SysexCodec::setSysexName ("Clean Verb", named.data(), size);
                EXPECT_FALSE (u->isUnknownPlaceholder (named.data(), size, slot)) << "another name";

                // One value deep in the preset, far past its name.
                auto changed = blank;
                if (format == SYX_PRESET_GEN2)
                {
                    auto words = SysexCodec::decodePresetSysex (blank.data(), size);
                    words[1500] = 7;
                    changed = SysexCodec::buildPresetSysex (words.data(), slot, false);
                }
                else
                {
                    changed[(size_t) SysexSize::headerLength + 2000] ^= 0x01;
                    SysexCodec::updateSysexChecksum (changed.data(), size);
                }
                EXPECT_FALSE (u->isUnknownPlaceholder (changed.data(), size, slot)) << "another value";
            }
}
