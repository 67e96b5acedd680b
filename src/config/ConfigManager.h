#pragma once

#include "config/iResourceManager.h"
#include <juce_gui_extra/juce_gui_extra.h>
#include <atomic>
#include <functional>

/*  The configuration's identity, shown by the About dialog: the name as a terminated UTF-8
    string of at most 255 bytes, and three numbers.                                          */
extern char configName[256];
extern std::atomic<int> configRevision;
extern std::atomic<int> configMajorVersion;
extern std::atomic<int> configMinorVersion;

/*  The model configuration: which effect instances the processor has, which parameters each
    effect type owns, which parameter selects a type, the cabinet names and the editor layouts.
    Loading it also drives what a change of processor model needs: the matching profile, the
    second-generation engine, the asset manager's device databases and, once those are complete
    again, reopening the preset source.                                                        */
class ConfigManager : public juce::FileBasedDocument,
                      public iResourceManager,
                      private juce::Timer
{
public:
    /*  What a model change reaches outside the configuration layer. The engine, the asset
        manager and the preset source are wired in by their owners; an unset service is
        skipped (there is nothing to re-initialise or rebuild).                                */
    struct ModelChangeServices
    {
        std::function<void()> reinitSecondGenerationEngine;      // engine2_reinit
        std::function<void (bool dropFirst)> reopenDeviceDatabases;
        std::function<bool()> isDeviceCacheComplete;
        std::function<int()> getPresetSourceType;                // the preset manager's source type
        std::function<bool (int sourceType)> reopenPresetSource; // open that source type, reopening
    };

    // One record of the engine's value tables: its values and how many there are.
    struct EngineValues { const int* values = nullptr; int count = 0; };

    // generation 1: record row of the first-generation table; generation 2: record of the
    // second-generation modifier table. Answers an empty record for one that does not exist.
    using EngineValueSource = std::function<EngineValues (int generation, int record)>;

    static constexpr int secondGenerationEngineRecords = 24;

    ConfigManager();
    ~ConfigManager() override;

    juce::String getResourceName() const override   { return "ConfigManager"; }

    void setModelChangeServices (ModelChangeServices services)   { modelChange = std::move (services); }
    void setEngineValueSource (EngineValueSource source)         { engineValues = std::move (source); }

    // Loads the current model's "default.orvoml" from the program's Configs folder.
    bool loadDefaultConfig (bool reopenSourceAfterModelChange);

    // The parsed CONFIG element, null before the first successful load. Not owned by the caller,
    // and not to be kept across a reload.
    juce::XmlElement* getConfigXml() const noexcept   { return root.get(); }

    juce::File getDefaultConfigFile() const;
    static juce::String getProgramFolder();

    // The folder that holds the running program (Configs/, Skins/ and Profiles/ lie beside it).
    static juce::String getApplicationFolder();

    // Queries; each answers its "nothing found" value while no configuration is loaded.
    int getEffectParameterId (const juce::String& parameterName) const;
    juce::String getParameterName (int typeID, int id) const;
    juce::String getMinValueText (int typeID, int id) const;
    juce::String getCabName (int cabNumber) const;
    int getNumCabs() const;
    int getNumUserCabs() const;   // "numUserCabs" of CabPool; 0 without one
    juce::String getEffectTypeName (int typeID) const;
    int getTypeIdByName (const juce::String& instanceName) const;
    int getTypeIdOfInstance (int effectId) const;
    int getBypassParameter (int key, bool byInstanceId) const;
    int getBypassParameterByName (const juce::String& instanceName) const;

    // A value of the software processor's tables; 0 for a row or column outside them.
    float getEngineParameterValue (int row, int column) const;

    // Model names and which two models' presets mix (not a first generation with the second):
    // the one answer for the configuration, the profiles and the asset library.
    static juce::String getModelName (int model);
    static bool isModelCompatible (int modelA, int modelB) noexcept;

    bool isLoadedOnce() const noexcept                 { return loadedOnce; }
    int getLastModel() const noexcept                  { return lastModel; }
    bool isWaitingForDeviceDatabases() const noexcept  { return isTimerRunning(); }

    // The model-change timer's step (public so it can be driven without waiting 500 ms).
    void timerCallback() override;

    // Document hooks.
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

    ORVO_DECLARE_SINGLETON (ConfigManager)

private:
    const juce::XmlElement* section (const char* name) const;
    const juce::XmlElement* firstParameterListOfType (int typeID) const;
    const juce::XmlElement* parameterOfFirstList (int typeID, int id) const;

    std::unique_ptr<juce::XmlElement> root;
    bool loadedOnce = false;
    int lastModel = -1;
    bool reopenSourceAfterModelChange = false;

    ModelChangeServices modelChange;
    EngineValueSource engineValues;

    JUCE_DECLARE_NON_COPYABLE (ConfigManager)
};
