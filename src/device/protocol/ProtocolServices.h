#pragma once

class MidiLogger;
class WynAudioFilterStreamingDeviceManager;

/*  What a protocol asks of the processor document it serves. The processor document implements
    it; a protocol given none is never online (first generation) and does not place a cabinet
    block again before its user impulse response is chosen (second generation).               */
class iProcessorDocument
{
public:
    virtual ~iProcessorDocument() = default;

    // The document mirrors a processor, rather than running the firmware model on its own.
    virtual bool isHardwareMode() const noexcept = 0;

    // The device effect id of the signal chain's first cell (row 1, column 1); false when the
    // chain has no cells. Any thread may ask: the cell is copied under the chain's lock.
    virtual bool getFirstCellEffectId (int& effectId) const = 0;
};

/*  What a protocol is handed when it opens, instead of looking for it: the MIDI log it writes,
    the device manager whose ports it binds, the document it serves. Any of them may be null. The
    MIDI manager hands its own to the protocols of the hosts it makes.                          */
struct ProtocolServices
{
    MidiLogger* logger = nullptr;
    WynAudioFilterStreamingDeviceManager* deviceManager = nullptr;
    iProcessorDocument* document = nullptr;
};
