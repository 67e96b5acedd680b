#pragma once

#include "config/iResourceManager.h"
#include "device/link/MidiLogger.h"

class WynAudioFilterStreamingDeviceManager;
class KestrixFilter;
class iKestrixMidiProtocolHost;
class iKestrixMidiProtocol;

/*  The device link's centre: it owns the MIDI log and hands the protocols the device manager whose
    ports they bind and the processor document they serve. Hosts, status polling and the device
    detection build on it. Deleted at shut-down with the other managers; its log writes what
    it still holds as it goes.                                                                  */
class MidiManager : public iResourceManager
{
public:
    MidiManager();
    ~MidiManager() override;

    juce::String getResourceName() const override   { return "MidiManager"; }

    // Never null while the manager exists.
    MidiLogger* getLogger() noexcept   { return logger.get(); }

    WynAudioFilterStreamingDeviceManager* getDeviceManager() const noexcept   { return deviceManager.load(); }
    void setDeviceManager (WynAudioFilterStreamingDeviceManager* manager) noexcept   { deviceManager = manager; }

    KestrixFilter* getFilter() const noexcept   { return filter.load(); }
    void setFilterDocument (KestrixFilter* document) noexcept   { filter = document; }

    // The protocol host of the processor's ports and model, null while there is none. The host
    // registry sets it when it makes or replaces that host and clears it before deleting it.
    iKestrixMidiProtocolHost* getCurrentHost() const noexcept   { return currentHost.load(); }
    void setCurrentHost (iKestrixMidiProtocolHost* host) noexcept   { currentHost = host; }

    // The current host's protocol; null while there is no device manager or no host. Every
    // device id is served by the one current host.
    iKestrixMidiProtocol* getCurrentProtocol (int deviceId = -1) const;

    ORVO_DECLARE_SINGLETON (MidiManager)

private:
    static juce::File logFileLocation();

    std::unique_ptr<MidiLogger> logger;
    std::atomic<WynAudioFilterStreamingDeviceManager*> deviceManager { nullptr };
    std::atomic<KestrixFilter*> filter { nullptr };
    std::atomic<iKestrixMidiProtocolHost*> currentHost { nullptr };
};
