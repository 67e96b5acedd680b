#include "device/link/MidiManager.h"
#include "library/AssetDB.h"
#include "config/AppProperties.h"
#include "config/ConfigManager.h"
#include "config/SettingsGlobals.h"
#include "device/link/KestrixMidiProtocolClients.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "device/link/KestrixMidiProtocolHost.h"

namespace
{
// The status line's text with the protocol's per-block percentage replaced by the count of the
// host's run of presets or cabinets, while one is under way.
juce::String withBatchCount (iKestrixMidiProtocolHost* anyHost, const juce::String& text)
{
    // The protocol's percentage is that of the block going now (one preset), which starts again
    // and reaches 100 % at every preset: while a run of presets or cabinets is under way the line
    // shows the count and share the manager's footer shows, taken from the same place.
    auto* host = dynamic_cast<KestrixMidiProtocolHost*> (anyHost);
    juce::String counted;
    double share = 0.0;
    if (host == nullptr || ! text.contains ("%") || ! host->getBatchCount (counted, share))
        return text;
    return text.upToLastOccurrenceOf (" : ", false, false) + " : " + counted + " : "
           + juce::String (juce::roundToInt (share * 100.0)) + "%";
}
}

char statusLineText[256] = "";

void setStatusLineText (const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    size_t length = std::strlen (utf8);
    constexpr size_t maxBytes = sizeof (statusLineText) - 1;

    // Never end inside a multi-byte character: back up over its continuation bytes.
    if (length > maxBytes)
    {
        length = maxBytes;
        while (length > 0 && (static_cast<unsigned char> (utf8[length]) & 0xc0) == 0x80)
            --length;
    }

    std::memcpy (statusLineText, utf8, length);
    statusLineText[length] = 0;
}

ORVO_IMPLEMENT_SINGLETON (MidiManager)

namespace
{
    constexpr int statusIntervalMs = 800;
    constexpr int reconnectDelayMs = 5;
    constexpr int watchdogIntervalMs = 1000;

    // What a protocol shows for a while after each version reply.
    const char* const versionFetchText = "Status : Get Version Info...";

    bool canReplaceHostsHere()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->currentThreadHasLockedMessageManager();
    }
}

MidiManager::MidiManager() : logger (std::make_unique<MidiLogger> (logFileLocation(), juce::String(), MidiLogger::fileSizeLimit))
{
    lastQueryTime = juce::Time::getMillisecondCounter();
    juce::Logger::setCurrentLogger (logger.get());
}

MidiManager::~MidiManager()
{
    // The hosts' protocols ask for the manager as they close: from here on there is none.
    clearSingletonInstance();

    for (int id = reconnectTimerId; id <= progressTimerId; ++id)
        stopTimer (id);

    started = false;
    currentHost = nullptr;
    pinnedHost = nullptr;
    deleteAllHosts();

    if (juce::Logger::getCurrentLogger() == logger.get())
        juce::Logger::setCurrentLogger (nullptr);
    logger.reset();
}

//==============================================================================
void MidiManager::setFilter (iLinkDocument* document)
{
    filter = document;
    if (document != nullptr && document->getDeviceManager() != nullptr)
        deviceManager = document->getDeviceManager();

    started = true;
    lookUpHost();

    // The first status update at once, then every 800 ms.
    firstStatusPending = true;
    startTimer (statusTimerId, 1);
    startTimer (watchdogTimerId, watchdogIntervalMs);
}

ProtocolServices MidiManager::getProtocolServices() const noexcept
{
    return { logger.get(), deviceManager.load(), filter.load() };
}

void MidiManager::setCurrentHost (iKestrixMidiProtocolHost* host) noexcept
{
    pinnedHost = host;
    currentHost = host;
    pointProgressAt (host);
}

iKestrixMidiProtocol* MidiManager::getCurrentProtocol (int deviceId)
{
    juce::ignoreUnused (deviceId);
    if (deviceManager.load() == nullptr)
        return nullptr;

    // Other threads take the host as it stands: only the message thread replaces hosts.
    auto* host = started.load() && canReplaceHostsHere() ? lookUpHost() : currentHost.load();
    return host != nullptr ? host->getProtocol() : nullptr;
}

iKestrixMidiProtocolHost* MidiManager::lookUpHost()
{
    if (auto* pinned = pinnedHost.load())
    {
        currentHost = pinned;
        pointProgressAt (pinned);
        return pinned;
    }

    const int deviceId = kestrixDeviceID.load();
    const int model = DefaultProfile.load();
    const int generation = generationForModel (model);

    iKestrixMidiProtocolHost* result = nullptr;
    for (auto& host : hosts)
    {
        const int hostModel = host->getModel();
        if (host->getDeviceId() == deviceId && host->getProtocolVersion() == generation
            && (hostModel < 0 || hostModel == model || model == -1))
        {
            result = host.get();
            break;
        }
    }

    // Bank sync's worker runs on the current host from its own thread: keep it until it is done,
    // and remember nothing, so that the replacement and the reconnection follow afterwards.
    if (result == nullptr && currentHost.load() != nullptr && iKestrixMidiProtocolHost::isReplacementHeld())
        return currentHost.load();

    bool replaced = false;
    if (result == nullptr)
    {
        replaceHosts (deviceId, model);
        result = getLastHost();
        replaced = true;
    }

    currentHost = result;

    if (! isTimerRunning (reconnectTimerId)
        && (replaced || deviceId != lastDeviceId || model != lastModel || generation != lastGeneration))
        startTimer (reconnectTimerId, reconnectDelayMs);

    lastDeviceId = deviceId;
    lastModel = model;
    lastGeneration = generation;

    pointProgressAt (result);
    return result;
}

void MidiManager::replaceHosts (int deviceId, int model)
{
    progress = &idleProgress;

    // A thread of the program asked to end meanwhile gives up rather than wait for the message
    // thread, which may be waiting for that thread's end.
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
    if (! mml.lockWasGained())
        return;

    if (auto* document = filter.load())
        document->setCurrentProtocol (nullptr);
    stopTimer (statusTimerId);

    currentHost = nullptr;
    deleteAllHosts();

    if (auto host = makeHost (generationForModel (model)))
    {
        host->setDeviceId (deviceId);
        host->setModel (model);
        auto* added = host.get();
        hosts.push_back (std::move (host));
        AssetDB::setCurrentDeviceHost (added);

        // A new protocol's record is no answer (the second generation's starts out naming a
        // Quartz 1.00): the processor is asked at once, and only its reply connects it.
        if (auto* protocol = added->getProtocol())
        {
            protocol->queryVersion (sysexID.load(), -1);
            ++probeCount;
            lastQueryTime = juce::Time::getMillisecondCounter();
        }
        ticksSinceKeepAlive = 0;
    }

    // The new host's first answer loads its model's configuration, whatever answered before.
    lastConnectedModel = -1;
}

void MidiManager::deleteAllHosts()
{
    // The device databases stop hearing the hosts before any of them goes.
    if (! hosts.empty())
        AssetDB::setCurrentDeviceHost (nullptr);

    while (! hosts.empty())
    {
        auto host = std::move (hosts.back());
        hosts.pop_back();
        host->detachProtocol();
        host.reset();
    }
}

std::unique_ptr<iKestrixMidiProtocolHost> MidiManager::makeHost (int generation)
{
    return hostFactory != nullptr ? hostFactory (generation) : createDefaultHost (generation);
}

void MidiManager::setHostFactory (HostFactory factory)
{
    hostFactory = std::move (factory);
}

void MidiManager::pointProgressAt (iKestrixMidiProtocolHost* host)
{
    auto* protocol = host != nullptr ? host->getProtocol() : nullptr;
    progress = protocol != nullptr ? &protocol->getProgressValue() : &idleProgress;
}

//==============================================================================
iKestrixMidiProtocolHost* MidiManager::getHostAt (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) hosts.size()) ? hosts[(size_t) index].get() : nullptr;
}

iKestrixMidiProtocolHost* MidiManager::getLastHost() const noexcept
{
    return hosts.empty() ? nullptr : hosts.back().get();
}

void MidiManager::addHost (std::unique_ptr<iKestrixMidiProtocolHost> host)
{
    if (host != nullptr)
        hosts.push_back (std::move (host));
}

std::unique_ptr<iKestrixMidiProtocolHost> MidiManager::removeHost (int index, bool deleteHost)
{
    if (! juce::isPositiveAndBelow (index, (int) hosts.size()))
        return {};

    auto host = std::move (hosts[(size_t) index]);
    hosts.erase (hosts.begin() + index);

    if (host.get() == currentHost.load())
    {
        currentHost = nullptr;
        progress = &idleProgress;
    }

    if (host.get() == AssetDB::getCurrentDeviceHost())
        AssetDB::setCurrentDeviceHost (nullptr);

    if (deleteHost)
    {
        host->detachProtocol();
        host.reset();
    }
    return host;
}

//==============================================================================
void MidiManager::getDeviceVersionInfo (KestrixVersionInfo& info) const
{
    info = versionInfo;
}

void MidiManager::startStatusTimer (int milliseconds)
{
    startTimer (statusTimerId, juce::jmax (1, milliseconds));
}

void MidiManager::stopStatusTimer()
{
    stopTimer (statusTimerId);
}

void MidiManager::pushEnabled (bool shouldBeEnabled) noexcept
{
    savedEnabled = enabled.load();
    enabled = shouldBeEnabled;
}

void MidiManager::popEnabled() noexcept
{
    enabled = savedEnabled;
}

bool MidiManager::isAnyTimerRunning() const
{
    for (int id = reconnectTimerId; id <= progressTimerId; ++id)
        if (isTimerRunning (id))
            return true;
    return false;
}

void MidiManager::shutdownHosts()
{
    for (int id = reconnectTimerId; id <= progressTimerId; ++id)
        stopTimer (id);

    started = false;
    progress = &idleProgress;

    for (auto& host : hosts)
        host->detachProtocol();
}

//==============================================================================
void MidiManager::updateStatus()
{
    if (! enabled.load())
        return;

    const int probeModel = modelProbeCounter % 4;
    modelProbeCounter = (modelProbeCounter + 1) % 4;

    auto* protocol = getCurrentProtocol (kestrixDeviceID.load());
    if (protocol == nullptr)
    {
        progress = &idleProgress;
        deviceOnline = false;
        deviceConnected = false;
        setStatusLineText ("Status : Offline");
        return;
    }

    const auto before = versionInfo;
    protocol->getVersionInfo (versionInfo);
    const bool changed = before.sysexId != versionInfo.sysexId || before.model != versionInfo.model
                         || before.version != versionInfo.version || before.revision != versionInfo.revision;
    const bool receiving = protocol->isReceiving();

    if (versionInfo.model == -1)
    {
        progress = &idleProgress;
        deviceOnline = false;
        deviceConnected = false;
        stopTimer (progressTimerId);

        if (receiving)
            setStatusLineText ("Status : Not Connected : -> Check MIDI I/O");
        else if (changed)
            setStatusLineText ("Status : Not Connected : <- Check MIDI I/O");
        else
            setStatusLineText ("Status : Not Connected...");

        // One probe per tick while nobody answers, each for the next model in turn.
        ticksSinceKeepAlive = 0;
        protocol->queryVersion (sysexID.load(), probeModel);
        ++probeCount;
        lastQueryTime = juce::Time::getMillisecondCounter();
        return;
    }

    deviceOnline = true;
    pointProgressAt (currentHost.load());

    bool keepAliveDue = false;
    if (changed)
        ticksSinceKeepAlive = 0;
    else
        keepAliveDue = ++ticksSinceKeepAlive >= keepAliveTicks && ! isTransferRunning (*protocol);

    if (versionInfo.sysexId != sysexID.load())
    {
        // Another processor's answer: online, but the line and the document stay as they are.
        deviceConnected = false;
        stopTimer (progressTimerId);
        if (keepAliveDue)
            sendKeepAlive (*protocol);
        return;
    }

    deviceConnected = true;

    // Every version reply makes the protocol show that it is getting the version for a moment;
    // the answer to a keep-alive brings nothing new, and the line stays as it was. The line is
    // taken before the keep-alive goes out: its query empties the record the line is made from.
    const auto text = withBatchCount (currentHost.load(), protocol->getStatusText());
    if (changed || text != versionFetchText)
        setStatusLineText (text);
    if (keepAliveDue)
        sendKeepAlive (*protocol);

    if (changed)
    {
        if (auto* document = filter.load())
        {
            document->setDeviceVersion (versionInfo.version);
            document->setDeviceRevision (versionInfo.revision);
            document->setDeviceModel (versionInfo.model);
        }

        // A processor that answers the same host again after a silence keeps the configuration
        // it had.
        if (versionInfo.model != lastConnectedModel)
            if (auto* config = ConfigManager::getInstanceWithoutCreating())
                config->loadDefaultConfig (true);
    }
    lastConnectedModel = versionInfo.model;

    startTimer (progressTimerId, juce::jmax (1, guiUpdateRate.load()));
}


bool MidiManager::isTransferRunning (iKestrixMidiProtocol& protocol) const
{
    // A query in the middle of a transfer could be taken for part of it, and a processor busy
    // with a bank need not answer: the transfer's own watchdog looks after it meanwhile. A
    // batch counts from its first item to its end: between two presets of a bank send no claim
    // or block is held, and a query sent there clears the acknowledgement before it is read.
    auto* host = currentHost.load();
    return protocol.getTransferOwner() != nullptr || protocol.isSendingSysEx() || protocol.isPatchRequestPending()
           || protocol.isReceivingPatch() || (host != nullptr && (host->isBusy() || host->hasBatchUnderWay()));
}

void MidiManager::sendKeepAlive (iKestrixMidiProtocol& protocol)
{
    // The query clears the protocol's record until the reply comes: a processor that has gone
    // silent, or whose cable was pulled, reads as not connected on the next tick.
    ticksSinceKeepAlive = 0;
    protocol.queryVersion (versionInfo.sysexId, versionInfo.model);
    ++probeCount;
    lastQueryTime = juce::Time::getMillisecondCounter();
}

void MidiManager::timerCallback (int timerID)
{
    switch (timerID)
    {
        case reconnectTimerId:
        {
            stopTimer (reconnectTimerId);
            auto* document = filter.load();
            if (document != nullptr)
                document->setCurrentProtocol (nullptr);

            if (auto* clients = KestrixMidiProtocolClients::getInstance())
                clients->reconnectAllClients();

            if (document != nullptr)
                document->setCurrentProtocol (getCurrentProtocol (kestrixDeviceID.load()));

            startTimer (statusTimerId, statusIntervalMs);
            break;
        }

        case statusTimerId:
            if (std::exchange (firstStatusPending, false))
                startTimer (statusTimerId, statusIntervalMs);
            if (! ticksByHand.load())
                updateStatus();
            break;

        case watchdogTimerId:
            if (enabled.load() && ! ticksByHand.load() && ! isTimerRunning (statusTimerId))
                startTimer (statusTimerId, statusIntervalMs);
            break;

        case progressTimerId:
        {
            if (versionInfo.model < 0)
                break;
            auto* host = currentHost.load();
            auto* protocol = host != nullptr ? host->getProtocol() : nullptr;
            if (protocol == nullptr)
                break;

            // Transfer progress between status ticks.
            const auto text = withBatchCount (host, protocol->getStatusText());
            if (text.contains ("%"))
                setStatusLineText (text);
            break;
        }

        default:
            break;
    }
}

juce::File MidiManager::logFileLocation()
{
    // The log lies beside the settings file, wherever the properties file has put it.
    if (auto* properties = AppProperties::getInstance())
        if (properties->getStorageParameters().applicationName.isNotEmpty())
            if (auto* settings = properties->getUserSettings())
                return settings->getFile().getSiblingFile ("Orvo-Edit.log");
    return {};
}
