#pragma once

/*  An object that keeps the current protocol and listens to it. It registers itself while it
    lives; when the MIDI manager replaces the protocol host, every client is told to ask the
    manager for the current protocol again.                                                   */
class iKestrixMidiProtocolClient
{
public:
    iKestrixMidiProtocolClient();
    virtual ~iKestrixMidiProtocolClient();

    // Asks MidiManager::getCurrentProtocol, keeps the pointer and listens to that protocol.
    virtual void connectToCurrentProtocol() = 0;
};
