#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"

/*  The one factory of protocol hosts: the first-generation host for Basalt and Granite, the
    second-generation host for every other model (MidiManager::generationForModel).           */

#if __has_include("device/link/KestrixMidiProtocolHost.h") && __has_include("device/link/KestrixMidiProtocol2Host.h")
 #include "device/link/KestrixMidiProtocolHost.h"
 #include "device/link/KestrixMidiProtocol2Host.h"

std::unique_ptr<iKestrixMidiProtocolHost> MidiManager::createDefaultHost (int generation)
{
    if (generation == 1)
        return std::make_unique<KestrixMidiProtocolHost>();
    return std::make_unique<KestrixMidiProtocol2Host>();
}

#else
 #include "device/protocol/KestrixMIDIProtocol.h"
 #include "device/protocol/KestrixMIDIProtocol2.h"

namespace
{
    /*  A host that only owns and opens its protocol: the link's status, probes and the document's
        protocol work with it, batch transfers need the full hosts.                            */
    template <class Protocol, int generation>
    class BareProtocolHost : public iKestrixMidiProtocolHost
    {
    public:
        BareProtocolHost()   { protocol->open (this); }
        ~BareProtocolHost() override   { detachProtocol(); }

        int getDeviceId() override             { return deviceId; }
        void setDeviceId (int id) override     { deviceId = id; }
        int getModel() override                { return model; }
        void setModel (int m) override         { model = m; }
        int getProtocolVersion() override      { return generation; }
        iKestrixMidiProtocol* getProtocol() override   { return protocol.get(); }

        void detachProtocol() override
        {
            if (std::exchange (open, false))
                protocol->close();
        }

    private:
        std::unique_ptr<Protocol> protocol = std::make_unique<Protocol>();
        bool open = true;
        int deviceId = -1, model = -1;
    };
}

std::unique_ptr<iKestrixMidiProtocolHost> MidiManager::createDefaultHost (int generation)
{
    if (generation == 1)
        return std::make_unique<BareProtocolHost<KestrixMIDIProtocol, 1>>();
    return std::make_unique<BareProtocolHost<KestrixMIDIProtocol2, 2>>();
}
#endif
