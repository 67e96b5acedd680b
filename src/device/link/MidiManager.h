#pragma once

#include "config/iResourceManager.h"
#include "device/ports/MidiLogger.h"
#include "device/link/iLinkDocument.h"
#include "device/protocol/KestrixProtocolRecords.h"
#include <functional>
#include <memory>
#include <vector>

class WynAudioFilterStreamingDeviceManager;
class iKestrixMidiProtocolHost;
class iKestrixMidiProtocol;

// The connection status line the main windows' title bars draw: UTF-8, at most 255 bytes and a
// terminating zero. Written and read on the message thread.
extern char statusLineText[256];

// Writes the line, cut to 255 bytes on a character boundary.
void setStatusLineText (const juce::String& text);

/*  The device link's centre: every part of the program reaches the processor through it. It
    owns the MIDI log, finds or makes the one protocol host for the configured device id and
    model (replacing it when either changes), hands out that host's protocol, keeps the status
    line and pushes the answering processor's model and firmware into the document.
    Started by setFilter; from then on four timers on the message thread drive it: 0 reconnects
    the protocol clients after a host was replaced, 1 the status update, 2 restarts 1 when a
    replacement stopped it, 3 the transfer percentage between status ticks.                   */
class MidiManager : public iResourceManager,
                    private juce::MultiTimer
{
public:
    // Builds the host of a protocol generation (1 or 2); tests stand their own in.
    using HostFactory = std::function<std::unique_ptr<iKestrixMidiProtocolHost> (int generation)>;

    MidiManager();
    ~MidiManager() override;

    juce::String getResourceName() const override   { return "MidiManager"; }

    // Never null while the manager exists.
    MidiLogger* getLogger() noexcept   { return logger.get(); }

    WynAudioFilterStreamingDeviceManager* getDeviceManager() const noexcept   { return deviceManager.load(); }
    void setDeviceManager (WynAudioFilterStreamingDeviceManager* manager) noexcept   { deviceManager = manager; }

    iLinkDocument* getFilter() const noexcept   { return filter.load(); }
    void setFilterDocument (iLinkDocument* document) noexcept   { filter = document; }

    // Start-up: keeps the document (and its device manager, when it has one), makes the first
    // host and starts the status timers.
    void setFilter (iLinkDocument* document);

    // What each protocol is handed as its host opens it: the manager's MIDI log, its device
    // manager and its document, as they stand.
    ProtocolServices getProtocolServices() const noexcept;

    // The host the last lookup answered, null before the first. It never runs a lookup.
    iKestrixMidiProtocolHost* getCurrentHost() const noexcept   { return currentHost.load(); }

    // Ends whatever batch the current device host runs (its claim, timers and pending items),
    // and a block its protocol sends outside any batch.
    static void cancelDeviceTransfers();

    // Pins a host the caller owns (tests, tools): while pinned, every lookup answers it and the
    // registry makes nothing. Null unpins.
    void setCurrentHost (iKestrixMidiProtocolHost* host) noexcept;

    // The current host's protocol, null while there is no device manager or no host. Once
    // started, it runs the lookup first. Every device id is served by the one current host.
    iKestrixMidiProtocol* getCurrentProtocol (int deviceId = -1);

    // One rule for the lookup and the factory: generation 1 for Basalt and Granite, 2 for every
    // other model index.
    static int generationForModel (int model) noexcept   { return model == 0 || model == 1 ? 1 : 2; }

    // Plain list access on the registry (message thread).
    int getHostCount() const noexcept   { return (int) hosts.size(); }
    iKestrixMidiProtocolHost* getHostAt (int index) const noexcept;
    iKestrixMidiProtocolHost* getLastHost() const noexcept;
    void addHost (std::unique_ptr<iKestrixMidiProtocolHost> host);
    // Takes the host out of the list: deleted, or handed back when deleteHost is false.
    std::unique_ptr<iKestrixMidiProtocolHost> removeHost (int index, bool deleteHost);

    void setHostFactory (HostFactory factory);

    // A processor has answered the version query (with any SysEx id).
    bool isDeviceOnline() const noexcept   { return deviceOnline.load(); }
    // A processor has answered with the configured SysEx id and a model.
    bool isDeviceConnected() const noexcept   { return deviceConnected.load(); }
    // A processor is connected: files of another model never offer to change the configuration.
    bool getIgnoreModelMismatch() const noexcept   { return deviceConnected.load(); }

    void getDeviceVersionInfo (KestrixVersionInfo& info) const;

    // The current protocol's transfer progress (2.0: busy), or a zero while there is none.
    const std::atomic<double>* getProgress() const noexcept   { return progress.load(); }

    void startStatusTimer (int milliseconds);
    void stopStatusTimer();

    // While disabled, the status update changes nothing and sends no query. One saved level.
    void pushEnabled (bool enabled) noexcept;
    void popEnabled() noexcept;
    bool isEnabled() const noexcept   { return enabled.load(); }

    // Stops every timer and detaches every host from its protocol; the lookup stays stopped
    // until the next setFilter. The main window calls it first thing when it closes.
    void shutdownHosts();

    // Started by setFilter, stopped by shutdownHosts.
    bool isRunning() const noexcept   { return started.load(); }
    // Whether any of timers 0 to 3 would still fire.
    bool isAnyTimerRunning() const;
    // Version queries sent since the manager was made.
    int getProbeCount() const noexcept   { return probeCount.load(); }

    // Timer 1's work; public so that a caller can refresh the line at once.
    void updateStatus();

    // While set, the status timers leave the ticks to the caller's own updateStatus calls (a
    // test that drives the clock by hand).
    void setStatusTicksByHand (bool byHand) noexcept   { ticksByHand = byHand; }

    // While a processor is connected, every this many status ticks a version query checks that
    // it still answers; one unanswered query shows it as not connected. (About 2.4 s.)
    static constexpr int keepAliveTicks = 3;

    enum TimerIds { reconnectTimerId = 0, statusTimerId = 1, watchdogTimerId = 2, progressTimerId = 3 };

    ORVO_DECLARE_SINGLETON (MidiManager)

private:
    void timerCallback (int timerID) override;
    iKestrixMidiProtocolHost* lookUpHost();
    void replaceHosts (int deviceId, int model);
    void deleteAllHosts();
    void detachDeviceDatabases();
    void pointProgressAt (iKestrixMidiProtocolHost* host);
    bool isTransferRunning (iKestrixMidiProtocol& protocol) const;
    void sendKeepAlive (iKestrixMidiProtocol& protocol);
    std::unique_ptr<iKestrixMidiProtocolHost> makeHost (int generation);
    static std::unique_ptr<iKestrixMidiProtocolHost> createDefaultHost (int generation);
    static juce::File logFileLocation();

    std::unique_ptr<MidiLogger> logger;
    std::atomic<WynAudioFilterStreamingDeviceManager*> deviceManager { nullptr };
    std::atomic<iLinkDocument*> filter { nullptr };
    std::atomic<iKestrixMidiProtocolHost*> currentHost { nullptr };
    std::atomic<iKestrixMidiProtocolHost*> pinnedHost { nullptr };
    std::vector<std::unique_ptr<iKestrixMidiProtocolHost>> hosts;
    HostFactory hostFactory;

    KestrixVersionInfo versionInfo;
    std::atomic<bool> deviceOnline { false }, deviceConnected { false };
    std::atomic<bool> started { false };
    std::atomic<bool> enabled { true };
    std::atomic<bool> ticksByHand { false };
    bool savedEnabled = true;
    bool firstStatusPending = false;
    int lastDeviceId = -1, lastModel = -1, lastGeneration = -1;
    juce::uint32 lastQueryTime = 0;
    int modelProbeCounter = 0;
    int ticksSinceKeepAlive = 0;
    int lastConnectedModel = -1;
    std::atomic<int> probeCount { 0 };
    std::atomic<double> idleProgress { 0.0 };
    std::atomic<const std::atomic<double>*> progress { &idleProgress };
};
