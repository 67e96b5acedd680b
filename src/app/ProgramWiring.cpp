#include "app/ProgramWiring.h"
#include "app/EnginePresetBlockTables.h"
#include "config/ModalRunner.h"
#include "library/AssetDB.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/OMXMLParserHelper.h"
#include "library/PresetCSV.h"
#include "library/SysexCodec.h"
#include "config/ConfigManager.h"
#include "config/LibraryLocations.h"
#include "presets/PresetManager.h"
#include "config/ProfileEngineSource.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/WorkspaceFolder.h"
#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/SysexBuffers.h"
#include "document/KestrixFilter.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/gen2/engine2_tables.h"
#include "engine/core/modifier.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/gen2/preset2_image.h"
#include "engine/core/preset_image.h"
#include "config/ModelNumbers.h"
#include "dialogs/SavePresetDialog.h"
#include "app/ProgramMenus.h"
#include "controlstrip/ControlLayoutManager.h"
#include "dialogs/TempoDialog.h"
#include "dialogs/SyncBanksDialog.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "editor/ModifierDialog.h"
#include "editor/ModifierDialog2.h"
#include "tools/KestrixUpdateFirmware.h"
#include "tools/GUILogger.h"
#include "manager/DeviceTransferReport.h"
#include "manager/XMLFunctionMapper.h"
#include "manager/Wyn_ViewportToolbarManager.h"
#include "device/protocol/ProfilingActive.h"
#include "tools/RunProfiler.h"
#include "app/KestrixComponent.h"

namespace ProgramWiring
{

namespace
{
    constexpr int firstGenerationUserCabs = 10;

    bool installed = false;
    juce::String lastProfileError;


    //==========================================================================
    // The current protocol host, as the profile asks it for the processor's cabinet names.
    class HostCabinetNames : public ProfileManager::CabinetNameHost
    {
    public:
        iKestrixMidiProtocolHost* host = nullptr;

        void requestCabNames (int cabinet) override
        {
            if (host != nullptr)
                host->requestCabNames (cabinet);
        }

        juce::String getCabName (int cabinet) override
        {
            return host != nullptr ? host->getCabName (cabinet) : juce::String();
        }
    };

    EnginePresetBlockTables& presetBlockTables()
    {
        static EnginePresetBlockTables tables;
        return tables;
    }

    HostCabinetNames& hostCabinetNames()
    {
        static HostCabinetNames adapter;
        return adapter;
    }

    // Asked afresh every time: the host changes with the ports and the model.
    ProfileManager::CabinetNameHost* currentCabinetNameHost()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        auto* host = midi != nullptr ? midi->getCurrentHost() : nullptr;
        auto& adapter = hostCabinetNames();
        adapter.host = host;
        return host != nullptr ? &adapter : nullptr;
    }

    //==========================================================================
    // Runs after every successful profile load, before the configuration re-initialises the
    // engine, so that the engine's defaults come from the profile just loaded.
    void profileLoaded()
    {
        auto* profiles = ProfileManager::getInstanceWithoutCreating();
        if (profiles == nullptr)
            return;

        if (! isSecondGeneration())
        {
            // A first-generation profile says nothing about the second-generation engine.
            engine2_profile_clear();
            lastProfileError.clear();
            return;
        }

        juce::String error;
        if (ProfileEngineSource::installInto (*profiles, error))
        {
            lastProfileError.clear();
            return;
        }

        lastProfileError = error;
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Parameter profile not used",
                                  error + "\n\nThe editor keeps the parameter rules it had before.");
    }

    //==========================================================================
    ConfigManager::ModelChangeServices modelChangeServices()
    {
        ConfigManager::ModelChangeServices s;

        s.reinitSecondGenerationEngine = [] { engine2_reinit(); };

        s.reopenDeviceDatabases = [] (bool dropFirst)
        {
            if (auto* assets = AssetManager::getInstanceWithoutCreating())
                assets->reopenDeviceDBs (dropFirst);
        };

        s.isDeviceCacheComplete = []
        {
            auto* assets = AssetManager::getInstanceWithoutCreating();
            if (assets == nullptr)
                return true;   // no device databases to wait for

            const int expected = isSecondGeneration() ? userCabCount.load() : firstGenerationUserCabs;
            return assets->isDeviceCacheComplete (expected);
        };

        s.getPresetSourceType = []
        {
            auto* presets = PresetManager::getInstanceWithoutCreating();
            return presets != nullptr ? presets->getSourceType() : (int) PresetManager::singleFileSource;
        };

        s.reopenPresetSource = [] (int type)
        {
            auto* presets = PresetManager::getInstanceWithoutCreating();
            return presets != nullptr && presets->openSource (type, true);
        };

        return s;
    }

    // The modifier records the modifier dialogs read: the first generation's rows by row
    // number, the second generation's records by id - 100.
    ConfigManager::EngineValues engineValues (int generation, int record)
    {
        if (generation == 2)
        {
            if (! juce::isPositiveAndBelow (record, (int) MODIFIER2_COUNT))
                return {};
            const auto& r = modifier2_table()[record];
            return { r.raw, r.raw != nullptr ? (int) ENGINE2_MODIFIER_ROW_WORDS : 0 };
        }

        if (! juce::isPositiveAndBelow (record, (int) MODIFIER_ROWS))
            return {};
        const auto& row = modifier_rows()[record];
        return { row.raw, row.raw != nullptr ? (int) MODIFIER_PARAMS : 0 };
    }

    //==========================================================================
    bool parseDeviceDump (int kind, int number, const uint8_t* dump, size_t size)
    {
        if (dump == nullptr)
            return false;

        if (isSecondGeneration())
        {
            if (size > (size_t) std::numeric_limits<int>::max())
                return false;
            const auto words = SysexCodec::decodePresetSysex (dump, (int) size);
            return preset2_parse_image (kind, number, words.data(), words.size());
        }

        return preset_dump_parse (kind, number, dump, size) == PRESET_OK;
    }

    juce::String deviceBankLocationPath (int slot)
    {
        auto* assets = AssetManager::getInstanceWithoutCreating();
        if (assets == nullptr || slot < 0)
            return {};
        auto bank = assets->getBankDB (slot / PresetManager::slotsPerBank);
        return bank != nullptr ? bank->getLocationPath() : juce::String();
    }

    //==========================================================================
    // The device link as the preset manager reaches it: always the current host and protocol.
    iKestrixMidiProtocol* deviceProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }

    iKestrixMidiProtocolHost* deviceHost()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentHost() : nullptr;
    }

    PresetManager::ProtocolMessage readProtocolMessage()
    {
        PresetManager::ProtocolMessage m;
        auto* protocol = deviceProtocol();
        if (protocol == nullptr)
            return m;

        m.functionId = protocol->getCurrentFunctionId();
        m.lastError = protocol->getLastError();
        m.editBufferPatch = protocol->isEditBufferPatch();
        m.presetDumps = protocol->getPresetDumpsReceivedCount();
        m.programNumberReplies = protocol->getProgramNumberRepliesCount();
        m.presetsTaken = protocol->getPresetsTakenCount();
        m.blocksCut = protocol->getBlocksCutCount();

        KestrixVersionInfo version;
        protocol->getVersionInfo (version);
        m.version = { version.sysexId, version.model, version.version, version.revision };

        KestrixStatusReply status;
        protocol->getStatusMessage (status);
        m.status = { status.functionId, status.result };

        // The message's dump pointer stays valid until the next message is read.
        static std::vector<juce::uint8> lastDump;
        if (auto* second = dynamic_cast<KestrixMIDIProtocol2*> (protocol))
            m.reportedProgramNumber = second->getReportedProgramNumber();
        lastDump = lastPresetDumpOf (protocol);

        if (! lastDump.empty())
        {
            m.receivedDump = lastDump.data();
            m.receivedDumpSize = lastDump.size();
        }
        return m;
    }

    void wirePresetManager (PresetManager& presets)
    {
        auto& s = presets.getServices();
        s.findModifier2 = [] (int effectId, int parameter) { return modifier2_find (effectId, parameter); };
        s.findModifierRow = [] (int effectId, int parameter) { return modifier_find_row (effectId, parameter); };
        s.parseDeviceDump = parseDeviceDump;
        s.deviceBankLocationPath = deviceBankLocationPath;

        // The processor document the preset folders were reset with; without one the editor is
        // taken to mirror a device, as the document always does.
        auto* manager = &presets;
        s.isHardwareMode = [manager]
        {
            auto* document = manager->getProcessorDocument();
            return document == nullptr || document->isHardwareMode();
        };
        s.receiveImageForEditor = [manager] (const uint8_t* image, size_t size)
        {
            if (auto* document = manager->getProcessorDocument())
                document->receiveImageForEditor (image, size);
        };
        s.setEditorSource = [manager] (const juce::String& path, int type, int number)
        {
            manager->setEditorSource (path, type, number);
        };

        s.currentProtocol = []() -> juce::ChangeBroadcaster* { return deviceProtocol(); };
        s.readProtocolMessage = readProtocolMessage;
        s.hasTransferOwner = []
        {
            auto* protocol = deviceProtocol();
            return protocol != nullptr && protocol->getTransferOwner() != nullptr;
        };
        s.isDeviceConnected = []
        {
            auto* midi = MidiManager::getInstanceWithoutCreating();
            return midi != nullptr && midi->isDeviceConnected();
        };
        s.isRequestingCabNames = []
        {
            auto* host = deviceHost();
            return host != nullptr && host->isRequestingCabNames();
        };
        s.sendProgramChange = [] (int program)
        {
            if (auto* protocol = deviceProtocol())
                protocol->sendProgramChange (program);
        };
        s.queryVersion = [] (int sysexId, int model)
        {
            if (auto* protocol = deviceProtocol())
                protocol->queryVersion (sysexId, model);
        };
        s.requestProgramNumber = []
        {
            if (auto* second = dynamic_cast<KestrixMIDIProtocol2*> (deviceProtocol()))
                second->requestProgramNumber();
        };
        s.finishTransfer = []
        {
            if (auto* host = deviceHost())
                host->finishTransfer();
        };
        s.sendPresetToEditBuffer = [] (const uint8_t* data, int size)
        {
            if (auto* protocol = deviceProtocol())
                protocol->sendPresetToEditBuffer (data, size);
        };
        s.requestPreset = [] (int number, bool stored)
        {
            if (auto* protocol = deviceProtocol())
                protocol->requestPreset (number, stored);
        };
        s.isSettingGrid = []
        {
            auto* protocol = deviceProtocol();
            return protocol != nullptr && protocol->isSettingGrid();
        };
        s.isSendingSysEx = []
        {
            auto* protocol = deviceProtocol();
            return protocol != nullptr && protocol->isSendingSysEx();
        };
        s.isEditBufferPatch = []
        {
            auto* protocol = deviceProtocol();
            return protocol != nullptr ? protocol->isEditBufferPatch() : -1;
        };

        s.sendPreset = [] (int number, const uint8_t* dump, int size, bool stored)
        {
            if (auto* protocol = deviceProtocol())
                protocol->sendPreset (number, dump, size, stored);
        };
        s.setPresetName = [] (const juce::String& name)
        {
            if (auto* protocol = deviceProtocol())
                protocol->setPresetName (name, -1, 0);
        };
        s.hasBankSendTarget = [] { return deviceHost() != nullptr && deviceProtocol() != nullptr; };
        s.readBankSendProgress = []
        {
            if (isSecondGeneration())
                if (auto* host = deviceHost())
                    return host->getProgressValue().load();
            auto* protocol = deviceProtocol();
            return protocol != nullptr ? protocol->getProgressValue().load() : 0.0;
        };
        s.sendBank = [] (int bank, AssetDB* db)
        {
            auto* host = deviceHost();
            if (host == nullptr)
                return false;
            host->sendBank (bank, db);
            return true;
        };
        s.readBankSendOutcome = []
        {
            PresetManager::BankSendOutcome outcome;
            if (auto* host = deviceHost())
            {
                const auto last = host->getLastOutcome();
                outcome.serial = last.serial;
                outcome.done = last.isDone();
                outcome.reason = last.reason;
            }
            return outcome;
        };

        // A bank sent from the strip is followed and ended in words as the manager's sends are.
        s.beginBankSendReport = []
        {
            DeviceTransferReport::begin ("Send Bank", deviceHost());
            return DeviceTransferReport::isFollowing();
        };
        s.abandonBankSendReport = [] { DeviceTransferReport::abandon(); };
        s.readBankSendReport = [] (double& value, juce::String& words) { return DeviceTransferReport::getProgress (value, words); };

        s.runSavePresetDialog = [&presets] (int number) { return SavePresetDialog::run (presets, number); };

        // While the profiler scans the processor, its answers are the profiler's alone.
        s.isProfiling = [] { return profilingActive.load(); };
        // An effect asset's settings reach the engine through the custom effect buffer.
        s.pasteEffectData = [&presets] (int effectId, const uint8_t* settings, int size, int model)
        {
            PresetManager::loadEffectSettings (PresetManager::getCustomEffectBuffer(), settings, size);
            return presets.pasteEffectFromClipboard (effectId, true, model);
        };
    }

    void unwirePresetManager (PresetManager& presets)
    {
        auto& s = presets.getServices();
        s.findModifier2 = nullptr;
        s.findModifierRow = nullptr;
        s.parseDeviceDump = nullptr;
        s.deviceBankLocationPath = nullptr;
        s.isHardwareMode = nullptr;
        s.receiveImageForEditor = nullptr;
        s.setEditorSource = nullptr;
        s.protocol = nullptr;
        s.currentProtocol = nullptr;
        s.readProtocolMessage = nullptr;
        s.hasTransferOwner = nullptr;
        s.isDeviceConnected = nullptr;
        s.isRequestingCabNames = nullptr;
        s.sendProgramChange = nullptr;
        s.queryVersion = nullptr;
        s.requestProgramNumber = nullptr;
        s.finishTransfer = nullptr;
        s.sendPresetToEditBuffer = nullptr;
        s.isSendingSysEx = nullptr;
        s.sendPreset = nullptr;
        s.setPresetName = nullptr;
        s.hasBankSendTarget = nullptr;
        s.readBankSendProgress = nullptr;
        s.sendBank = nullptr;
        s.readBankSendOutcome = nullptr;
        s.beginBankSendReport = nullptr;
        s.abandonBankSendReport = nullptr;
        s.readBankSendReport = nullptr;
        s.runSavePresetDialog = nullptr;
        s.isProfiling = nullptr;
        s.pasteEffectData = nullptr;
        s.requestPreset = nullptr;
        s.isSettingGrid = nullptr;
        s.isEditBufferPatch = nullptr;
    }
}

//==============================================================================
void install()
{
    if (installed)
        return;
    installed = true;

    // The workspace library's table answers every location, and the library sees the one
    // workspace folder and the configuration's and profile's cabinets.
    LibraryLocations::setLookup ([] (int locationId)
    {
        auto* helper = OMXMLParserHelper::getInstance();
        return helper != nullptr ? helper->getLocationSubPath (locationId) : juce::String();
    });

    AssetLibraryEnvironment::setWorkspaceFolderProvider ([] { return juce::File (WorkspaceFolder::getWorkspaceFolderPath()); });

    // The library places every preset's effect blocks by the firmware model's own records.
    if (auto* utilities = AssetUtilities::getInstance())
        utilities->setBlockTables (&presetBlockTables());

    // Switched to an image's model, the preset manager takes the model's default folders and
    // asks the processor for its version again.
    AssetUtilities::setModelSwitchFollower ([]
    {
        if (auto* presets = PresetManager::getInstance())
        {
            presets->resetDefaultFolders (presets->getProcessorDocument());
            presets->connectToCurrentProtocol();
            if (auto& query = presets->getServices().queryVersion)
                query (-1, -1);
        }
    });

    // A preset imported from a CSV file asks for the file itself.
    AssetDB::setCsvPresetImporter ([] (uint8_t* buffer, int size, int model)
    {
        auto* csv = PresetCSV::getInstance();
        return csv != nullptr && csv->importPresetFromCSV (buffer, size, {}, model, true);
    });

    AssetLibraryEnvironment::setNumUserCabsProvider ([]
    {
        auto* config = ConfigManager::getInstanceWithoutCreating();
        return config != nullptr ? config->getNumUserCabs() : 0;
    });

    AssetLibraryEnvironment::setUserCabNameProvider ([] (int index)
    {
        auto* profiles = ProfileManager::getInstanceWithoutCreating();
        return profiles != nullptr ? profiles->getUserCabName (index, false) : juce::String();
    });

    // In the order the editor's build makes them: configuration, profile, presets.
    if (auto* config = ConfigManager::getInstance())
    {
        config->setModelChangeServices (modelChangeServices());
        config->setEngineValueSource (engineValues);
    }

    if (auto* profiles = ProfileManager::getInstance())
    {
        profiles->setHostProvider (currentCabinetNameHost);
        profiles->setLoadedHandler (profileLoaded);
    }

    if (auto* presets = PresetManager::getInstance())
        wirePresetManager (*presets);

    // The strip's settings and help buttons open the program menus.
    ControlLayoutManager::setMenuHandlers (
        [] (juce::Component* button)
        {
            auto* strip = button != nullptr ? button->findParentComponentOfClass<ControlLayoutManager>() : nullptr;
            if (strip == nullptr)
                return;
            juce::Component::SafePointer<ControlLayoutManager> safeStrip (strip);
            ProgramMenus::StripActions actions { [safeStrip] { if (safeStrip != nullptr) safeStrip->startBankSync (-1); },
                                                 [safeStrip] { if (safeStrip != nullptr) safeStrip->connectToCurrentProtocol(); } };
            // The maintenance tools.
            actions.runFirmwareUpdate = [safeStrip, reconnect = actions.reconnectToProtocol]
            {
                FirmwareUpdate::run (safeStrip != nullptr ? safeStrip->findParentComponentOfClass<KestrixComponent>() : nullptr, reconnect);
            };
            actions.runParameterProfiler = [] { runParameterProfiler(); };
            ProgramMenus::showUtilitiesMenu (*button, actions);
        },
        [] (juce::Component* button)
        {
            if (button != nullptr)
                ProgramMenus::showHelpMenu (*button);
        });

    // A right-click on the strip's tempo button opens "Tempo..."; OK has the strip apply its
    // tempo field again.
    ControlLayoutManager::setTempoDialogHandler ([] (ControlLayoutManager& strip) { return TempoDialog::run (strip); });

    // A bank sync that shows its options asks which banks in the sync dialog.
    KestrixSyncAndBackupThread::setBankChoice (SyncBanksDialog::choose);

    // The asset manager's command lines reach the GUI log while its window has it switched on.
    XMLFunctionMapper::setLogSink ([] (const juce::String& line)
    {
        if (auto* gui = GUILogger::getInstanceWithoutCreating())
            gui->logMessage (line);
    });

    // A manager toolbar's button runs its widget's command through the manager's dispatcher.
    ViewToolbarItemFactory::setCommandRunner ([] (const juce::String& function, const juce::String& arguments,
                                                 iDBHost* host, AssetManagerComponent* view, juce::Component* button)
    {
        XMLFunctionMapper::executeFunction (XMLFunctionMapper::getFunctionId (function), arguments, host, view, button);
    });

    // Modifier dialogs: a right-click on a page widget that can take a modifier opens the dialog
    // of the model's generation.
    iKestrixWidget::setModifierDialogFactory ([] (iKestrixWidget& widget, KestrixFilter& document,
                                                  bool secondGeneration) -> std::unique_ptr<juce::Component>
    {
        if (secondGeneration)
            return std::make_unique<ModifierDialog2> (widget, document);
        return std::make_unique<ModifierDialog> (widget, document);
    });
}

void uninstall()
{
    if (! installed)
        return;
    installed = false;

    ControlLayoutManager::setMenuHandlers ({}, {});
    ControlLayoutManager::setTempoDialogHandler ({});
    KestrixSyncAndBackupThread::setBankChoice ({});
    iKestrixWidget::setModifierDialogFactory ({});
    XMLFunctionMapper::setLogSink ({});
    ViewToolbarItemFactory::setCommandRunner ({});
    if (auto* presets = PresetManager::getInstanceWithoutCreating())
        unwirePresetManager (*presets);

    if (auto* profiles = ProfileManager::getInstanceWithoutCreating())
    {
        profiles->setHostProvider ({});
        profiles->setLoadedHandler ({});
    }

    if (auto* config = ConfigManager::getInstanceWithoutCreating())
    {
        config->setModelChangeServices ({});
        config->setEngineValueSource ({});
    }

    hostCabinetNames().host = nullptr;
    if (auto* utilities = AssetUtilities::getInstanceWithoutCreating())
        if (utilities->getBlockTables() == &presetBlockTables())
            utilities->setBlockTables (nullptr);
    AssetDB::setCsvPresetImporter ({});
    AssetUtilities::setModelSwitchFollower ({});
    AssetLibraryEnvironment::resetProviders();
    LibraryLocations::setLookup ({});
}

bool isInstalled()
{
    return installed;
}

juce::String getLastProfileError()
{
    return lastProfileError;
}

} // namespace ProgramWiring
