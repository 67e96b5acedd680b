#include "device/link/MidiMergeThread.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/link/iPresetManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "engine/core/device_settings.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"
#include "config/ModelNumbers.h"

namespace
{
    constexpr int externalControllers = 8;
    constexpr int secondGenerationAssignmentWord = 217;   // the global words assigning "Extern 1".."Extern 8"
    constexpr int secondGenerationExternalSource = 13;    // where "Extern 1" lies among the source values

    // Preset and bank dumps of either generation are never echoed.
    bool isDumpFunction (int function)
    {
        return function == 4 || function == 119 || function == 120 || function == 121;
    }

    juce::String nameOfFunction (int function)
    {
        return function < 0 ? juce::String ("CHANNEL") : getKestrixSysexFunctionName (function);
    }
}

MidiMergeThread::MidiMergeThread (int inputId, int outputId, WynAudioFilterStreamingDeviceManager* manager)
    : inputDeviceId (inputId), outputDeviceId (outputId), deviceManager (manager)
{
    if (auto* midi = MidiManager::getInstance())
        logger = midi->getLogger();

    if (manager != nullptr)
        manager->addChangeListener (this);
    bindPorts();
}

MidiMergeThread::~MidiMergeThread()
{
    stopMerging();
    for (int id : { logTimerId, recallTimerId, sendEndTimerId })
        stopTimer (id);
}

int MidiMergeThread::functionByteOf (const juce::MidiMessage& message) noexcept
{
    // Only a SysEx frame carries a function byte; channel messages are one to three bytes long.
    if (! message.isSysEx() || message.getRawDataSize() <= 5)
        return -1;
    return message.getRawData()[5];
}

juce::String MidiMergeThread::getInputName() const
{
    const juce::ScopedLock sl (portLock);
    return inputName;
}

juce::String MidiMergeThread::getOutputName() const
{
    const juce::ScopedLock sl (portLock);
    return outputName;
}

//==============================================================================
void MidiMergeThread::bindPorts()
{
    auto* manager = deviceManager.load();
    if (manager == nullptr)
        return;

    auto firstOpenWithId = [] (const juce::StringArray& names, std::function<int (const juce::String&)> idOf, int wanted)
    {
        for (auto& name : names)
            if (idOf (name) == wanted)
                return name;
        return juce::String();
    };

    const auto newInput = firstOpenWithId (manager->getMidiInputNames(),
                                           [manager] (const juce::String& n) { return manager->getMidiInputDeviceId (n); },
                                           inputDeviceId);
    const auto newOutput = firstOpenWithId (manager->getMidiOutputNames(),
                                            [manager] (const juce::String& n) { return manager->getMidiOutputDeviceId (n); },
                                            outputDeviceId);

    juce::String oldInput;
    {
        const juce::ScopedLock sl (portLock);
        oldInput = inputName;
        inputName = newInput;
        outputName = newOutput;
        output = newOutput.isNotEmpty() ? manager->getMidiOutputByName (newOutput) : nullptr;
    }

    if (oldInput != newInput)
    {
        if (oldInput.isNotEmpty())
            manager->removeMidiInputCallback (oldInput, this);
        if (newInput.isNotEmpty())
            manager->addMidiInputCallback (newInput, this);
    }

    // A port change undoes an earlier push of false.
    merging = true;
}

void MidiMergeThread::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != nullptr && source == deviceManager.load())
        bindPorts();
}

void MidiMergeThread::pushEnabled (bool enabled) noexcept
{
    savedMerging = merging.load();
    merging = enabled;
}

void MidiMergeThread::popEnabled() noexcept
{
    merging = savedMerging.load();
}

void MidiMergeThread::stopMerging()
{
    merging = false;

    std::shared_ptr<MidiOutputPort> bound;
    juce::String input;
    {
        const juce::ScopedLock sl (portLock);
        bound = std::move (output);
        input = inputName;
        inputName.clear();
        outputName.clear();
    }

    if (bound != nullptr)
    {
        bound->clearAllPendingMessages();
        bound->stopBackgroundThread();
    }

    if (auto* manager = deviceManager.exchange (nullptr))
    {
        manager->removeChangeListener (this);
        if (input.isNotEmpty())
            manager->removeMidiInputCallback (input, this);
    }
}

//==============================================================================
void MidiMergeThread::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    if (! merging.load())
        return;

    auto* manager = deviceManager.load();
    if (manager == nullptr)
        return;

    const bool fromPedal = inputDeviceId == pedalDeviceID.load();
    const bool listening = listenForPCs.load() != 0 || listenForCCs.load() != 0;

    juce::String input, outputPortName;
    {
        const juce::ScopedLock sl (portLock);
        input = inputName;
        outputPortName = outputName;
    }

    if (outputPortName.isEmpty() && ! (fromPedal && listening))
        return;

    // Looked up afresh and held for the whole send: a port closed meanwhile is simply absent.
    auto out = outputPortName.isNotEmpty() ? manager->getMidiOutputByName (outputPortName) : nullptr;
    auto* openInput = manager->getMidiInputByName (input);
    const bool fromBoundInput = openInput != nullptr
                                && (source == nullptr || openInput->getJuceInput() == nullptr || openInput->getJuceInput() == source);

    const int function = functionByteOf (message);
    queueLogLine ("MIDI : MERGE",
                  "MidiMergeThread::handleIncomingMidiMessage : " + input + " -> " + outputPortName + " : " + nameOfFunction (function),
                  true, input);

    const bool echo = (fromPedal && mergeOutputDevice.load() != 0)
                      || (inputDeviceId == kestrixDeviceID.load() && mergeInputDevice.load() != 0);

    if (echo && fromBoundInput && out != nullptr && ! isDumpFunction (function))
    {
        queueLogLine ("MIDI : MERGE", input + " --> " + outputPortName, true, input);
        // In the wire's order: a foot controller's message never lands between the pieces of a
        // block a protocol is sending on the same port; it waits for the block's last piece.
        juce::MidiMessage copy (message.getRawData(), message.getRawDataSize(), 0.0);
        out->send (copy);
    }

    if (fromBoundInput && fromPedal && listening)
        handleFootController (message);
}

void MidiMergeThread::handleFootController (const juce::MidiMessage& message)
{
    if (message.getChannel() == 0 || message.getChannel() != defaultPedalMIDIChan.load())
        return;

    const auto channel = juce::String (message.getChannel());

    if (message.isProgramChange())
    {
        if (listenForPCs.load() == 0)
            return;
        pendingProgram = message.getProgramChangeNumber();
        startTimer (recallTimerId, recallDelayMs);
        queueLogLine ("MIDI : PROGRAM_CHANGE", "Channel=" + channel + " Program=" + juce::String (pendingProgram.load()), true, getInputName());
    }
    else if (message.isController())
    {
        if (listenForCCs.load() == 0)
            return;
        const int controller = message.getControllerNumber();
        const int value = message.getControllerValue();

        if (controller == 0)
        {
            pendingBank = value;
            startTimer (recallTimerId, recallDelayMs);
        }
        else
        {
            setExternalControllers (controller, value);
        }
        queueLogLine ("MIDI : CONTROLLER", "Channel=" + channel + " Control=" + juce::String (controller) + " Value=" + juce::String (value),
                      true, getInputName());
    }
    else if (message.isAftertouch())
        queueLogLine ("MIDI : AFTER_TOUCH", "Channel=" + channel + " Note=" + juce::String (message.getNoteNumber()), true, getInputName());
    else if (message.isChannelPressure())
        queueLogLine ("MIDI : CHANNEL_PRESSURE", "Channel=" + channel + " Value=" + juce::String (message.getChannelPressureValue()), true, getInputName());
    else if (message.isNoteOnOrOff())
        queueLogLine ("MIDI : NOTE_ON_OFF", "Channel=" + channel + " Note=" + juce::String (message.getNoteNumber()), true, getInputName());
    else if (message.isPitchWheel())
        queueLogLine ("MIDI : PITCH_WHEEL", "Channel=" + channel + " Value=" + juce::String (message.getPitchWheelValue()), true, getInputName());
}

void MidiMergeThread::setExternalControllers (int controller, int value)
{
    const float x = (float) value / 127.0f;

    // Every external controller the number is assigned to moves, not only the first.
    if (DefaultProfile.load() == secondGenerationModel)
    {
        const int32_t* globals = engine2_globals();
        float* sources = getModifierSourceValues();
        if (globals == nullptr || sources == nullptr)
            return;
        for (int i = 0; i < externalControllers; ++i)
            if (engine2_load (globals[secondGenerationAssignmentWord + i]) == controller)
                engine2_storef (sources[secondGenerationExternalSource + i], x);
        return;
    }

    for (int i = 0; i < externalControllers; ++i)
        if (device_controller_value (ASSIGN_EXTERNAL_FIRST + i) == controller)
            device_set_external_controller (i, x);
}

//==============================================================================
void MidiMergeThread::queueLogLine (const juce::String& title, const juce::String& text, bool outgoing, const juce::String& deviceName)
{
    if (MIDILogEnabled.load() == 0)
        return;

    {
        const juce::ScopedLock sl (logLock);
        pendingLogLine = "MERGE : " + deviceName + (outgoing ? " --> " : " <-- ") + title + " : " + text + "\n";
    }

    // Of the lines queued within one window only the last reaches the log.
    if (! isTimerRunning (logTimerId))
        startTimer (logTimerId, logDelayMs);
}

void MidiMergeThread::timerCallback (int timerID)
{
    if (timerID == logTimerId)
    {
        stopTimer (logTimerId);
        juce::String line;
        {
            const juce::ScopedLock sl (logLock);
            line = pendingLogLine;
        }
        if (logger != nullptr)
            logger->logMessage (line);
    }
    else if (timerID == recallTimerId)
    {
        stopTimer (recallTimerId);
        if (auto* presets = iPresetManager::getProgramInstance())
            presets->followProcessorPreset (pendingBank.load() * 128 + pendingProgram.load() + 1);
    }
    else
    {
        stopTimer (timerID);
    }
}
