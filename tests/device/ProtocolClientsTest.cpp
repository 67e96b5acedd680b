#include "device/link/KestrixMidiProtocolClients.h"
#include "device/link/iKestrixMidiProtocolClient.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace
{
struct Client : iKestrixMidiProtocolClient
{
    int calls = 0;
    std::function<void()> onConnect;
    void connectToCurrentProtocol() override
    {
        ++calls;
        if (onConnect)
            onConnect();
    }
};

KestrixMidiProtocolClients& registry()   { return *KestrixMidiProtocolClients::getInstance(); }
} // namespace

TEST (ProtocolClients, EachClientIsKeptOnceAndLeavesWithItsDestructor)
{
    const int before = registry().getNumClients();
    {
        Client client;
        registry().addClient (&client);
        EXPECT_EQ (registry().getNumClients(), before + 1);
        registry().reconnectAllClients();
        EXPECT_EQ (client.calls, 1);
    }
    EXPECT_EQ (registry().getNumClients(), before);
}

TEST (ProtocolClients, AClientDeletingOthersDuringTheWalkEndsItSafely)
{
    // Whichever of them the walk reaches first deletes the rest; no deleted client is called
    // and the walk never runs past the end (the survivor, moved down the list, may be reached
    // once more).
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 5; ++i)
        clients.push_back (std::make_unique<Client>());

    int calls = 0;
    for (auto& c : clients)
    {
        auto* self = c.get();
        c->onConnect = [&, self]
        {
            ++calls;
            for (auto& other : clients)
                if (other.get() != self)
                    other.reset();
        };
    }

    registry().reconnectAllClients();
    EXPECT_GE (calls, 1);
    EXPECT_LE (calls, 2);
    int alive = 0;
    for (auto& c : clients)
        alive += c != nullptr ? 1 : 0;
    EXPECT_EQ (alive, 1);
}

TEST (ProtocolClients, AClientRemovingItselfLetsTheWalkReachTheRest)
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back (std::make_unique<Client>());
    auto* leaving = clients[1].get();
    leaving->onConnect = [&] { registry().removeClient (leaving); };

    registry().reconnectAllClients();
    for (auto& c : clients)
        EXPECT_EQ (c->calls, 1);
    EXPECT_FALSE (registry().contains (leaving));
}
