#include "device/link/KestrixMidiProtocolClients.h"
#include "device/link/iKestrixMidiProtocolClient.h"
#include <algorithm>

ORVO_IMPLEMENT_SINGLETON (KestrixMidiProtocolClients)

iKestrixMidiProtocolClient::iKestrixMidiProtocolClient()
{
    if (auto* registry = KestrixMidiProtocolClients::getInstance())
        registry->addClient (this);
}

iKestrixMidiProtocolClient::~iKestrixMidiProtocolClient()
{
    if (auto* registry = KestrixMidiProtocolClients::getInstanceWithoutCreating())
        registry->removeClient (this);
}

//==============================================================================
KestrixMidiProtocolClients::~KestrixMidiProtocolClients()
{
    clearSingletonInstance();
}

void KestrixMidiProtocolClients::addClient (iKestrixMidiProtocolClient* client)
{
    if (client == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    auto place = std::lower_bound (clients.begin(), clients.end(), client);
    if (place == clients.end() || *place != client)
        clients.insert (place, client);
}

void KestrixMidiProtocolClients::removeClient (iKestrixMidiProtocolClient* client)
{
    const juce::ScopedLock sl (lock);
    auto place = std::lower_bound (clients.begin(), clients.end(), client);
    if (place != clients.end() && *place == client)
        clients.erase (place);
}

int KestrixMidiProtocolClients::getNumClients() const
{
    const juce::ScopedLock sl (lock);
    return (int) clients.size();
}

bool KestrixMidiProtocolClients::contains (iKestrixMidiProtocolClient* client) const
{
    const juce::ScopedLock sl (lock);
    return std::binary_search (clients.begin(), clients.end(), client);
}

iKestrixMidiProtocolClient* KestrixMidiProtocolClients::getClient (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, (int) clients.size()) ? clients[(size_t) index] : nullptr;
}

void KestrixMidiProtocolClients::reconnectAllClients()
{
    // A thread of the program asked to end meanwhile gives up rather than wait for the message
    // thread, which may be waiting for that thread's end.
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    if (! mml.lockWasGained())
        return;

    // From the last to the first; after each call the index is held within the list as it now
    // stands, since the call may have removed this client or others.
    int i = getNumClients();
    while (i - 1 >= 0)
    {
        --i;
        if (auto* client = getClient (i))
            client->connectToCurrentProtocol();
        i = juce::jmin (i, getNumClients());
    }
}
