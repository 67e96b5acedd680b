#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/SysexBuffers.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "library/SysexCodec.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexImages2.h"
#include "device/protocol/ProfilingActive.h"
#include "config/SettingsGlobals.h"
#include "platform/ThreadStop.h"

using namespace KestrixSysexFrame2;

KestrixMIDIProtocol2::KestrixMIDIProtocol2 (std::shared_ptr<iProtocolClock> c)
    : juce::Thread ("Wyn MIDI"),
      clock (c != nullptr ? std::move (c) : RealProtocolClock::getShared()),
      deviceId (kestrixDeviceID.load()),
      blockPieceLimit (MIDIBufferSize.load())
{
    incomingCopy.calloc ((size_t) maxIncomingSize);
    timers = clock->createTimers ([this] (int id) { timerCallback (id); });

    {
        const juce::ScopedLock sl (lastReceivedPresetLock());
        std::fill (std::begin (lastReceivedPresetImage), std::end (lastReceivedPresetImage), 0u);
    }

    timers->startTimer (6, 100);
}

KestrixMIDIProtocol2::~KestrixMIDIProtocol2()
{
    // Nothing may reach the timers once they are gone: first the send thread, then the input.
    suppressThreadEnd = true;
    platform::stopThread (*this);
    releaseWire();

    ports.detach();

    isOpen = false;
    timers.reset();
    logger = nullptr;
}

// --- life ------------------------------------------------------------------------------------

void KestrixMIDIProtocol2::open (iKestrixMidiProtocolHost* owner, const ProtocolServices& services)
{
    host = owner;
    logger = services.logger;
    processor = services.document;
    ports.attach (services.deviceManager);
    changeListenerCallback (ports.getDeviceManager());

    isOpen = true;
}

void KestrixMIDIProtocol2::close()
{
    isOpen = false;
    cancel();
    stopSendThread();

    ports.detach();
}

void KestrixMIDIProtocol2::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! ports.isFrom (source))
        return;

    // Incoming MIDI is dropped while the ports are re-bound.
    const bool wasOpen = isOpen.exchange (false);
    deviceId = kestrixDeviceID.load();
    ports.rebind (deviceId);
    isOpen = wasOpen;
}

// --- queries -----------------------------------------------------------------------------------

void KestrixMIDIProtocol2::getVersionInfo (KestrixVersionInfo& info)        { const juce::ScopedLock sl (lock); info = versionInfo; }
void KestrixMIDIProtocol2::getTunerInfo (KestrixTunerInfo& info)            { const juce::ScopedLock sl (lock); info = tunerInfo; }
void KestrixMIDIProtocol2::getTempoTiming (KestrixTempoTiming& timing)      { const juce::ScopedLock sl (lock); timing = tempoTiming; }
void KestrixMIDIProtocol2::getStatusMessage (KestrixStatusReply& reply)     { const juce::ScopedLock sl (lock); reply = statusReply; }
void KestrixMIDIProtocol2::getParameterValue (KestrixParameterValue& value) { const juce::ScopedLock sl (lock); value = parameterReply; }
void KestrixMIDIProtocol2::getCabNameReply (KestrixCabNameReply& reply)     { const juce::ScopedLock sl (lock); reply = cabNameReply; }
void KestrixMIDIProtocol2::getModifierReply (KestrixParameterValue& reply)  { const juce::ScopedLock sl (lock); reply = modifierReply; }
// Made when read, from the record as it stands (see the first generation's).
juce::String KestrixMIDIProtocol2::getStatusText()
{
    const juce::ScopedLock sl (lock);
    return statusHoldCount > 0 ? pendingStatusText : connectionLine (versionInfo);
}
juce::String KestrixMIDIProtocol2::getMidiInputName()                       { return ports.getInputName(); }
juce::String KestrixMIDIProtocol2::getMidiOutputName()                      { return ports.getOutputName(); }

bool KestrixMIDIProtocol2::setTransferOwner (void* owner)
{
    void* expected = transferOwner.load();
    if (expected == owner)
        return false;
    transferOwner = owner;
    return true;
}

bool KestrixMIDIProtocol2::tunerInfoDiffers (const KestrixTunerInfo& a, const KestrixTunerInfo& b)
{
    return a.note != b.note || a.string != b.string || a.cents != b.cents;
}

bool KestrixMIDIProtocol2::decodeReceivedPreset (const juce::uint8* dump, int size, juce::uint32* image)
{
    return KestrixSysexImages2::decodePresetSysex (dump, size, image);
}

const juce::uint32* KestrixMIDIProtocol2::unpackFirstGenerationPreset (const juce::uint8* dump, int size)
{
    if (dump == nullptr || size != KestrixSysexFrame1::presetDumpSize
         || SysexCodec::getSysexFormat (dump, size) != SYX_PRESET_GEN1
         || ! KestrixSysexFrame1::dumpChecksumMatches (dump, (size_t) size))
        return nullptr;

    const auto values = SysexCodec::unpackSysexValues (dump, size);
    if (values.size() != (size_t) KestrixSysexFrame1::presetDataBytes)
        return nullptr;

    const juce::ScopedLock sl (lock);
    std::fill (std::begin (firstGenerationImage), std::end (firstGenerationImage), 0u);
    for (size_t i = 0; i < values.size(); ++i)
        firstGenerationImage[i] = (juce::uint32) values[i];
    return firstGenerationImage;
}

// --- cancel ------------------------------------------------------------------------------------

void KestrixMIDIProtocol2::cancel()
{
    for (int id = 1; id <= 12; ++id)
        timers->stopTimer (id);
    // The stopped transfer's last words ("Sysex Send : 12%") are no longer held: the line is the
    // processor's again at once. The status poll stopped with the rest and starts again, or a
    // text held later would never be counted down.
    {
        const juce::ScopedLock sl (lock);
        statusHoldCount = 0;
    }
    timers->startTimer (6, 1);

    stopSendThread();
    releaseWire();
    if (blockActive)
        ++blocksCut;

    blockBytesSent = 0;
    presetBytesReceived = 0;
    presetOverflow = false;
    blockActive = false;

    logMidiTraffic ("SYSEX : ", "\\\\ END (!SYSEX_CANCELED!)", false, getMidiOutputName());

    pendingFunction = 0;
    currentFunction = 0;
    lastError = 0;
    transferOwner = nullptr;
    downloading = false;
    sendingSysEx = false;

    endSysExReceive (true);
    endSysExSend (true);
}

// --- requests ------------------------------------------------------------------------------------

void KestrixMIDIProtocol2::logOut (const juce::String& title, const juce::String& text)
{
    logMidiTraffic (title, text, false, getMidiOutputName());
}

void KestrixMIDIProtocol2::queryVersion (int, int model)
{
    pendingFunction = SYSEX_QUERY_VERSION;
    {
        const juce::ScopedLock sl (lock);
        versionInfo.model = versionInfo.version = versionInfo.revision = -1;
    }

    juce::MidiMessage message;
    if (model < 0 || model == 3)
    {
        const juce::uint8 payload[] { 0x0a, 0x00, 0x00 };
        message = buildSysExMessage (SYSEX_QUERY_VERSION, payload, 3);
    }
    else
    {
        // The first generation's form, for a processor that may still be one.
        const auto bytes = KestrixSysexFrame1::queryVersion (sysexID.load(), model);
        message = juce::MidiMessage (bytes.data(), (int) bytes.size());
    }

    logOut (getFunctionName (SYSEX_QUERY_VERSION), "Model = " + juce::String (model) + " SysexID = " + juce::String (sysexID.load()));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::setParameter (int effectId, int paramId, int value, bool set)
{
    if (paramId < 0 || effectId < 0 || (set && value < 0))
        return;

    pendingFunction = SYSEX_PARAM_SET;
    std::vector<juce::uint8> p;
    pack (p, effectId, 2);
    pack (p, paramId, 2);
    pack (p, value, 3);
    packByte (p, set ? 1 : 0);
    const auto message = buildSysExMessage (SYSEX_PARAM_SET, p);
    // A set waiting for a block under way gives way to a later set of the same parameter.
    const juce::int64 replaceKey = set ? ((juce::int64) 1 << 48) | ((juce::int64) (effectId & 0xffff) << 16) | (paramId & 0xffff) : 0;

    const bool profiling = profilingActive.load();
    {
        const juce::ScopedLock sl (lock);
        heldParameterMessage = message;

        const bool throttled = set && ! profiling && (effectId == 106 || effectId == 107) && paramId != 255 && paramId != 28;
        if (throttled)
        {
            if (paramId == throttledParameter.paramId)
            {
                throttledParameter = { effectId, paramId, value, -1, {} };
                if (timers->isTimerRunning (10))
                    return;     // held: timer 10 sends the latest when it fires
                timers->startTimer (10, juce::jmax (1, guiUpdateRate.load()));
            }
            else
            {
                timers->stopTimer (10);
                throttledParameter = { effectId, paramId, value, -1, {} };
            }
        }
        else
        {
            throttledParameter = { -1, -1, -1, -1, {} };
        }
    }

    // Switching a cabinet block to its user impulse response needs it placed first.
    if (set && ! profiling && (effectId == 108 || effectId == 109) && paramId == 12 && value == 2)
    {
        int firstEffectId = 0;
        if (processor != nullptr && processor->getFirstCellEffectId (firstEffectId))
        {
            placeEffect (firstEffectId, 0);
            clock->sleep (333);
        }
        pendingFunction = SYSEX_PARAM_SET;
    }

    logOut (getFunctionName (SYSEX_PARAM_SET), "Effect=" + juce::String (effectId) + " Param=" + juce::String (paramId)
                                                   + " Value=" + juce::String (value) + " Set=" + juce::String (set ? 1 : 0));

    std::optional<juce::MidiMessage> toSend;
    {
        const juce::ScopedLock sl (lock);
        toSend = heldParameterMessage;
    }
    if (toSend.has_value())
        sendOrdered (*toSend, replaceKey);
}

void KestrixMIDIProtocol2::sendModifier (int effectId, int paramId, int modifierParam, int value, bool set)
{
    pendingFunction = SYSEX_MODIFIER_SET;
    std::vector<juce::uint8> p;
    pack (p, effectId, 2);
    pack (p, paramId, 2);
    pack (p, modifierParam, 2);
    pack (p, value, 3);
    packByte (p, set ? 1 : 0);
    const auto message = buildSysExMessage (SYSEX_MODIFIER_SET, p);
    logOut (getFunctionName (SYSEX_MODIFIER_SET), "Effect=" + juce::String (effectId) + " Param=" + juce::String (paramId)
                                                      + " ModID=" + juce::String (modifierParam) + " Value=" + juce::String (value)
                                                      + " Set=" + juce::String (set ? 1 : 0));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::queryModifier (int effectId, int paramId, int modifierParam, int value)
{
    sendModifier (effectId, paramId, modifierParam, value, false);
}

void KestrixMIDIProtocol2::setModifier (int effectId, int paramId, int modifierParam, int value, bool)
{
    sendModifier (effectId, paramId, modifierParam, value, true);
}

void KestrixMIDIProtocol2::placeEffect (int effectId, int cell)
{
    pendingFunction = SYSEX_PLACE_EFFECT;
    std::vector<juce::uint8> p;
    pack (p, effectId, 2);
    packByte (p, cell);
    const auto message = buildSysExMessage (SYSEX_PLACE_EFFECT, p);
    logOut (getFunctionName (SYSEX_PLACE_EFFECT), "effectID = " + juce::String (effectId) + " position = " + juce::String (cell));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::connectEffect (int source, int destination, int mode)
{
    pendingFunction = SYSEX_CONNECT_EFFECT;
    std::vector<juce::uint8> p;
    packByte (p, source);
    packByte (p, destination);
    packByte (p, mode);
    const auto message = buildSysExMessage (SYSEX_CONNECT_EFFECT, p);
    logOut (getFunctionName (SYSEX_CONNECT_EFFECT), "source = " + juce::String (source) + " dest = " + juce::String (destination)
                                                        + " mode = " + juce::String (mode));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::setGrid (const KestrixGridCell (&cells)[kestrixGridCellCount])
{
    pendingFunction = SYSEX_SET_GRID;
    std::vector<juce::uint8> p;
    for (auto& cell : cells)
    {
        pack (p, cell.effectId, 2);
        pack (p, cell.inputRows, 2);
    }
    const auto message = buildSysExMessage (SYSEX_SET_GRID, p);
    logOut (getFunctionName (SYSEX_SET_GRID), {});
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::queryPatchChecksum (int preset, bool)
{
    pendingFunction = SYSEX_QUERY_CHECKSUM;
    const auto message = buildSysExMessage (SYSEX_QUERY_CHECKSUM, nullptr, 0);
    logOut (getFunctionName (SYSEX_QUERY_CHECKSUM), "Patch = " + juce::String (preset));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::queryPatchName (int preset, int)
{
    pendingFunction = SYSEX_QUERY_NAME;
    const auto message = buildSysExMessage (SYSEX_QUERY_NAME, nullptr, 0);
    logOut (getFunctionName (SYSEX_QUERY_NAME), "Patch = " + juce::String (preset));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::setPresetName (const juce::String& name, int, int)
{
    pendingFunction = SYSEX_SET_NAME;
    juce::uint8 field[32];
    KestrixSysexImages2::makeSysexName (name, field);
    const auto message = buildSysExMessage (SYSEX_SET_NAME, field, 32);
    logOut (getFunctionName (SYSEX_SET_NAME), "name = " + juce::String::fromUTF8 ((const char*) field));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::requestPatchDump (int index, bool fromEditBuffer)
{
    pendingFunction = SYSEX_PATCH_DUMP;
    const int bank = index / 128, preset = index % 128;
    std::vector<juce::uint8> p;
    packByte (p, fromEditBuffer ? 127 : bank);
    packByte (p, fromEditBuffer ? 0 : preset);
    const auto message = buildSysExMessage (SYSEX_PATCH_DUMP, p);
    logOut (getFunctionName (SYSEX_PATCH_DUMP), "bank = " + juce::String (bank) + "preset = " + juce::String (preset)
                                                    + "(" + juce::String (index) + ")" + " fromEditBuffer = " + juce::String (fromEditBuffer ? 1 : 0));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::setXY (int effectId, int parameterSet, bool set)
{
    pendingFunction = SYSEX_XY;
    std::vector<juce::uint8> p;
    pack (p, effectId, 2);
    packByte (p, parameterSet);
    packByte (p, set ? 1 : 0);
    const auto message = buildSysExMessage (SYSEX_XY, p);
    logOut (getFunctionName (SYSEX_XY), "Effect=" + juce::String (effectId) + " ParamSet=" + juce::String (parameterSet)
                                            + " Set=" + juce::String (set ? 1 : 0));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::requestCpuUsage()
{
    if (syncCPU.load() == 0)
        return;

    const auto message = buildSysExMessage (SYSEX_CPU, nullptr, 0);
    logOut ("SYSEX_CPU", "getCPU=" + juce::String (cpuLoad.load()));
    sendMidiMessage (message);
}

void KestrixMIDIProtocol2::requestProgramNumber()
{
    const auto message = buildSysExMessage (SYSEX_PATCHNUM, nullptr, 0);
    logOut (getFunctionName (SYSEX_PATCHNUM), {});
    sendMidiMessage (message);
}

// --- channel messages ---------------------------------------------------------------------------

static int deviceChannel()
{
    return juce::jlimit (1, 16, defaultMIDIChan.load());
}

void KestrixMIDIProtocol2::sendControlChange (int controller, int value)
{
    auto output = ports.findOutput();
    if (output == nullptr)
        return;

    markSending();
    output->send (juce::MidiMessage::controllerEvent (deviceChannel(), controller & 0x7f, value & 0x7f));
    logOut ("MIDI : CONTROLLER", " CC= " + juce::String (controller) + " Value = " + juce::String (value));
}

void KestrixMIDIProtocol2::sendProgramChange (int number)
{
    const int bank = number > 256 ? 2 : (number > 128 ? 1 : 0);
    auto output = ports.findOutput();
    if (output == nullptr)
        return;

    markSending();
    const auto programChange = juce::MidiMessage::programChange (deviceChannel(), (number - 1) & 0x7f);
    sendControlChange (0, bank);
    output->send (programChange);
    logOut ("MIDI : PROGRAM_CHANGE", " Bank = " + juce::String (bank) + " Preset = " + juce::String (number - 1));
}

// --- transfers ---------------------------------------------------------------------------------

bool KestrixMIDIProtocol2::refuseTransferWhileBusy (int functionId)
{
    if (! blockActive)
        return false;

    // A second transfer's start frame must not go out between the frames of the one being sent.
    logOut ("SYSEX : (SEND_DATA)", "// REFUSED : " + getFunctionName (functionId) + " : BUSY");
    setStatus ("Status : Sysex Send : BUSY", 10);
    ++blocksCut;
    return true;
}

void KestrixMIDIProtocol2::sendPatchDump (int index, const juce::uint32* image, bool toEditBuffer)
{
    if (image == nullptr || ! isOpen || refuseTransferWhileBusy (SYSEX_PATCH_START))
        return;

    std::vector<juce::uint8> dump ((size_t) KestrixSysexImages2::presetDumpSize2);
    KestrixSysexImages2::buildPresetSysex (image, index, toEditBuffer, dump.data());
    const juce::MidiMessage head (dump.data(), 12);
    startBlock (&head, dump.data() + 12, KestrixSysexImages2::presetDumpSize2 - 12, 202);
}

void KestrixMIDIProtocol2::sendCabImage (int slot, const juce::uint32* image, bool toEditBuffer)
{
    if (image == nullptr || ! isOpen || refuseTransferWhileBusy (SYSEX_CABIR_START))
        return;

    std::vector<juce::uint8> transfer ((size_t) KestrixSysexImages2::cabTransferSize2);
    KestrixSysexImages2::buildCabSysex (image, slot, toEditBuffer, transfer.data());
    const juce::MidiMessage head (transfer.data(), 11);
    startBlock (&head, transfer.data() + 11, KestrixSysexImages2::cabTransferSize2 - 11, 170);
}

void KestrixMIDIProtocol2::sendCab (const juce::uint8* data, int size, int slot)
{
    if (! KestrixSysexImages2::decodeCabSysex (data, size, cabImage))
    {
        logOut ("SYSEX : " + getFunctionName (SYSEX_CABIR_START), "not a cabinet transfer : Size=" + juce::String (size));
        return;
    }
    sendCabImage (slot, cabImage, false);
}

void KestrixMIDIProtocol2::sendPreset (int presetNumber, const juce::uint8* data, int size, bool selected)
{
    std::vector<juce::uint32> image ((size_t) KestrixSysexImages2::imageWords);
    if (! KestrixSysexImages2::decodePresetSysex (data, size, image.data()))
    {
        logOut ("SYSEX : " + getFunctionName (SYSEX_PATCH_START), "not a preset dump : Size=" + juce::String (size));
        return;
    }
    sendPatchDump (presetNumber - 1, image.data(), ! selected);
}

void KestrixMIDIProtocol2::sendPresetToEditBuffer (const juce::uint8* data, int size)
{
    std::vector<juce::uint32> image ((size_t) KestrixSysexImages2::imageWords);
    if (! KestrixSysexImages2::decodePresetSysex (data, size, image.data()))
    {
        logOut ("SYSEX : " + getFunctionName (SYSEX_PATCH_START), "not a preset dump : Size=" + juce::String (size));
        return;
    }
    sendPatchDump (0, image.data(), true);
}
