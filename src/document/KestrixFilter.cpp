#include "document/KestrixFilter.h"
#include "config/SettingsGlobals.h"
#include "config/XmlReader.h"
#include "device/link/MidiManager.h"
#include "device/link/iPresetManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/protocol/KestrixMIDIProtocol2.h"
#include "document/EngineGridCells.h"
#include "document/GridFilterGraph.h"
#include "document/ModifierCallback.h"
#include "engine/core/engine.h"
#include "engine/core/modifier.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"
#include "library/AssetTypes.h"
#include "platform/dsp/Denormals.h"
#include <cmath>
#include "config/ModelNumbers.h"

namespace
{
    constexpr int defaultSysexId = 11593, defaultModel = 3, defaultFirmwareMajor = 7, defaultFirmwareMinor = 10;
    constexpr int defaultMidiChannel = 1;
    // The number the framework's state blocks begin with, then the length of the text.
    constexpr juce::uint32 stateBlockMagic = 0x21324356;
    // The editor's size as the state may give it: anything else is a damaged value.
    constexpr int minUiSize = 16, maxUiSize = 16384;
    constexpr double defaultGlobalTempoMs = 500.0;
    constexpr int secondGenerationGlobalTempo = 500;
    constexpr float interpolationCutoff = 2.0f / 3.0f;

    void notifyFirstGeneration (const modifier_row* rows, void* context)
    {
        static_cast<KestrixFilter*> (context)->notifyModifierCallback (rows);
    }

    void notifySecondGeneration (const modifier2_record* records, void* context)
    {
        static_cast<KestrixFilter*> (context)->notifyModifierCallback (records);
    }

    // The second-generation processor reports its own load; the first generation's is estimated.
    double protocolCpuFigure (iKestrixMidiProtocol& protocol)
    {
        auto* second = dynamic_cast<KestrixMIDIProtocol2*> (&protocol);
        return second != nullptr ? (double) second->getCpuLoad() : 0.0;
    }

    // The state's attribute names are matched without regard to case: the state is written with
    // "inputLeveL" and read back as "inputLevel".
    const juce::String* findAttribute (const juce::XmlElement& xml, const char* name)
    {
        for (int i = 0; i < xml.getNumAttributes(); ++i)
            if (xml.getAttributeName (i).equalsIgnoreCase (name))
                return &xml.getAttributeValue (i);
        return nullptr;
    }

    // A value that is not a number keeps the fallback: a damaged state changes nothing.
    double readReal (const juce::XmlElement& xml, const char* name, double fallback)
    {
        const auto* text = findAttribute (xml, name);
        if (text == nullptr)
            return fallback;
        const auto value = text->trim().getDoubleValue();
        return std::isfinite (value) && text->trim().containsAnyOf ("0123456789") ? value : fallback;
    }

    int readInt (const juce::XmlElement& xml, const char* name, int fallback)
    {
        const auto* text = findAttribute (xml, name);
        return text != nullptr && text->trim().containsAnyOf ("0123456789") ? text->trim().getIntValue() : fallback;
    }
}

/*  What the signal-chain model asks of the program: the current protocol, the preset manager's
    edit buffer and bypass modifiers, and holding the audio off while it resets engine cells. */
class KestrixFilter::GridHost : public GridModelHost
{
public:
    explicit GridHost (KestrixFilter& owner) : document (owner) {}

    iKestrixMidiProtocol* getCurrentProtocol() override
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }

    // The editor's preset goes to the processor's edit buffer at the current preset number,
    // so that a processor holds what the editor shows; the preset stays marked edited.
    void storeEditBuffer() override
    {
        if (auto* presets = presetManager())
            presets->storePreset (presets->getCurrentPresetNumber(), iPresetManager::storeToEditBuffer);
        document.markPresetEdited();
    }

    // The preset manager keeps its empty mark through recalls only; a library preset or an
    // effect asset loaded into the engine leaves it as it was. A grid whose engine holds blocks
    // is therefore never taken for empty: it would be shown empty and its blocks lost.
    bool isCurrentPresetEmpty() override
    {
        auto* presets = presetManager();
        if (presets == nullptr || ! presets->isCurrentPresetEmpty())
            return false;
        const EngineGridCells engine (getModelIndex());
        for (int cell = 0; cell < EngineGridCells::numCells; ++cell)
            if (engine.readCell (cell).occupied)
                return false;
        return true;
    }

    int getBypassModifier (int effectId) override
    {
        auto* presets = document.presetManager;
        return presets != nullptr ? presets->getModifierForParameter (effectId, bypassParameter, bypassParameter) : -1;
    }

    void suspendEngine (bool shouldBeSuspended) override
    {
        if (shouldBeSuspended)
        {
            document.suspendProcessing (true);
            engine2_suspend_audio();
        }
        else
        {
            engine2_resume_audio();
            document.suspendProcessing (false);
        }
    }

private:
    iPresetManager* presetManager() const
    {
        return document.presetManager != nullptr ? document.presetManager : iPresetManager::getProgramInstance();
    }

    static constexpr int bypassParameter = 255;
    KestrixFilter& document;
};

juce::AudioProcessor* createPluginFilter()
{
    return new KestrixFilter();
}

double KestrixFilter::defaultClock()
{
    return juce::Time::getMillisecondCounterHiRes();
}

KestrixFilter::KestrixFilter()
    : juce::AudioProcessor (BusesProperties()
                               .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    platform::enableFlushToZeroAndDenormalsAreZero();
    hardwareMode = true;
    interp_cutoff = interpolationCutoff;
    lastController = -1;

    // One firmware model per program: a model an earlier document left behind is released first.
    engine_shutdown();
    engine_startup();
    engine2_store (engine2_globals()[ENGINE2_GLOBAL_TEMPO], secondGenerationGlobalTempo);
    looperBlock2 = findEngineBlockById (BLOCK2_ID_LOOPER);

    // Made here, on the message thread, so that the audio thread only ever looks it up.
    ModifierCallback::getInstance();
    modifier_set_notify (notifyFirstGeneration, this);
    modifier2_set_notify (notifySecondGeneration, this);
}

KestrixFilter::~KestrixFilter()
{
    modifier_set_notify (nullptr, nullptr);
    modifier2_set_notify (nullptr, nullptr);
    stopTimer (gridRetryTimerId);
    stopTimer (selectionTimerId);

    setGridModel (nullptr);
    setPresetManager (nullptr);
    if (auto* presets = iPresetManager::getProgramInstance())
        presets->forgetProcessorDocument (this);
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        if (midi->getFilter() == this)
            midi->setFilterDocument (nullptr);

    engine_shutdown();
}

juce::AudioProcessorEditor* KestrixFilter::createEditor()
{
    return editorMaker != nullptr ? editorMaker (*this) : nullptr;
}

//==============================================================================
void KestrixFilter::setDeviceModel (int model)
{
    deviceModel = model;
    DefaultProfile = model;
}

void KestrixFilter::setSysexId (int id)
{
    sysexId = id;
    sysexID = id;
}

void KestrixFilter::setDeviceVersion (int version)
{
    firmwareMajor = version;
}

void KestrixFilter::setDeviceRevision (int revision)
{
    firmwareMinor = revision;
}

void KestrixFilter::setHardwareMode (bool mirrorsDevice)
{
    hardwareMode = mirrorsDevice;
    globalBypass = mirrorsDevice ? 1.0f : 0.0f;
}

bool KestrixFilter::getFirstCellEffectId (int& effectId) const
{
    // The copy-out lookup, the one any thread may make.
    GridBlockRecord first;
    auto* graph = GridFilterGraph::getInstance();
    if (graph == nullptr || ! graph->getBlock (0, first))
        return false;
    effectId = first.id;
    return true;
}

void KestrixFilter::setPresetManager (iPresetManager* manager)
{
    presetManager = manager;
    if (presetManager == nullptr)
        return;

    const int number = currentPresetNumber.load();
    if (number < 0)
        return;

    presetManager->recallPreset (number, -1);
}

void KestrixFilter::setGridModel (GridFilterGraph* model)
{
    if (gridModel == model)
        return;
    if (gridModel != nullptr)
    {
        gridModel->removeChangeListener (this);
        gridModel->setHost (nullptr);
    }

    gridModel = model;
    if (gridModel == nullptr)
        return;

    if (gridHost == nullptr)
        gridHost = std::make_unique<GridHost> (*this);
    gridModel->setHost (gridHost.get());
    gridModel->addChangeListener (this);
}

void KestrixFilter::receiveImageForEditor (const juce::uint8* image, size_t size)
{
    if (image == nullptr)
        return;
    receivedImage.assign (image, image + size);
}

//==============================================================================
void KestrixFilter::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml ("PLUGINSETTINGS");
    xml.setAttribute ("pluginVersion", "1.0.196");
    xml.setAttribute ("inputLeveL", (double) inputLevel.load());
    xml.setAttribute ("outputLeveL", (double) outputLevel.load());
    xml.setAttribute ("currentPreset", presetManager != nullptr ? presetManager->getCurrentPresetNumber()
                                                                : currentPresetNumber.load());
    xml.setAttribute ("sysexID", sysexID.load());
    xml.setAttribute ("modelNum", DefaultProfile.load());
    xml.setAttribute ("firmwareMajor", firmwareMajor.load());
    xml.setAttribute ("firmwareMinor", firmwareMinor.load());
    xml.setAttribute ("midiChannel", defaultMIDIChan.load());
    xml.setAttribute ("lastController", lastController.load());
    xml.setAttribute ("Inputs", numInputChannels.load());
    xml.setAttribute ("Outputs", numOutputChannels.load());
    xml.setAttribute ("uiWidth", uiWidth);
    xml.setAttribute ("uiHeight", uiHeight);
    xml.setAttribute ("InputGainMultiplier", inputGainMultiplier.load());
    xml.setAttribute ("OutputGainMultiplier", outputGainMultiplier.load());
    xml.setAttribute ("InterpCutoff", (double) interp_cutoff);
    copyXmlToBinary (xml, destData);
}

void KestrixFilter::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

std::unique_ptr<juce::XmlElement> KestrixFilter::readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != stateBlockMagic)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const auto declared = (size_t) juce::ByteOrder::littleEndianInt (text - 4);
    auto length = juce::jmin (declared, (size_t) sizeInBytes - 8);
    // The text ends at its terminating zero, as the framework's reader takes it.
    length = (size_t) (std::find (text, text + length, '\0') - text);
    if (length == 0)
        return {};
    return XmlReader::parse (text, length);
}

bool KestrixFilter::decodeStateText (const juce::String& text, juce::MemoryBlock& block)
{
    block.reset();
    const auto dot = text.indexOfChar ('.');
    const auto length = text.substring (0, dot);
    if (dot < 1 || dot > 7 || ! length.containsOnly ("0123456789"))
        return false;

    const int size = length.getIntValue();
    if (size < 1 || size > maxStateBytes)
        return false;
    return block.fromBase64Encoding (text) && block.getSize() == (size_t) size;
}

bool KestrixFilter::restoreState (const void* data, int sizeInBytes)
{
    const auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName ("PLUGINSETTINGS"))
        return false;

    inputLevel = (float) readReal (*xml, "inputLevel", inputLevel.load());
    outputLevel = (float) readReal (*xml, "outputLevel", outputLevel.load());
    uiWidth = juce::jlimit (minUiSize, maxUiSize, readInt (*xml, "uiWidth", uiWidth));
    uiHeight = juce::jlimit (minUiSize, maxUiSize, readInt (*xml, "uiHeight", uiHeight));
    sysexID = readInt (*xml, "sysexID", defaultSysexId);
    // A model the program does not know would choose tables and sizes that do not exist.
    const int model = readInt (*xml, "modelNum", defaultModel);
    DefaultProfile = (model >= ENGINE_MODEL_BASALT && model <= ENGINE_MODEL_QUARTZ) ? model : defaultModel;
    firmwareMajor = readInt (*xml, "firmwareMajor", defaultFirmwareMajor);
    firmwareMinor = readInt (*xml, "firmwareMinor", defaultFirmwareMinor);
    defaultMIDIChan = juce::jlimit (1, 16, readInt (*xml, "midiChannel", defaultMidiChannel));
    lastController = readInt (*xml, "lastController", lastController.load());
    // The callback meters two channels at most and takes at least one.
    numInputChannels = juce::jlimit (1, 2, readInt (*xml, "Inputs", numInputChannels.load()));
    numOutputChannels = juce::jlimit (1, 2, readInt (*xml, "Outputs", numOutputChannels.load()));
    inputGainMultiplier = readReal (*xml, "InputGainMultiplier", inputGainMultiplier.load());
    outputGainMultiplier = readReal (*xml, "OutputGainMultiplier", outputGainMultiplier.load());

    // Takes effect at the next preparation; a cutoff outside (0, 1] would design no filter.
    const auto cutoff = readReal (*xml, "InterpCutoff", (double) interp_cutoff);
    if (cutoff > 0.0 && cutoff <= 1.0)
        interp_cutoff = (float) cutoff;

    tempoBeatIntervalMs = readReal (*xml, "globalTempo", defaultGlobalTempoMs);

    setSysexId (sysexID.load());
    setDeviceModel (DefaultProfile.load());

    // A preset number is a slot of the preset manager plus one, or -1 for none.
    const int number = readInt (*xml, "currentPreset", currentPresetNumber.load());
    if (number == -1 || (number >= 1 && number <= SysexSize::processorPresets))
        currentPresetNumber = number;

    if (presetManager != nullptr)
        presetManager->recallPreset (currentPresetNumber.load(), -1);

    sendChangeMessage();
    return true;
}

//==============================================================================
void KestrixFilter::getStatus (ControlStripStatus& status)
{
    // The protocol is asked outside the callback lock: it keeps its own flags.
    auto* protocol = currentProtocol.load();
    const bool mirrorsDevice = hardwareMode.load();
    const bool secondGeneration = DefaultProfile.load() == secondGenerationModel;

    bool midiIn = false, midiOut = false;
    double protocolLoad = 0.0;
    if (mirrorsDevice && protocol != nullptr)
    {
        midiIn = protocol->isReceiving();
        midiOut = protocol->isSending();
        protocolLoad = secondGeneration ? protocolCpuFigure (*protocol) / 300.0 : cpuEstimate.load() / 350.0;
    }

    const juce::ScopedLock sl (getCallbackLock());
    for (int c = 0; c < 2; ++c)
    {
        status.inputLevels[c] = inputMeters[c];
        status.outputLevels[c] = outputMeters[c];
    }
    status.inputClip = inputClip.load();
    status.outputClip = outputClip.load();
    status.lastController = lastController.load();
    status.globalBypass = globalBypass.load() != 0.0f;

    if (mirrorsDevice)
    {
        status.midiInActivity = midiIn;
        status.midiOutActivity = midiOut;
        status.cpuLoad = protocolLoad;
    }
    else
    {
        status.midiInActivity = midiActivity.load();
        status.midiOutActivity = secondActivity.load();
        status.cpuLoad = juce::jlimit (0.0, 1.0, averageBlockTime * inverseBlockDuration);
    }
}
