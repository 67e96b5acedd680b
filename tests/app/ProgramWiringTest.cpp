#include "app/ProgramWiring.h"
#include "device/protocol/ProfilingActive.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "library/StructuredPreset.h"
#include "document/GridFilterGraph.h"
#include "library/AssetTypes.h"
#include "library/OMXMLParserHelper.h"
#include "library/SysexCodec.h"
#include "config/ConfigManager.h"
#include "config/ConfigTestFolder.h"
#include "config/LibraryLocations.h"
#include "presets/PresetManager.h"
#include "config/ProfileManager.h"
#include "device/link/MidiManager.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "support/SyncDialogAnswer.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/gen2/preset2_image.h"
#include "engine/core/preset_image.h"

/*  The program's wiring, installed as the editor's build installs it, driven through the
    managers' own operations: what a model change, a profile load and a location lookup reach. */
namespace
{
const char* const graniteConfig =
    "<CONFIG name=\"Granite test\"><EffectPool/><EffectParameterLists/><EffectLayouts/></CONFIG>";

const char* const quartzConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<CONFIG name="Quartz test">
  <CabPool numUserCabs="2"><Cab id="2" name="My Green"/></CabPool>
  <EffectPool><EffectPoolInstance name="AMP 1" id="106" type="Amp" typeID="5"/></EffectPool>
  <EffectParameterLists>
    <EffectParameters name="Amp" typeID="5" typeParam="0">
      <EffectParameter name="TYPE" id="0"/>
      <EffectParameter name="DRIVE" id="1"/>
      <EffectParameter name="BASS" id="2"/>
      <EffectParameter name="TONE" id="3"/>
      <EffectParameter name="BYPASS" id="4"/>
      <EffectParameter name="LEVEL" id="5" sticky="true"/>
    </EffectParameters>
  </EffectParameterLists>
  <EffectLayouts/>
</CONFIG>)";

// Types run 2..N+1 with no gaps: the profile's tables are counted that way.
juce::String quartzProfile (int ampParameters = 6, int cabParameters = 1)
{
    juce::String amp0, amp1;
    for (int k = 0; k < ampParameters; ++k)
    {
        const int d0 = k == 0 ? 1 : k + 1, d1 = k == 0 ? 1 : (k == 2 ? 7 : k + 11);
        const juce::String shape = k == 3 ? "paramType=\"LOG\" minimum=\"0\" maximum=\"20\" precision=\"0\""
                                          : "paramType=\"LIN\" minimum=\"0\" maximum=\"10\" precision=\"1\"";
        amp0 << "<Parameter paramID=\"" << k << "\" " << shape << " default=\"" << d0 << "\"/>";
        amp1 << "<Parameter paramID=\"" << k << "\" " << shape << " default=\"" << d1 << "\"/>";
    }

    juce::String cab;
    for (int k = 1; k < cabParameters; ++k)
        cab << "<Parameter paramID=\"" << k << "\" paramType=\"INT\" default=\"0\" minimum=\"0\" maximum=\"100\"/>";

    return "<PROFILE>"
           "<Effect effectType=\"Compressor\" typeID=\"2\"><Variant effectVariantID=\"0\"/></Effect>"
           "<Effect effectType=\"Graphic EQ\" typeID=\"3\"><Variant effectVariantID=\"0\"/></Effect>"
           "<Effect effectType=\"Para EQ\" typeID=\"4\"><Variant effectVariantID=\"0\"/></Effect>"
           "<Effect effectType=\"Amp\" typeID=\"5\" effectID=\"106\">"
           "<Variant effectVariantID=\"0\">" + amp0 + "</Variant>"
           "<Variant effectVariant=\"1\">" + amp1 + "</Variant></Effect>"
           "<Effect effectType=\"Cab\" typeID=\"6\" effectID=\"108\"><Variant effectVariantID=\"0\">"
           "<Parameter paramID=\"0\" paramType=\"INT\" default=\"0\" minimum=\"0\" maximum=\"3\" numVals=\"4\""
           " item0=\"FACTORY 1\" item1=\"FACTORY 2\" item2=\"USER 1\" item3=\"USER 2\"/>"
           + cab + "</Variant></Effect></PROFILE>";
}

struct FakeHost : iKestrixMidiProtocolHost
{
    juce::Array<int> requests;
    void requestCabNames (int cabinet) override   { requests.add (cabinet); }
    juce::String getCabName (int cabinet) override  { return "Processor cab " + juce::String (cabinet); }
};

class ProgramWiringTest : public ::testing::Test
{
protected:
    ConfigTestFolder folder;
    juce::String savedWorkspace, savedPresetFolder;

    void SetUp() override
    {
        folder.writeConfig ("Granite", graniteConfig);
        folder.writeProfile ("Granite", "<PROFILE/>");
        folder.writeConfig ("Quartz", quartzConfig);
        folder.writeProfile ("Quartz", quartzProfile());

        savedWorkspace = defaultWorkspaceFolder.get();
        savedPresetFolder = defaultPresetFolder.get();
        defaultWorkspaceFolder.set (workspace().getFullPathName());
        defaultPresetFolder.clear();

        // What the processor document's constructor does for the engine.
        engine2_reset_for_tests();
        ProgramWiring::install();
    }

    void TearDown() override
    {
        ProgramWiring::uninstall();
        if (auto* midi = MidiManager::getInstanceWithoutCreating())
            midi->setCurrentHost (nullptr);
        engine2_profile_clear();
        defaultWorkspaceFolder.set (savedWorkspace);
        defaultPresetFolder.set (savedPresetFolder);
    }

    juce::File workspace() const   { return folder.folder().getChildFile ("Workspace"); }

    static ConfigManager& config()   { return *ConfigManager::getInstance(); }

    // Granite first, then the processor reports a Quartz.
    static void changeModelFromGraniteToQuartz (bool reopenSource)
    {
        DefaultProfile = 1;
        ASSERT_TRUE (config().loadDefaultConfig (false));
        DefaultProfile = 3;
        ASSERT_TRUE (config().loadDefaultConfig (reopenSource));
    }
};
}

TEST_F (ProgramWiringTest, ModelChangeToQuartzReinitialisesTheEngineWithTheProfileJustLoaded)
{
    DefaultProfile = 1;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    EXPECT_FALSE (engine2_profile_loaded()) << "a first-generation profile gives the engine nothing";

    DefaultProfile = 3;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    EXPECT_TRUE (ConfigTestFolder::alertTitles().isEmpty());
    EXPECT_TRUE (ProgramWiring::getLastProfileError().isEmpty());

    ASSERT_TRUE (engine2_profile_loaded());
    EXPECT_EQ (engine2_profile_param_count (5), 6);
    EXPECT_EQ (engine2_profile_variant_param (5), 0);
    EXPECT_TRUE (engine2_profile_is_kept (5, 5));
    EXPECT_FALSE (engine2_profile_is_kept (5, 2));

    Engine2ParamInfo tone;
    ASSERT_TRUE (engine2_profile_param_info (5, 3, tone));
    EXPECT_EQ (tone.rangeKind, (int) ENGINE2_RANGE_LOG);
    EXPECT_DOUBLE_EQ (tone.rawMin, 0.001);
    EXPECT_DOUBLE_EQ (tone.rawMax, 20.0);

    // Re-initialised from it: the type word takes variant 0's default (1), the others that
    // variant's defaults, read from the variant spelt "effectVariant".
    EXPECT_EQ (block2_get_param_value (106, 0), 1.0);
    EXPECT_EQ (block2_get_param_value (106, 2), 7.0);
    EXPECT_EQ (block2_get_param_value (106, 1), 12.0);
    EXPECT_EQ (findEngineBlockById (106)->param_count, 6);
}

TEST_F (ProgramWiringTest, TheLibrarysBlockTablesNameEffectsFromTheGridsPool)
{
    // The CSV's block columns take their names from the loaded pool through the tables the
    // wiring gives the library.
    DefaultProfile = 3;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    auto* grid = GridFilterGraph::getInstance();
    ASSERT_TRUE (grid->loadEffectPool());

    auto* tables = AssetUtilities::getInstance()->getBlockTables();
    ASSERT_NE (tables, nullptr);
    juce::String name, type;
    ASSERT_TRUE (tables->findEffectNames (106, name, type));
    EXPECT_EQ (name, "AMP 1");
    EXPECT_EQ (type, "Amp");
    EXPECT_FALSE (tables->findEffectNames (107, name, type)) << "not in the pool";

    ProgramWiring::uninstall();
    EXPECT_EQ (AssetUtilities::getInstance()->getBlockTables(), nullptr);
}

TEST_F (ProgramWiringTest, DeviceDatabaseRebuildReachesTheAssetManager)
{
    auto& library = *OMXMLParserHelper::getInstance();
    library.createLibraryFolders();
    auto* assets = AssetManager::getInstance();

    DefaultProfile = 1;
    ASSERT_TRUE (config().loadDefaultConfig (false));

    const juce::File bankA (library.getLocationSubPath (KESTRIX_BANKA));
    ASSERT_TRUE (bankA.getChildFile ("stale.syx").replaceWithText ("first generation"));
    assets->reopenDeviceDBs (false);
    const auto before = assets->getBankDB (0);
    ASSERT_NE (before, nullptr);

    // Granite -> Quartz cannot share the caches: they are dropped and opened afresh.
    DefaultProfile = 3;
    ASSERT_TRUE (config().loadDefaultConfig (false));

    EXPECT_FALSE (bankA.getChildFile ("stale.syx").exists()) << "the old generation's cache is dropped";
    const auto after = assets->getBankDB (0);
    ASSERT_NE (after, nullptr);
    EXPECT_NE (after.get(), before.get());
    EXPECT_EQ (after->getLocationPath(), OMXMLParserHelper::normaliseLocationPath (bankA.getFullPathName()));
    EXPECT_FALSE (config().isWaitingForDeviceDatabases()) << "no reopen asked";
}

TEST_F (ProgramWiringTest, ReopeningAfterTheRebuildGoesThroughThePresetManagersSource)
{
    // No device caches in this workspace: nothing to wait for once they are rebuilt.
    AssetManager::getInstance();
    auto* presets = PresetManager::getInstance();
    const int savedType = presets->getSourceType();
    presets->setSourceType (PresetManager::bankFileSource);

    changeModelFromGraniteToQuartz (true);
    EXPECT_TRUE (config().isWaitingForDeviceDatabases());

    config().timerCallback();
    EXPECT_FALSE (config().isWaitingForDeviceDatabases());
    EXPECT_EQ (presets->getSourceType(), (int) PresetManager::singleFileSource) << "a bank file of the old generation is not reopened";

    presets->setSourceType (savedType);
}

TEST_F (ProgramWiringTest, SwitchingToAnImagesModelResetsThePresetFoldersAndAsksTheProcessorAgain)
{
    auto& library = *OMXMLParserHelper::getInstance();
    DefaultProfile = 1;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    auto* presets = PresetManager::getInstance();
    presets->resetDefaultFolders (nullptr);
    ASSERT_EQ (presets->getNamesModel(), 1);
    auto& query = presets->getServices().queryVersion;
    const auto savedQuery = query;
    juce::Array<int> asked;
    query = [&asked] (int id, int model) { asked.add (id); asked.add (model); };

    // A second-generation preset offered where a first-generation one is expected; the fixture
    // answers OK to the switch.
    AssetUtilities::setIgnoreModelMismatchProvider ({});
    const auto quartz = SysexCodec::buildPresetSysex (preset2_image_buffer(), 0, true);
    EXPECT_TRUE (AssetUtilities::confirmAssetModelConfig (quartz.data(), (int) quartz.size(), SysexSize::presetGen1, 1, true));

    EXPECT_EQ (DefaultProfile.load(), 3);
    EXPECT_EQ (asked, juce::Array<int> ({ -1, -1 })) << "the processor is asked for its version again";
    EXPECT_EQ (presets->getNamesModel(), 3) << "the default folders are chosen again for the new model";
    EXPECT_EQ (presets->getPresetFolder(), library.getLocationSubPath (LibraryLocations::editorPresets));
    query = savedQuery;
}

TEST_F (ProgramWiringTest, LibraryLocationsAndTheLibrarysViewComeFromTheirOwners)
{
    auto& library = *OMXMLParserHelper::getInstance();
    for (int id : { (int) LibraryLocations::workspaceRoot, (int) LibraryLocations::editorBanks,
                    (int) LibraryLocations::editorPresets, (int) LibraryLocations::utilitiesCache })
    {
        const auto path = LibraryLocations::getLocationSubPath (id);
        EXPECT_EQ (path, library.getLocationSubPath (id)) << id;
        EXPECT_TRUE (juce::File (path).isAChildOf (workspace()) || juce::File (path) == workspace()) << path;
    }

    // The preset manager's default folders are the library's.
    DefaultProfile = 3;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    auto* presets = PresetManager::getInstance();
    presets->resetDefaultFolders (nullptr);
    EXPECT_EQ (presets->getPresetFolder(), library.getLocationSubPath (LibraryLocations::editorPresets));
    EXPECT_EQ (defaultPresetFolder.get(), presets->getPresetFolder());

    // The asset library sees the configuration's user cabinets and the profile's names.
    EXPECT_EQ (AssetLibraryEnvironment::getWorkspaceFolder(), workspace());
    EXPECT_EQ (AssetLibraryEnvironment::getNumUserCabs(), 2);
    EXPECT_EQ (AssetLibraryEnvironment::getUserCabName (0), "My Green");
    EXPECT_EQ (AssetLibraryEnvironment::getUserCabName (1), "USER 2");

    ProgramWiring::uninstall();
    EXPECT_TRUE (LibraryLocations::getLocationSubPath (LibraryLocations::editorPresets).isEmpty());
    EXPECT_EQ (AssetLibraryEnvironment::getNumUserCabs(), 0);
}

TEST_F (ProgramWiringTest, CabinetNamesComeFromTheCurrentHostAndFromTheProfileWithoutOne)
{
    DefaultProfile = 3;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    auto& profiles = *ProfileManager::getInstance();

    // No protocol host: the profile's own names, whatever the fallback flag says.
    ASSERT_EQ (MidiManager::getInstance()->getCurrentHost(), nullptr);
    EXPECT_EQ (profiles.getCabName (1, false), "FACTORY 2");
    EXPECT_EQ (profiles.getUserCabName (0, false), "My Green");

    FakeHost host;
    MidiManager::getInstance()->setCurrentHost (&host);
    ASSERT_TRUE (config().loadDefaultConfig (false));
    EXPECT_EQ (host.requests, juce::Array<int> ({ -1 })) << "a profile load asks the processor for every name";
    EXPECT_EQ (profiles.getCabName (3, false), "Processor cab 3");

    MidiManager::getInstance()->setCurrentHost (nullptr);
    EXPECT_EQ (profiles.getCabName (3, false), "USER 2");
}

TEST_F (ProgramWiringTest, ARefusedProfileIsReportedAndTheEngineKeepsItsRules)
{
    DefaultProfile = 3;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    ASSERT_EQ (engine2_profile_param_count (5), 6);
    ConfigTestFolder::alertTitles();

    // AMP holds 67 words per set in the preset.
    const auto refused = folder.writeProfile ("Quartz", quartzProfile (68));
    ASSERT_TRUE (config().loadDefaultConfig (false));

    const auto alerts = ConfigTestFolder::alertTitles();
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_TRUE (alerts[0].startsWith ("Parameter profile not used")) << alerts[0];
    EXPECT_TRUE (ProgramWiring::getLastProfileError().contains (refused.getFullPathName()));
    EXPECT_TRUE (ProgramWiring::getLastProfileError().contains ("68"));
    EXPECT_EQ (engine2_profile_param_count (5), 6);
}

TEST_F (ProgramWiringTest, ModifierDialogsReadTheEngineModifierWords)
{
    DefaultProfile = 3;
    auto& record = modifier2_table()[2];
    ASSERT_NE (record.raw, nullptr);
    engine2_store (record.raw[4], 42);

    EXPECT_EQ (config().getEngineParameterValue (102, 4), 42.0f);
    EXPECT_EQ (config().getEngineParameterValue (102, 13), 0.0f);
    EXPECT_EQ (config().getEngineParameterValue (124, 0), 0.0f);
}

TEST_F (ProgramWiringTest, PresetFilesReachTheEngineOfTheirGeneration)
{
    auto* presets = PresetManager::getInstance();
    const auto file = folder.folder().getChildFile ("preset.syx");

    // First generation: the engine's own dump of its current preset loads back; a damaged one
    // (checksum) is refused.
    DefaultProfile = 1;
    engine_reset_for_tests();
    std::vector<uint8_t> dump (PRESET_DUMP_BYTES);
    ASSERT_EQ (preset_dump_build (1, 0, dump.data(), dump.size()), (int) PRESET_DUMP_BYTES);
    ASSERT_TRUE (file.replaceWithData (dump.data(), dump.size()));
    EXPECT_TRUE (presets->loadDocument (file).wasOk());

    dump[100] ^= 0x01;
    ASSERT_TRUE (file.replaceWithData (dump.data(), dump.size()));
    EXPECT_EQ (presets->loadDocument (file).getErrorMessage(), "Not a valid preset file!");

    // Second generation: a 6487-byte dump is decoded into the engine's preset image.
    DefaultProfile = 3;
    ASSERT_EQ (preset2_image_encode (-1), (int) PRESET2_ENCODE_OK);
    auto dump2 = SysexCodec::buildPresetSysex (preset2_image_buffer(), 0, true);
    ASSERT_EQ ((int) dump2.size(), PresetManager::secondGenerationPresetSize);
    ASSERT_TRUE (file.replaceWithData (dump2.data(), dump2.size()));
    EXPECT_TRUE (presets->loadDocument (file).wasOk());
}

//==============================================================================
namespace
{
    // A second-generation image: header, one AMP 1 and one CAB 1 in the grid, then their blocks.
    std::vector<int32_t> quartzImage (int version, std::vector<int32_t> amp, std::vector<int32_t> cab, int32_t ampTag = 106)
    {
        std::vector<int32_t> words (2048, 0);
        words[0] = version;
        words[34] = 106;
        words[36] = 108;

        size_t pos = 130;
        auto block = [&] (int32_t tag, const std::vector<int32_t>& values)
        {
            words[pos++] = tag;
            words[pos++] = (int32_t) values.size();
            for (auto v : values)
                words[pos++] = v;
        };
        block (ampTag, amp);
        block (108, cab);
        return words;
    }

    std::vector<int32_t> valuesAt (size_t count, std::initializer_list<std::pair<size_t, int32_t>> set)
    {
        std::vector<int32_t> values (count, 0);
        for (auto [k, v] : set)
            values[k] = v;
        return values;
    }
}

TEST_F (ProgramWiringTest, TheLibraryReadsEveryPresetsAmpsAndCabinetsFromTheEnginesBlockRecords)
{
    folder.writeProfile ("Quartz", quartzProfile (67, 21));
    DefaultProfile = 3;
    ASSERT_TRUE (config().loadDefaultConfig (false));
    ASSERT_EQ (engine2_profile_param_count (5), 67);

    // AMP 1: X model 12 with global amp 5, Y model 33. CAB 1: X cabinet 7 with a second
    // cabinet 9 switched on (parameter 12), Y cabinet 0 without one.
    const auto words = quartzImage (300, valuesAt (134, { { 0, 12 }, { 31, 5 }, { 67, 33 } }),
                                         valuesAt (42, { { 0, 7 }, { 2, 9 }, { 12, 1 } }),
                                    106 | (1 << 15));
    const auto image = SysexCodec::buildPresetSysex (words.data(), 4, false);

    AssetRecord record;
    record.setData (image.data(), (int) image.size(), true, false);
    EXPECT_EQ (record.ampsUsed, (std::vector<int> { 12, 33 }));
    EXPECT_EQ (record.globalAmps, (std::vector<int> { 5, 0 }));
    EXPECT_EQ (record.cabsUsed, (std::vector<int> { 7, 9, 0, -1 }));

    // The block record took the tag the image carried.
    EXPECT_EQ (findEngineBlockById (106)->stored_id, 106);
    EXPECT_EQ (findEngineBlockById (106)->stored_flag, 1);

    // An older image: its 0..255 values of "LIN" and "LOG" parameters are scaled to 16 bits, and
    // the parameters it does not carry take the profile's defaults (parameter k: k + 1).
    auto* utilities = AssetUtilities::getInstance();
    const auto older = quartzImage (12, { 51, 255 }, { 2 });
    StructuredPreset structured;
    utilities->convertPresetImage (older.data(), structured);
    const auto* amp = AssetUtilities::getEffectBlock (structured, 106, 0);
    EXPECT_EQ (amp[0], 13107);
    EXPECT_EQ (amp[1], 65535);
    EXPECT_EQ (amp[2], 3);
    EXPECT_EQ (amp[66], 67);
    EXPECT_EQ (AssetUtilities::getEffectBlock (structured, 108, 0)[0], 2) << "an INT parameter keeps its value";
    EXPECT_EQ (utilities->getPresetEffectInfo (words.data(), 106, 0), 67);

    // Uninstalling takes the tables away again.
    ProgramWiring::uninstall();
    EXPECT_EQ (utilities->getBlockTables(), nullptr);
    ProgramWiring::install();
    EXPECT_NE (utilities->getBlockTables(), nullptr);
}

TEST_F (ProgramWiringTest, FirstGenerationPresetsReadTheirAmpsAndCabinetsToo)
{
    DefaultProfile = 1;
    engine_reset_for_tests();
    const auto* ampBlock = block_find_by_id (106);
    const auto* cabBlock = block_find_by_id (108);
    ASSERT_NE (ampBlock, nullptr);
    ASSERT_NE (cabBlock, nullptr);
    ASSERT_GT (ampBlock->param_count, 31);
    ASSERT_GT (cabBlock->param_count, 12);

    std::vector<int32_t> values (1024, 0);
    values[34] = 106;
    values[36] = 108;
    size_t pos = 130;
    auto block = [&] (int id, int count, std::initializer_list<std::pair<int, int32_t>> set)
    {
        values[pos] = id;
        values[pos + 1] = count;
        for (auto [k, v] : set)
            values[pos + 2 + (size_t) k] = v;
        pos += 2 + (size_t) count;
    };
    block (106, ampBlock->param_count, { { 0, 4 }, { 31, 2 } });
    block (108, cabBlock->param_count, { { 0, 3 }, { 2, 8 } });

    auto image = SysexCodec::createSysexImage (SYX_PRESET_GEN1, 3, "", 0x002D49);
    const auto packed = SysexCodec::packValues (values.data(), 1024, 2);
    std::copy (packed.begin(), packed.end(), image.begin() + 9);
    SysexCodec::updateSysexChecksum (image.data(), (int) image.size());

    AssetRecord record;
    record.setData (image.data(), (int) image.size(), true, false);
    EXPECT_EQ (record.ampsUsed, (std::vector<int> { 4 }));
    EXPECT_EQ (record.globalAmps, (std::vector<int> { 2 }));
    EXPECT_EQ (record.cabsUsed, (std::vector<int> { 3 })) << "parameter 12 is off: no second cabinet";
}

TEST_F (ProgramWiringTest, ThePresetManagerSeesTheProfilerRun)
{
    auto& isProfiling = PresetManager::getInstance()->getServices().isProfiling;
    ASSERT_TRUE (isProfiling != nullptr);
    EXPECT_FALSE (isProfiling());
    profilingActive = true;
    EXPECT_TRUE (isProfiling());
    profilingActive = false;
    EXPECT_FALSE (isProfiling());
}

TEST_F (ProgramWiringTest, ASyncAsksWhichBanksInTheSyncDialog)
{
    // The sync's bank choice is the views' dialog, its boxes ticked as the launch says.
    juce::String ticks;
    answerSyncDialog (&ticks);
    EXPECT_EQ (KestrixSyncAndBackupThread::chooseBanks (1 | 4, nullptr), 1 | 4);
    EXPECT_EQ (ticks, "1010");

    // Without the wiring no dialog shows and the launch reads it as cancelled.
    ProgramWiring::uninstall();
    ticks.clear();
    EXPECT_EQ (KestrixSyncAndBackupThread::chooseBanks (1 | 4, nullptr), 0);
    EXPECT_TRUE (ticks.isEmpty());
    SyncBanksDialog::setRunner ({});
}
