#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "config/SettingsGlobals.h"

using namespace KestrixSysexFrame1;

/*  Requests. Each records the function whose answer it awaits, logs one line and sends without
    waiting; the answer comes back through the receive path.                                   */

static juce::MidiMessage toMessage (const Bytes& bytes)
{
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

void KestrixMIDIProtocol::logOut (const juce::String& text, const juce::String& detail)
{
    logMidiTraffic (text, detail, false, getMidiOutputName());
}

bool KestrixMIDIProtocol::isOutputBound()
{
    auto out = ports.findOutput();
    return out != nullptr && out->isPortOpen();
}

void KestrixMIDIProtocol::sendBytes (const Bytes& bytes)
{
    sendMidiMessage (toMessage (bytes));
}

void KestrixMIDIProtocol::sendMidiMessage (const juce::MidiMessage& message)
{
    sendOrdered (message, 0);
}

juce::int64 KestrixMIDIProtocol::keyOf (const HeldChange& change) noexcept
{
    // Never 0 (no key): the kind is 1 or 2.
    return ((juce::int64) (change.modifier ? 2 : 1) << 48) | ((juce::int64) (change.effectId & 0xffff) << 32)
           | ((juce::int64) (change.paramId & 0xffff) << 16) | (juce::int64) (change.modifierParam & 0xffff);
}

void KestrixMIDIProtocol::sendOrdered (const juce::MidiMessage& message, juce::int64 replaceKey)
{
    if (! isOpen)
        return;

    auto out = ports.findOutput();
    // While a block holds the wire the message waits for its last piece, and the block keeps what
    // it awaits: its sending flag and the status reply that will answer it.
    const bool blockOnWire = out != nullptr && out->isHeldForBlock();

    timers->startTimer (13, 1);
    if (! blockOnWire)
    {
        const juce::ScopedLock sl (lock);
        statusReply = { -1, -1 };
        const int knob = parameterReply.knobValue;
        parameterReply = {};
        parameterReply.knobValue = knob;
    }

    logOut ("SYSEX : (SEND_DATA)", "// START : Size=" + juce::String (message.getRawDataSize()));

    if (out != nullptr)
    {
        if (! blockOnWire)
            sendingSysEx = true;
        if (out->send (message, replaceKey) == MidiOutputPort::Sent::waiting)
            logOut ("SYSEX : (SEND_DATA)", "// WAITS FOR THE BLOCK UNDER WAY");
        if (! blockOnWire)
            sendingSysEx = false;
    }

    const int f = currentFunctionId;
    if (! blockOnWire && f != KESTRIX_PATCH_DUMP && f != KESTRIX_CAB_IR && f != KESTRIX_SET_GRID)
        timers->startTimer (11, 200);

    logOut ("SYSEX : (SEND_DATA)", "\\\\ END");
}

void KestrixMIDIProtocol::queryVersion (int sysexId, int model)
{
    if (! isOpen)
        return;

    {
        const juce::ScopedLock sl (lock);
        versionInfo = {};
    }

    const int id = sysexId == -1 ? sysexID.load() : sysexId;
    currentFunctionId = KESTRIX_QUERY_VERSION;
    logOut ("SYSEX : QUERY_VERSION", "SysexID=" + juce::String (id));

    if (model == 3)
        sendBytes (queryVersionSecondGeneration());
    else
        sendBytes (KestrixSysexFrame1::queryVersion (id, model < 0 ? DefaultProfile.load() : model));

    timers->startTimer (9, versionTimeoutMs);
}

void KestrixMIDIProtocol::queryParameter (int effectId, int paramId, int value)
{
    if (! isOpen)
        return;

    currentFunctionId = KESTRIX_PARAM_SET;
    logOut ("SYSEX : PARAM_SET : QUERY_PARAM",
            "Effect=" + juce::String (effectId) + " Param=" + juce::String (paramId) + " Value=" + juce::String (value));
    sendBytes (paramSet (sysexID.load(), DefaultProfile.load(), effectId, paramId, value, false));
}

/*  Pacing. A change of the parameter (or modifier attribute) sent last is held back for
    "MIDIParamRefreshRate" ms, so dragging a knob sends at most one message per period; the first
    change of anything else goes out at once. While changes are held, every further change is
    held too, the latest value per target, and all of them go out when the period ends: no edit
    is ever dropped, and none overtakes a held change of the same target.                       */

void KestrixMIDIProtocol::holdChange (const HeldChange& change)
{
    const juce::ScopedLock sl (lock);
    for (auto& held : heldChanges)
        if (held.modifier == change.modifier && held.effectId == change.effectId
             && held.paramId == change.paramId && held.modifierParam == change.modifierParam)
        {
            held = change;
            return;
        }
    heldChanges.push_back (change);
}

void KestrixMIDIProtocol::sendHeldChanges()
{
    std::vector<HeldChange> toSend;
    {
        const juce::ScopedLock sl (lock);
        toSend.swap (heldChanges);
    }

    for (auto& change : toSend)
    {
        if (change.modifier)
            logOut ("SYSEX : MODIFIER_SET", "Effect=" + juce::String (change.effectId) + " Param=" + juce::String (change.paramId)
                                               + " Modifier=" + juce::String (change.modifierParam) + " Value=" + juce::String (change.value));
        else
            logOut ("SYSEX : PARAM_SET", "Effect=" + juce::String (change.effectId) + " Param=" + juce::String (change.paramId)
                                            + " Value=" + juce::String (change.value));
        sendOrdered (change.message, keyOf (change));
    }
}

void KestrixMIDIProtocol::setParameter (int effectId, int paramId, int value, bool set)
{
    if (effectId < 0 || paramId < 0 || value < 0)
        return;

    if (! set)
    {
        queryParameter (effectId, paramId, value);
        return;
    }

    if (! isOpen)
        return;

    if (paramId == lastParamId && effectId == lastEffectId && value == lastValue)
        return;   // an unchanged value is not sent again

    const int limited = juce::jlimit (0, 255, value);
    currentFunctionId = KESTRIX_PARAM_SET;
    HeldChange change { false, effectId, paramId, -1, limited,
                        toMessage (paramSet (sysexID.load(), DefaultProfile.load(), effectId, paramId, limited, true)) };

    const bool bypassSwitch = paramId == 255;   // a block's bypass is never held back
    const bool sameAsLast = paramId == lastParamId && effectId == lastEffectId;

    if (timers->isTimerRunning (2) && ! bypassSwitch)
    {
        holdChange (change);
    }
    else if (sameAsLast && ! bypassSwitch)
    {
        holdChange (change);
        timers->startTimer (2, juce::jmax (1, MIDIParamRefreshRate.load()));
    }
    else
    {
        logOut ("SYSEX : PARAM_SET : SET_PARAM",
                "Effect=" + juce::String (effectId) + " Param=" + juce::String (paramId) + " Value=" + juce::String (value));
        sendOrdered (change.message, keyOf (change));
    }

    lastParamId = paramId;
    lastEffectId = effectId;
    lastValue = limited;
}

void KestrixMIDIProtocol::queryModifier (int effectId, int paramId, int modifierParam, int value)
{
    if (! isOpen)
        return;

    currentFunctionId = KESTRIX_MODIFIER_SET;
    logOut ("SYSEX : MODIFIER_SET : QUERY_MOD", "Effect=" + juce::String (effectId) + " Param=" + juce::String (paramId)
                                                  + " Modifier=" + juce::String (modifierParam) + " Value=" + juce::String (value));
    sendBytes (modifierSet (sysexID.load(), DefaultProfile.load(), effectId, paramId, modifierParam, value, false));
}

void KestrixMIDIProtocol::setModifier (int effectId, int paramId, int modifierParam, int value, bool deferRepeats)
{
    if (! isOpen)
        return;

    currentFunctionId = KESTRIX_MODIFIER_SET;
    HeldChange change { true, effectId, paramId, modifierParam, value,
                        toMessage (modifierSet (sysexID.load(), DefaultProfile.load(), effectId, paramId, modifierParam, value, true)) };

    const bool unchanged = paramId == lastModifierParamId && effectId == lastEffectId
                            && value == lastModifierValue && modifierParam == lastModifierParam;
    if (unchanged)
        return;

    const auto detail = "Effect=" + juce::String (effectId) + " Param=" + juce::String (paramId)
                          + " Modifier=" + juce::String (modifierParam) + " Value=" + juce::String (value);

    if (timers->isTimerRunning (2) && deferRepeats)
    {
        holdChange (change);
    }
    else if (paramId == lastModifierParamId && modifierParam == lastModifierParam && deferRepeats)
    {
        holdChange (change);
        timers->startTimer (2, juce::jmax (1, MIDIParamRefreshRate.load()));
    }
    else
    {
        sendOrdered (change.message, keyOf (change));
    }

    logOut ("SYSEX : MODIFIER_SET : SET_MOD", detail);

    lastModifierParamId = paramId;
    lastEffectId = effectId;
    lastModifierValue = value;
    lastModifierParam = modifierParam;
}

void KestrixMIDIProtocol::placeEffect (int effectId, int cell)
{
    if (! isOpen)
        return;

    placingEffect = true;
    currentFunctionId = KESTRIX_PLACE_EFFECT;
    logOut ("SYSEX : PLACE_EFFECT", "Effect=" + juce::String (effectId) + " Block=" + juce::String (cell));
    sendBytes (KestrixSysexFrame1::placeEffect (sysexID.load(), DefaultProfile.load(), effectId, cell));
}

void KestrixMIDIProtocol::connectEffect (int source, int destination, int mode)
{
    if (! isOpen)
        return;

    currentFunctionId = KESTRIX_CONNECT_EFFECT;
    logOut ("SYSEX : CONNECT_EFFECT", "Source=" + juce::String (source) + " Destination=" + juce::String (destination));
    sendBytes (KestrixSysexFrame1::connectEffect (sysexID.load(), DefaultProfile.load(), source, destination, mode));
}

void KestrixMIDIProtocol::setGrid (const KestrixGridCell (&cells)[kestrixGridCellCount])
{
    if (! isOpen)
        return;

    std::array<std::pair<int, int>, 48> pairs;
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = { cells[i].effectId, cells[i].inputRows };

    settingGrid = true;
    currentFunctionId = KESTRIX_SET_GRID;
    logOut ("SYSEX : SET_GRID", "...");
    sendBytes (KestrixSysexFrame1::setGrid (sysexID.load(), DefaultProfile.load(), pairs));
    timers->startTimer (12, juce::jmax (1, 5 * MIDIBufferDelay.load()));
}

void KestrixMIDIProtocol::setPresetName (const juce::String& name, int, int)
{
    if (! isOpen)
        return;

    currentFunctionId = KESTRIX_SET_NAME;
    logOut ("SYSEX : SET_NAME", "Name=" + name);
    sendBytes (KestrixSysexFrame1::setName (sysexID.load(), DefaultProfile.load(), name));
}

void KestrixMIDIProtocol::requestPreset (int presetNumber, bool selected)
{
    if (! isOpen)
        return;

    requestedSize = presetDumpSize;
    exchangeActive = true;
    currentFunctionId = KESTRIX_PATCH_RCV;
    logOut (juce::String ("SYSEX : PATCH_DUMP : GET_PRESET : ") + (selected ? "SELECTED_PATCH" : "CURRENT_PATCH"),
            "Preset=" + juce::String (presetNumber - 1));
    sendBytes (patchDumpRequest (sysexID.load(), DefaultProfile.load(), selected ? 0 : 1, presetNumber - 1));
}

void KestrixMIDIProtocol::requestBank (int bank)
{
    if (! isOpen)
        return;

    currentFunctionId = KESTRIX_PATCH_RCV;
    receiveError = false;
    requestedSize = bankDumpSize;
    logOut ("SYSEX : PATCH_DUMP : GET_BANK", "Bank=" + juce::String (bank));
    sendBytes (patchDumpRequest (sysexID.load(), DefaultProfile.load(), 2 + bank, 0));
}

void KestrixMIDIProtocol::sendCab (const juce::uint8* fileImage, int size, int slot)
{
    if (fileImage == nullptr || size != cabImageSize)
    {
        logOut ("SYSEX : CABIR_RCV : SEND_CAB : ", "!WRONG SIZE! Size=" + juce::String (size));
        return;
    }

    currentFunctionId = KESTRIX_CAB_IR;
    Bytes copy (fileImage, fileImage + size);
    copy[5] = KESTRIX_CAB_IR;
    copy[6] = (juce::uint8) (slot & 0x7f);
    const int sum = nibbleChecksum (copy.data() + 9, cabDataBytes);
    copy[8201] = lowNibble (sum);
    copy[8202] = highNibble (sum);

    logOut ("SYSEX : CABIR_RCV : SEND_CAB : ", "Slot=" + juce::String (slot));
    sendSysExBlock (copy.data(), (int) copy.size(), 0);
}

void KestrixMIDIProtocol::sendPreset (int presetNumber, const juce::uint8* fileImage, int size, bool selected)
{
    if (fileImage == nullptr || size != presetDumpSize)
    {
        logOut ("SYSEX : PATCH_DUMP : SEND_PRESET : ", "!WRONG SIZE! Size=" + juce::String (size));
        return;
    }

    currentFunctionId = KESTRIX_PATCH_DUMP;
    dumpKind = selected ? 0 : 1;

    // The header lies outside the checksum: it is rewritten for the target, the data is not touched.
    Bytes image (fileImage, fileImage + size);
    writeHeader (image.data(), sysexID.load(), DefaultProfile.load(), KESTRIX_PATCH_RCV);
    const int n = presetNumber - 1;
    image[6] = (juce::uint8) dumpKind.load();
    image[7] = (juce::uint8) (n & 0xff);
    image[8] = (juce::uint8) ((n >> 4) & 0xff);
    if (presetNumber <= 256)
    {
        image[7] &= 0x0f;
        image[8] &= 0x0f;
    }
    image[7] &= 0x7f;   // never a status byte inside SysEx
    image[8] &= 0x7f;

    logOut (juce::String ("SYSEX : PATCH_DUMP : SEND_PRESET : ") + (selected ? "SELECTED_PATCH" : "CURRENT_PATCH"),
            "Preset=" + juce::String (n));
    sendSysExBlock (image.data(), (int) image.size(), 0);
}

void KestrixMIDIProtocol::sendPresetToEditBuffer (const juce::uint8* data, int size)
{
    if (data == nullptr || size != 2 * presetDataBytes)
    {
        logOut ("SYSEX : PATCH_DUMP : SEND_PRESET : CURRENT_PATCH", "!WRONG SIZE! Size=" + juce::String (size));
        return;
    }

    currentFunctionId = KESTRIX_PATCH_DUMP;
    editBufferMessage.assign ((size_t) presetDumpSize, 0);
    writeHeader (editBufferMessage.data(), sysexID.load(), DefaultProfile.load(), KESTRIX_PATCH_RCV);
    editBufferMessage[6] = 1;
    for (int i = 0; i < size; ++i)
        editBufferMessage[(size_t) (9 + i)] = (juce::uint8) (data[i] & 0x0f);
    const int sum = nibbleChecksum (editBufferMessage.data() + 9, presetDataBytes);
    editBufferMessage[2057] = lowNibble (sum);
    editBufferMessage[2058] = highNibble (sum);
    editBufferMessage[2059] = 0xf7;

    logOut ("SYSEX : PATCH_DUMP : SEND_PRESET : CURRENT_PATCH", "Preset=(Edit Buffer)");
    sendSysExBlock (editBufferMessage.data(), presetDumpSize, 0);
}

void KestrixMIDIProtocol::sendControlChange (int controller, int value)
{
    if (! isOpen)
        return;

    if (auto out = ports.findOutput())
    {
        const int channel = juce::jlimit (1, 16, defaultMIDIChan.load());
        logOut ("MIDI : CONTROLLER", "CC=" + juce::String (controller) + " Value=" + juce::String (value));
        out->send (juce::MidiMessage::controllerEvent (channel, controller & 0x7f, value & 0x7f));
    }
}

void KestrixMIDIProtocol::sendProgramChange (int presetNumber)
{
    if (! isOpen)
        return;

    if (auto out = ports.findOutput())
    {
        const int channel = juce::jlimit (1, 16, defaultMIDIChan.load());
        const int bank = presetNumber > 256 ? 2 : (presetNumber > 128 ? 1 : 0);
        logOut ("MIDI : PROGRAM_CHANGE", "Bank=" + juce::String (bank) + " Preset=" + juce::String (presetNumber - 1));
        out->send (juce::MidiMessage::controllerEvent (channel, 0, bank));
        out->send (juce::MidiMessage::programChange (channel, (presetNumber - 1) & 0x7f));
    }
}
