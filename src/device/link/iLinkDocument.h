#pragma once

#include "device/protocol/ProtocolServices.h"

class iKestrixMidiProtocol;

/*  The processor document as the MIDI manager knows it: the document the protocols serve, which
    lends the manager its device manager, takes the current protocol and is told the answering
    processor's model, firmware version and revision. The processor document implements it; the
    main window hands it to the MIDI manager.                                                  */
class iLinkDocument : public iProcessorDocument
{
public:
    // The device manager the document streams through; null while it has none.
    virtual WynAudioFilterStreamingDeviceManager* getDeviceManager() const noexcept = 0;
    // The protocol the document sends its changes through; null while hosts are replaced.
    virtual void setCurrentProtocol (iKestrixMidiProtocol* protocol) noexcept = 0;

    virtual void setDeviceModel (int model) = 0;
    virtual void setDeviceVersion (int version) = 0;
    virtual void setDeviceRevision (int revision) = 0;
};
