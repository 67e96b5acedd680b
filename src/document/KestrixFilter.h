#pragma once

#include "document/ControlStripStatus.h"
#include "device/link/iLinkDocument.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <functional>
#include <vector>

class GridFilterGraph;
class iPresetManager;
class WynAudioFilterStreamingDeviceManager;
class iKestrixMidiProtocol;
struct engine2_block;
struct modifier_row;
struct modifier2_record;

/*  The processor document: what the editor edits. It owns the firmware model of both generations
    (set up by its constructor, released by its destructor), keeps its own levels and switches
    (parameters 1000-1005), answers every other parameter index for the grid's selected block by
    forwarding it to the firmware model, saves and restores its state ("PLUGINSETTINGS"), is
    clocked by the audio callback, and keeps the firmware model's routing and the connected
    processor's grid in step with the signal-chain model.

    Parameters by index. The framework's index-based parameter calls are deprecated; the
    document declares its own members of those names, which callers reach on a KestrixFilter
    (never through juce::AudioProcessor). No parameter is published to a host.

    Threads. Parameter, state and routing work runs on the message thread; processBlock on the
    audio device's (or the internal clock's) thread. Values the audio thread reads are single
    atomic words; writes that change several words of the firmware model, and the routing
    rebuild, hold the audio off (suspendProcessing, and the second generation's own suspension). */
class KestrixFilter : public juce::AudioProcessor,
                      public juce::ChangeBroadcaster,
                      public juce::ChangeListener,
                      public juce::MultiTimer,
                      public iLinkDocument
{
public:
    KestrixFilter();
    ~KestrixFilter() override;

    //==============================================================================
    const juce::String getName() const override   { return "Orvo-Edit"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override   {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override   { return 0.0; }
    bool acceptsMidi() const override    { return true; }
    bool producesMidi() const override   { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override      { return editorMaker != nullptr; }

    // What makes the document's editor: the window that shows the document gives it, since the
    // editor is built from the parts above the document. Without one the document has no editor.
    using EditorMaker = std::function<juce::AudioProcessorEditor* (KestrixFilter&)>;
    void setEditorMaker (EditorMaker maker)   { editorMaker = std::move (maker); }
    int getNumPrograms() override        { return 0; }
    int getCurrentProgram() override     { return 0; }
    void setCurrentProgram (int) override   {}
    const juce::String getProgramName (int) override   { return {}; }
    void changeProgramName (int, const juce::String&) override   {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // The same restore; false when the state was refused (not a state this program wrote, or a
    // text its XML reader does not take) and nothing was changed.
    bool restoreState (const void* data, int sizeInBytes);
    // The XML of a state block as getStateInformation writes it, read through XmlReader; null
    // when the block or its text is refused.
    static std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);
    // The state block from its text in the settings (the framework's base64 form, its length
    // before a dot). False, leaving the block empty, for a text that is not of that form or
    // claims more than a state ever holds: the framework would allocate whatever it claims.
    static bool decodeStateText (const juce::String& text, juce::MemoryBlock& block);
    static constexpr int maxStateBytes = 1 << 20;

    //==============================================================================
    // Parameters by index: 1000 "Input Level", 1001 "Output Level", 1003 "GlobalBypass",
    // 1004 the output mute, 1005 "DeEmphasis"; -1 a placeholder; every other index is a
    // parameter of the selected grid block's effect.
    int getNumParameters() override   { return 0; }
    float getParameter (int index) override;
    void setParameter (int index, float value) override;
    void setParameterNotifyingHost (int index, float value)   { setParameter (index, value); }
    void resetParameterToDefault (int index);
    // Resets one parameter of the engine block with that effect id to its default, whichever
    // block the grid has selected (an effect id the engine does not hold changes nothing).
    void resetEngineParameter (int effectId, int index);
    // Loads the type defaults into the whole engine block of that effect id.
    void reloadEngineBlock (int effectId);
    // Makes set Y (xy true) or X the active one of a second-generation effect block, tells the
    // processor when there is a current protocol, and announces the change. False, changing
    // nothing and sending nothing, when the engine has no such block or the block has no Y set.
    bool setEffectXY (int effectId, bool xy);
    const juce::String getParameterName (int index) override;
    const juce::String getParameterText (int index) override;
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    const juce::String getInputChannelName (int index) const override    { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override   { return juce::String (index + 1); }
    bool isInputChannelStereoPair (int) const override    { return false; }
    bool isOutputChannelStereoPair (int) const override   { return false; }

    static constexpr int inputLevelIndex = 1000, outputLevelIndex = 1001, globalBypassIndex = 1003,
                         outputMuteIndex = 1004, deEmphasisIndex = 1005, placeholderIndex = -1;

    // The device effect id of the grid's selected block: its record's effect id, 139 for the
    // input, 140 for the output, 141 for the controllers; -1 when nothing is selected.
    int getSelectedEffectId() const;

    //==============================================================================
    // Device identity, pushed in by the MIDI manager (and restored from the state).
    void setDeviceModel (int model) override;
    int getDeviceModel() const noexcept   { return deviceModel.load(); }
    void setSysexId (int id);
    int getSysexId() const noexcept       { return sysexId.load(); }
    void setDeviceVersion (int version) override;
    void setDeviceRevision (int revision) override;
    void setCurrentProtocol (iKestrixMidiProtocol* protocol) noexcept override   { currentProtocol = protocol; }
    iKestrixMidiProtocol* getCurrentProtocol() const noexcept           { return currentProtocol.load(); }

    bool isHardwareMode() const noexcept override   { return hardwareMode.load(); }
    // Asked by the second generation's protocol before a cabinet block takes its user impulse
    // response, on the caller's thread: the grid editor's model (the one model of the program).
    bool getFirstCellEffectId (int& effectId) const override;
    // Mirroring a device also routes the input through (GlobalBypass 1.0), otherwise 0.0.
    void setHardwareMode (bool mirrorsDevice);
    bool isDeviceSendEnabled() const noexcept   { return true; }

    void setDeviceManager (WynAudioFilterStreamingDeviceManager* manager) noexcept   { deviceManager = manager; }
    WynAudioFilterStreamingDeviceManager* getDeviceManager() const noexcept override { return deviceManager; }

    // Attaches the preset manager and recalls the document's current preset.
    void setPresetManager (iPresetManager* manager);
    iPresetManager* getPresetManager() const noexcept   { return presetManager; }
    // Attaches the signal-chain model and listens to it (null detaches).
    void setGridModel (GridFilterGraph* model);
    GridFilterGraph* getGridModel() const noexcept     { return gridModel; }

    int getCurrentPresetNumber() const noexcept   { return currentPresetNumber.load(); }
    int getLastController() const noexcept        { return lastController.load(); }
    void setLastController (int controller) noexcept   { lastController = controller; }
    double getInputGainMultiplier() const noexcept    { return inputGainMultiplier.load(); }
    double getOutputGainMultiplier() const noexcept   { return outputGainMultiplier.load(); }
    void setGainMultipliers (double input, double output) noexcept   { inputGainMultiplier = input; outputGainMultiplier = output; }
    int getUiWidth() const noexcept    { return uiWidth; }
    int getUiHeight() const noexcept   { return uiHeight; }

    // The processor's preset image as the preset manager received it, for the editor to load.
    void receiveImageForEditor (const juce::uint8* image, size_t size);
    const std::vector<juce::uint8>& getReceivedImage() const noexcept   { return receivedImage; }

    //==============================================================================
    // The control strip's record, filled under the audio callback's lock.
    void getStatus (ControlStripStatus& status);

    // From inside processBlock: passes the engine's modifier records on to the editor, at most
    // once per guiUpdateRate milliseconds of callback time. True when passed on.
    bool notifyModifierCallback (const modifier_row* rows);
    bool notifyModifierCallback (const modifier2_record* records);

    juce::int64 getProcessedBlockCount() const noexcept   { return processedBlocks.load(); }
    float getInputLevelDb() const noexcept                 { return inputLevelDb.load(); }
    bool hasProcessedBlock() const noexcept                { return blockProcessed.load(); }
    int getNumDocumentInputChannels() const noexcept       { return numInputChannels.load(); }

    // The callback's clock in milliseconds (a high-resolution counter); tests set their own.
    using MillisecondClock = double (*)();
    void setClock (MillisecondClock clock) noexcept   { millisecondClock = clock != nullptr ? clock : defaultClock; }

    //==============================================================================
    // Routing and device synchronisation.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int timerID) override;
    // Sends the grid image when the model and the preset are edited; a busy device defers it.
    void sendGridToDevice (bool flag);
    // 9.0 plus the CPU shares of the blocks in the current generation's grid.
    double getCpuEstimate() const noexcept   { return cpuEstimate.load(); }

    static constexpr int gridRetryTimerId = 1, selectionTimerId = 3;
    static constexpr int gridRetryMs = 100, selectionRefreshMs = 999;

private:
    EditorMaker editorMaker;
    class GridHost;

    void rebuildRouting();
    void updateCpuEstimate();
    void refreshSelectionOnDevice();
    void markPresetEdited();

    // The callback's steps.
    void applyLevels (juce::AudioBuffer<float>& buffer, int channels, int n, float level, double multiplier);
    template <class Records>
    bool passModifierNotification (const Records* records);

    static double defaultClock();

    std::atomic<MillisecondClock> millisecondClock { defaultClock };

    juce::MidiKeyboardState keyboardState;
    int uiWidth = 400, uiHeight = 140;

    GridFilterGraph* gridModel = nullptr;
    std::unique_ptr<GridHost> gridHost;
    iPresetManager* presetManager = nullptr;
    WynAudioFilterStreamingDeviceManager* deviceManager = nullptr;
    std::atomic<iKestrixMidiProtocol*> currentProtocol { nullptr };

    std::atomic<double> inputGainMultiplier { 1.0 }, outputGainMultiplier { 1.0 };
    std::atomic<bool> hardwareMode { true };
    std::atomic<float> inputLevel { 0.5f }, outputLevel { 0.5f };
    std::atomic<float> parameter1002 { 0.0f };
    std::atomic<float> globalBypass { 1.0f }, outputMute { 1.0f }, deEmphasis { 1.0f };
    std::atomic<float> placeholder { 0.0f };
    std::atomic<int> currentPresetNumber { 1 };
    std::atomic<int> numInputChannels { 1 }, numOutputChannels { 2 };
    std::atomic<int> lastController { -1 };
    std::atomic<int> deviceModel { 3 }, sysexId { 11593 };

    // Written by the audio callback (under the callback lock when the player runs it).
    double inputMeters[2] = { 0.0, 0.0 }, outputMeters[2] = { 0.0, 0.0 };
    std::atomic<bool> midiActivity { false }, secondActivity { false }, inputClip { false }, outputClip { false };
    double blockStartTime = 0.0, averageBlockTime = 0.0, inverseBlockDuration = 0.0;
    double lastNotificationTime = 0.0;
    double smoothedPower = 1.0e-14;
    std::atomic<float> inputLevelDb { -140.0f };
    std::atomic<bool> blockProcessed { false };
    std::atomic<juce::int64> processedBlocks { 0 };
    float storedSampleRate = 0.0f;
    engine2_block* looperBlock2 = nullptr;

    std::atomic<double> cpuEstimate { 9.0 };
    std::vector<juce::uint8> receivedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixFilter)
};

// Makes the program's processor document.
juce::AudioProcessor* createPluginFilter();
