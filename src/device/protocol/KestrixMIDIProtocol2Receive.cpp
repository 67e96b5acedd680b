#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/KestrixSysexImages2.h"
#include "device/protocol/ProfilingActive.h"
#include "config/SettingsGlobals.h"

namespace
{
// What the processor answered about, in the status line's words rather than the message's name.
juce::String answeredWords (int functionId)
{
    switch (functionId)
    {
        case SYSEX_PATCH_START: case SYSEX_PATCH_DATA: case SYSEX_PATCH_END: case SYSEX_PATCH_RCV:
            return "Preset sent";
        case SYSEX_CABIR_START: case SYSEX_CABIR_DATA: case SYSEX_CABIR_END: case SYSEX_CABIR_RCV:
            return "Cabinet sent";
        case SYSEX_FW_UPDATE_START: case SYSEX_FW_UPDATE_DATA: case SYSEX_FW_UPDATE_END:
            return "Firmware update";
        case SYSEX_PARAM_SET:       return "Parameter change";
        case SYSEX_MODIFIER_SET:    return "Modifier change";
        case SYSEX_PLACE_EFFECT:    return "Effect placed";
        case SYSEX_CONNECT_EFFECT:  return "Cable change";
        case SYSEX_SET_GRID:        return "Grid sent";
        case SYSEX_SET_NAME:        return "Preset name";
        case SYSEX_TEMPO:           return "Tempo";
        case SYSEX_XY:              return "X/Y switch";
        default:                    return "Request";
    }
}
}

// The receive path and the reply handlers. Every handler reads only inside the message it was
// given: a reply shorter than its layout is logged as a size error and ignored.

using namespace KestrixSysexFrame2;

void KestrixMIDIProtocol2::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    if (! isOpen)
        return;

    const juce::String deviceName = source != nullptr ? source->getName() : getMidiInputName();
    const int size = message.getRawDataSize();

    if (size > maxIncomingSize)
    {
        logMidiTraffic ("handleIncomingMidiMessage : WRONG_SIZE ", "size = " + juce::String (size), true, deviceName);
        return;
    }

    if (size <= 0)
        return;

    const juce::ScopedLock rl (receiveLock);
    auto* data = incomingCopy.get();
    std::memcpy (data, message.getRawData(), (size_t) size);

    receivingFlag = true;
    downloading = true;
    timers->startTimer (4, watchdogMs);
    timers->startTimer (6, 1);

    if (data[0] != 0xf0)
    {
        handleChannelMessage (data, size, deviceName);
        return;
    }

    if (size < headerSize)
    {
        logMidiTraffic ("handleIncomingMidiMessage : WRONG_SIZE ", "size = " + juce::String (size), true, deviceName);
        return;
    }

    const bool valid = data[1] == manufacturerId[0] && data[2] == manufacturerId[1] && data[3] == manufacturerId[2] && data[4] == model;

    if (data[4] != model && data[5] == SYSEX_QUERY_VERSION)
    {
        handleOtherModelVersion (data, size, deviceName);
        return;
    }

    if (! valid)
        return;

    const int functionId = data[5];
    const auto name = getFunctionName (functionId);
    logMidiTraffic ("SYSEX : " + name, "[0]=" + juce::String (data[0]) + " [" + juce::String (size - 1) + "]=" + juce::String (data[size - 1]),
                    true, deviceName);

    const bool exempt = functionId == SYSEX_TUNER || functionId == SYSEX_QUERY_STATES || functionId == SYSEX_TEMPO || functionId == SYSEX_CPU;
    if (! exempt && ! checksumMatches (data, size))
        logMidiTraffic ("SYSEX : " + name, " BAD_CHACKSUM", true, deviceName);

    dispatch (functionId, data + headerSize, juce::jmax (0, size - overhead), size, deviceName);
}

void KestrixMIDIProtocol2::handleChannelMessage (const juce::uint8* data, int size, const juce::String& device)
{
    const int status = data[0];
    const bool channelMessage = status < 0xf0 && status >= 0x80;
    const int channel = channelMessage ? (status & 0x0f) + 1 : 0;
    const juce::String channelText = "Channel=" + juce::String (channel);

    if (! channelMessage || channel != juce::jlimit (1, 16, defaultMIDIChan.load()))
    {
        downloading = false;
        logMidiTraffic ("MIDI : UNKNOWN", channelText + " ...", true, device);
        return;
    }

    const int kind = status & 0xf0;
    const int d1 = size > 1 ? data[1] : 0;
    const int d2 = size > 2 ? data[2] : 0;

    switch (kind)
    {
        case 0xc0: logMidiTraffic ("MIDI : PROGRAM_CHANGE", channelText + " Program=" + juce::String (d1), true, device); break;
        case 0xb0: logMidiTraffic ("MIDI : CONTROLLER", channelText + " Control=" + juce::String (d1) + " Value=" + juce::String (d2), true, device); break;
        case 0xa0: logMidiTraffic ("MIDI : AFTER_TOUCH", channelText + " ...", true, device); break;
        case 0xd0: logMidiTraffic ("MIDI : CHANNEL_PRESSURE", channelText + " ...", true, device); break;
        case 0x80:
        case 0x90: logMidiTraffic ("MIDI : NOTE_ON_OFF", channelText + " ...", true, device); break;
        case 0xe0: logMidiTraffic ("MIDI : PITCH_WHEEL", channelText + " ...", true, device); break;
        default: break;
    }

    notifyOnReceiveEnd = false;
    timers->startTimer (2, 1);
}

bool KestrixMIDIProtocol2::handleOtherModelVersion (const juce::uint8* data, int size, const juce::String& device)
{
    const auto name = getFunctionName (SYSEX_QUERY_VERSION);
    if (size < 9)
    {
        logMidiTraffic ("SYSEX : " + name, " WRONG_SIZE size = " + juce::String (size), true, device);
        return false;
    }

    const int id = (data[1] << 16) | (data[2] << 8) | data[3];
    const int answeredModel = data[4], version = data[6], revision = data[7];
    logMidiTraffic ("SYSEX : " + name, "ID=" + juce::String (id) + " MODEL=" + juce::String (answeredModel) + " VERSION="
                                           + juce::String (version) + " REVISON=" + juce::String (revision), true, device);

    // Only a model the program knows, under an id that can be written back on the wire, is kept:
    // the values go into the settings and choose the protocol generation.
    const bool plausible = answeredModel <= 3 && data[1] < 0x80 && data[2] < 0x80 && data[3] < 0x80;
    if (! plausible)
    {
        logMidiTraffic ("SYSEX : " + name, " IGNORED : model or id out of range", true, device);
        return false;
    }

    {
        const juce::ScopedLock sl (lock);
        versionInfo = { id, answeredModel, version, revision };
    }

    if (sysexID.load() != id || DefaultProfile.load() != answeredModel)
    {
        sysexID = id;
        DefaultProfile = answeredModel;
    }

    notifyOnReceiveEnd = true;
    setStatus ("Status : Get Version Info...", 10);
    timers->startTimer (2, 50);
    return true;
}

bool KestrixMIDIProtocol2::payloadFits (int functionId, int payloadSize, int needed, int messageSize, const juce::String& device)
{
    if (payloadSize >= needed)
        return true;
    logMidiTraffic ("SYSEX : " + getFunctionName (functionId), " WRONG_SIZE size = " + juce::String (messageSize), true, device);
    return false;
}

void KestrixMIDIProtocol2::dispatch (int functionId, const juce::uint8* p, int n, int messageSize, const juce::String& device)
{
    switch (functionId)
    {
        case SYSEX_PARAM_SET:     if (payloadFits (functionId, n, 8, messageSize, device)) handleParameterReply (p, n, device); break;
        case SYSEX_MODIFIER_SET:  if (payloadFits (functionId, n, 9, messageSize, device)) handleModifierReply (p, n, device); break;
        case SYSEX_QUERY_VERSION: if (payloadFits (functionId, n, 2, messageSize, device)) handleVersionReply (p, n, device); break;
        case SYSEX_TUNER:         if (payloadFits (functionId, n, 3, messageSize, device)) handleTunerReply (p, n, device); break;
        case SYSEX_QUERY_STATES:  break;
        case SYSEX_QUERY_NAME:    break;
        case SYSEX_TEMPO:         handleTempo(); break;
        case SYSEX_XY:            if (payloadFits (functionId, n, 3, messageSize, device)) handleXYReply (p, n, device); break;
        case SYSEX_CABNAME:       if (payloadFits (functionId, n, 1, messageSize, device)) handleCabNameReply (p, n, device); break;
        case SYSEX_CPU:           if (payloadFits (functionId, n, 1, messageSize, device)) handleCpuReply (p, n, device); break;
        case SYSEX_PATCHNUM:      if (payloadFits (functionId, n, 2, messageSize, device)) handleProgramNumberReply (p, n, device); break;
        case SYSEX_STATUS_MSG:    if (payloadFits (functionId, n, 2, messageSize, device)) handleStatusReply (p, n, device); break;
        case SYSEX_PATCH_START:   receivePatchStart (messageSize, device); break;
        case SYSEX_PATCH_DATA:    receivePatchData (messageSize, device); break;
        case SYSEX_PATCH_END:     receivePatchEnd (messageSize, device); break;
        default: break;
    }
}

// --- reply handlers ------------------------------------------------------------------------------

void KestrixMIDIProtocol2::handleParameterReply (const juce::uint8* p, int n, const juce::String& device)
{
    KestrixParameterValue reply { unpack (p, 2), unpack (p + 2, 2), unpack (p + 4, 3), p[7], replyText (p + 8, n - 8) };
    bool catchUp = false;
    {
        const juce::ScopedLock sl (lock);
        parameterReply = reply;
        parameterReplies.fetch_add (1);
        catchUp = ! profilingActive.load() && throttledParameter.effectId == reply.effectId
                  && throttledParameter.paramId == reply.paramId && throttledParameter.value != reply.value;
    }
    currentFunction = SYSEX_PARAM_SET;

    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_PARAM_SET),
                    " effectID = " + juce::String (reply.effectId) + " paramID = " + juce::String (reply.paramId) + " paramVal = "
                        + juce::String (reply.value) + " valueString = " + reply.valueText + " knobVal = " + juce::String (reply.knobValue),
                    true, device);

    notifyOnReceiveEnd = true;
    timers->startTimer (2, 5);

    // The processor answered with an older value than the last one held back: send the latest.
    if (catchUp)
        timers->startTimer (10, juce::jmax (1, guiUpdateRate.load()));
}

void KestrixMIDIProtocol2::handleModifierReply (const juce::uint8* p, int n, const juce::String& device)
{
    KestrixParameterValue reply { unpack (p, 2), unpack (p + 2, 2), unpack (p + 4, 2), unpack (p + 6, 3), replyText (p + 9, n - 9) };
    {
        const juce::ScopedLock sl (lock);
        modifierReply = reply;
    }
    currentFunction = SYSEX_MODIFIER_SET;
    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_MODIFIER_SET),
                    " effectID = " + juce::String (reply.effectId) + " effectParam = " + juce::String (reply.paramId) + " modParam = "
                        + juce::String (reply.value) + " modVal = " + juce::String (reply.knobValue) + " modString = " + reply.valueText,
                    true, device);
    notifyOnReceiveEnd = true;
    timers->startTimer (2, 5);
}

void KestrixMIDIProtocol2::handleVersionReply (const juce::uint8* p, int, const juce::String& device)
{
    KestrixVersionInfo info;
    {
        const juce::ScopedLock sl (lock);
        versionInfo.model = 3;
        versionInfo.version = p[0];
        versionInfo.revision = p[1];
        info = versionInfo;
    }
    currentFunction = SYSEX_QUERY_VERSION;
    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_QUERY_VERSION), {}, true, device);

    if (DefaultProfile.load() != 3 && info.version > 0)
    {
        sysexID = info.sysexId;
        DefaultProfile = 3;
    }

    notifyOnReceiveEnd = true;
    timers->startTimer (2, 1);
}

void KestrixMIDIProtocol2::handleTunerReply (const juce::uint8* p, int, const juce::String& device)
{
    {
        const juce::ScopedLock sl (lock);
        tunerInfo = { p[0], p[1], p[2] };
    }
    currentFunction = SYSEX_TUNER;
    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_TUNER), {}, true, device);
    notifyOnReceiveEnd = true;
    timers->startTimer (2, 1);
}

void KestrixMIDIProtocol2::handleTempo()
{
    const double now = (double) clock->getMillisecondCounter();
    const juce::ScopedLock sl (lock);
    tempoTiming.tempoInterval = now - tempoTiming.lastTempoTime;
    tempoTiming.lastTempoTime = now;
}

void KestrixMIDIProtocol2::handleXYReply (const juce::uint8* p, int, const juce::String& device)
{
    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_XY), "EffectId = " + juce::String (unpack (p, 2)) + " altSetting " + juce::String (p[2]),
                    true, device);
}

void KestrixMIDIProtocol2::handleCabNameReply (const juce::uint8* p, int n, const juce::String& device)
{
    KestrixCabNameReply reply { p[0], replyText (p + 1, juce::jmin (32, n - 1)) };
    {
        const juce::ScopedLock sl (lock);
        cabNameReply = reply;
    }
    currentFunction = SYSEX_CABNAME;
    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_CABNAME), "CabName[" + juce::String (reply.cabIndex) + "] = " + reply.name, true, device);
    notifyOnReceiveEnd = true;
    timers->startTimer (2, 1);
}

void KestrixMIDIProtocol2::handleCpuReply (const juce::uint8* p, int, const juce::String& device)
{
    cpuLoad = p[0];
    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_CPU), "getCPU=" + juce::String (cpuLoad.load()), true, device);
}

void KestrixMIDIProtocol2::handleProgramNumberReply (const juce::uint8* p, int, const juce::String& device)
{
    programNumber = p[0] * 128 + p[1];
    currentFunction = SYSEX_PATCHNUM;
    programNumberReplies.fetch_add (1);
    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_PATCHNUM), "getProgramNumber = " + juce::String (programNumber.load()), true, device);
    notifyOnReceiveEnd = true;
    timers->startTimer (2, 1);
}

void KestrixMIDIProtocol2::handleStatusReply (const juce::uint8* p, int, const juce::String& device)
{
    const int answered = p[0], result = p[1];
    // Counted before the record is published: a host that reads the record (on a change message
    // that was already on its way) and sends its next preset notes the counts as that preset
    // goes, and an answer counted after that note would be taken for the next preset's.
    if (answered == SYSEX_PATCH_END && result == MIDI_ERROR_OK)
        presetsTaken.fetch_add (1);
    if (answered == SYSEX_PATCH_END)
        presetAnswers.fetch_add (1);
    currentFunction = SYSEX_STATUS_MSG;
    {
        const juce::ScopedLock sl (lock);
        statusReply = { answered, result };
    }

    if (answered == SYSEX_PATCH_DATA)
        return;

    logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_STATUS_MSG),
                    " command = " + getFunctionName (answered) + " result = " + getErrorName (result), true, device);
    setStatus ("Status : " + answeredWords (answered) + " : " + getKestrixMidiErrorWords (result), 10);
    notifyOnReceiveEnd = true;
    timers->startTimer (2, 5);
    timers->startTimer (11, 500);
}

// --- end of a receive ------------------------------------------------------------------------------

void KestrixMIDIProtocol2::endSysExReceive (bool notify)
{
    timers->stopTimer (3);

    const auto device = getMidiOutputName();
    if (downloading)
        logMidiTraffic ("SYSEX : " + getFunctionName (pendingFunction), "\\\\ END", true, device);
    else
        logMidiTraffic ("SYSEX : ", "\\\\ END (!TIMEOUT!)", true, device);

    downloading = false;
    if (notify)
        sendChangeMessage();
}
