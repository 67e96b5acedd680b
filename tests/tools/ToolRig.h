#pragma once

#include "support/ProtocolTestSupport.h"
#include "support/GraniteDevicePeer.h"
#include "device/link/KestrixMidiProtocol2Host.h"
#include "device/link/KestrixMidiProtocolHost.h"
#include "config/ModalRunner.h"
#include "tools/ProgressWindowRun.h"
#include <thread>

/*  The program's side of a maintenance tool's run: the MIDI manager with a pinned host of the
    peer's generation on the in-process backend, a manual clock, and the modal runner and the
    progress window answered by the test. The progress worker runs on a thread of the test's
    while the message loop turns, as it would behind the real window.                         */
template <class Peer>
struct ToolRig
{
    explicit ToolRig (int modelIndex)
    {
        DefaultProfile = modelIndex;
        deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        deviceManager->setMidiInputEnabled (peer.getProgramInputName(), true, kestrixDeviceID);
        deviceManager->setMidiOutputEnabled (peer.getProgramOutputName(), true, kestrixDeviceID);
        MidiManager::getInstance()->setDeviceManager (deviceManager.get());
        if (modelIndex == 3)
            host = std::make_unique<KestrixMidiProtocol2Host> (clock);
        else
            host = std::make_unique<KestrixMidiProtocolHost> (1, clock);
        host->setModel (modelIndex);
        MidiManager::getInstance()->setCurrentHost (host.get());

        ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q)
        {
            questions.add (q);
            return answer ? answer (q) : 1;
        });
        ProgressWindowRun::setRunner ([this] (const ProgressWindowRun::Window& window, ProgressWindowRun::Body body)
        {
            windowTitles.add (window.title);
            return runWorker (std::move (body));
        });
    }

    ~ToolRig()
    {
        ProgressWindowRun::setRunner ({});
        ModalRunner::setAnswerer ({});
        ModalRunner::setFileAnswerer ({});
        MidiManager::getInstance()->setCurrentHost (nullptr);
        host.reset();
        MidiManager::getInstance()->setDeviceManager (nullptr);
        deviceManager.reset();
    }

    iKestrixMidiProtocol& protocol()   { return *host->getProtocol(); }

    // The worker on its own thread; waits move the manual clock and then call `afterWait`.
    bool runWorker (ProgressWindowRun::Body body)
    {
        std::atomic<bool> done { false };
        ProgressWork work;
        work.shouldExit = [this] { return abortNow.load(); };
        work.wait = [this] (int ms)
        {
            // A worker that only watches a value the message thread moves leaves the clock
            // to the message thread's own time-outs.
            if (workerMovesClock)
                clock->sleep (ms);
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            if (afterWait)
                afterWait (ms);
            juce::Thread::yield();
        };
        work.setProgress = [this] (double v) { lastBar = v; };
        work.setStatus = [this] (const juce::String& s)
        {
            const std::lock_guard<std::mutex> g (statusLock);
            if (statuses.isEmpty() || statuses[statuses.size() - 1] != s)
                statuses.add (s);
        };
        std::thread worker ([&] { body (work); done = true; });
        bool quietBefore = false;
        const bool finished = runMessageLoopUntil ([&]
        {
            // Idle time, with no message on its way at two turns running (so whatever the last
            // one posted to the message thread was handled in between), runs on to the next
            // timer at once: a time-out or a pause costs one turn, not one per clockStep.
            const bool quiet = skipIdleTime && backend->isQuiet();
            if (quiet && quietBefore)
                clock->advanceToNextTimer (clockStep, idleSkipMs);
            else
                clock->advance (clockStep);
            quietBefore = quiet;
            return done.load();
        });
        if (! finished)
            abortNow = true;
        worker.join();
        return finished && ! abortNow.load();
    }

    ProtocolSettingsScope settings;
    std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    Peer peer { *backend };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
    std::unique_ptr<KestrixMidiProtocolHost> host;

    juce::Array<ModalRunner::Question> questions;
    std::function<int (const ModalRunner::Question&)> answer;
    juce::StringArray windowTitles;
    std::function<void (int)> afterWait;
    std::atomic<bool> abortNow { false };
    bool workerMovesClock = true;
    // Milliseconds the message loop moves the clock per turn while the worker runs.
    int clockStep = 1;
    // Whether idle time skips to the next timer (for a worker that leaves the clock to the
    // message thread), and how far one such step may go at most.
    bool skipIdleTime = false;
    int idleSkipMs = 1000;
    std::atomic<double> lastBar { 0.0 };
    std::mutex statusLock;
    juce::StringArray statuses;
};
