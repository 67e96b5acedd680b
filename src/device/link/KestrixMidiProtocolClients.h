#pragma once

#include "config/iResourceManager.h"
#include <vector>

class iKestrixMidiProtocolClient;

/*  Every protocol client, kept once each and in address order; the registry does not own them.
    Clients come and go on the message thread; a client deleted after the registry has gone at
    shut-down leaves nothing behind and never brings it back.                                 */
class KestrixMidiProtocolClients : public iResourceManager
{
public:
    KestrixMidiProtocolClients() = default;
    ~KestrixMidiProtocolClients() override;

    juce::String getResourceName() const override   { return "KestrixMidiProtocolClients"; }

    void addClient (iKestrixMidiProtocolClient* client);
    void removeClient (iKestrixMidiProtocolClient* client);
    int getNumClients() const;
    bool contains (iKestrixMidiProtocolClient* client) const;

    // Tells every client to connect to the current protocol. A client may unregister itself or
    // others meanwhile: the walk never skips past the end or calls a removed client.
    void reconnectAllClients();

    ORVO_DECLARE_SINGLETON (KestrixMidiProtocolClients)

private:
    iKestrixMidiProtocolClient* getClient (int index) const;

    mutable juce::CriticalSection lock;
    std::vector<iKestrixMidiProtocolClient*> clients;   // sorted by address
};
