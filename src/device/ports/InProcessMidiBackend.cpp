#include "device/ports/InProcessMidiBackend.h"
#include "platform/ThreadStop.h"
#include <deque>

namespace
{
class InProcessInput;
class InProcessOutput;
}

struct InProcessMidiBackend::Hub
{
    std::mutex lock;
    juce::StringArray inputNames, outputNames;
    std::vector<std::pair<juce::String, juce::String>> cords;
    std::vector<InProcessInput*> openInputs;
    std::vector<std::weak_ptr<InProcessOutput>> openOutputs;
    int partialBytes = 256;
    // Messages queued on an input and not yet handed to its callback (or dropped).
    std::atomic<int> undelivered { 0 };

    bool deliver (const juce::String& outputName, const juce::MidiMessage& message);
};

namespace
{
class InProcessInput : public MidiInputPort,
                       private juce::Thread
{
public:
    InProcessInput (std::shared_ptr<InProcessMidiBackend::Hub> h, juce::String n, juce::MidiInputCallback* cb)
        : juce::Thread ("In-process MIDI " + n), hub (std::move (h)), name (std::move (n)), callback (cb)
    {
        std::lock_guard<std::mutex> g (hub->lock);
        hub->openInputs.push_back (this);
    }

    ~InProcessInput() override
    {
        {
            std::lock_guard<std::mutex> g (hub->lock);
            auto& list = hub->openInputs;
            list.erase (std::remove (list.begin(), list.end(), this), list.end());
        }
        platform::stopThread (*this, [this] { wakeUp.signal(); });
        const juce::ScopedLock sl (queueLock);
        hub->undelivered -= (int) queue.size();
        queue.clear();
    }

    juce::String getName() const override   { return name; }

    void start() override
    {
        started = true;
        if (! isThreadRunning())
            startThread();
    }

    void stop() override   { started = false; }

    // Called with the hub's lock held.
    void enqueue (const juce::MidiMessage& message)
    {
        if (! started || unplugged)
            return;
        {
            const juce::ScopedLock sl (queueLock);
            queue.push_back (message);
            ++hub->undelivered;
        }
        wakeUp.signal();
    }

    void unplug()   { unplugged = true; }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            juce::MidiMessage next;
            bool have = false;
            {
                const juce::ScopedLock sl (queueLock);
                if (! queue.empty())
                {
                    next = queue.front();
                    queue.pop_front();
                    have = true;
                }
            }

            if (! have)
            {
                wakeUp.wait (50);
                continue;
            }

            if (started && ! unplugged)
                deliverOne (next);
            --hub->undelivered;
        }
    }

    // Reassembles SysEx as a driver does: data may come in pieces (a sender that cuts a long
    // message), and a long message is handed on in growing partial deliveries before it is whole.
    void deliverOne (const juce::MidiMessage& message)
    {
        const auto* data = message.getRawData();
        const int size = message.getRawDataSize();
        if (size <= 0)
            return;

        // A status byte ends a SysEx message that never ended (a sender stopped in the middle of
        // a block), as a driver ends it: the unfinished message is dropped, the new one stands.
        if (! sysex.isEmpty() && data[0] >= 0x80 && data[0] != 0xf7 && data[0] < 0xf8)
            sysex.reset();

        if (sysex.isEmpty() && data[0] != 0xf0)
        {
            callback->handleIncomingMidiMessage (nullptr, message);
            return;
        }

        const int chunk = juce::jmax (1, hub->partialBytes);
        int pos = 0;
        while (pos < size)
        {
            // A port being closed hands on nothing more: the rest of a long message is dropped.
            if (threadShouldExit())
            {
                sysex.reset();
                return;
            }
            if (dropPendingSysEx.exchange (false))
            {
                sysex.reset();
                return;
            }

            const int n = juce::jmin (chunk, size - pos);
            int end = -1;
            for (int i = 0; i < n; ++i)
                if (data[pos + i] == 0xf7)
                {
                    end = i;
                    break;
                }

            if (sysex.isEmpty() && data[pos] != 0xf0)
            {
                ++pos;          // stray data byte outside a SysEx message
                continue;
            }

            if (end >= 0)
            {
                sysex.append (data + pos, (size_t) end + 1);
                pos += end + 1;
                juce::MidiMessage whole (sysex.getData(), (int) sysex.getSize(), message.getTimeStamp());
                sysex.reset();
                callback->handleIncomingMidiMessage (nullptr, whole);
            }
            else
            {
                sysex.append (data + pos, (size_t) n);
                pos += n;
                callback->handlePartialSysexMessage (nullptr, static_cast<const juce::uint8*> (sysex.getData()),
                                                     (int) sysex.getSize(), message.getTimeStamp());
            }
        }
    }

    std::shared_ptr<InProcessMidiBackend::Hub> hub;
    juce::String name;
    juce::MidiInputCallback* callback;
    std::atomic<bool> started { false }, unplugged { false };
    juce::CriticalSection queueLock;
    std::deque<juce::MidiMessage> queue;
    juce::WaitableEvent wakeUp;
    juce::MemoryBlock sysex;
};

class InProcessOutput : public MidiOutputPort
{
public:
    InProcessOutput (std::shared_ptr<InProcessMidiBackend::Hub> h, juce::String n) : hub (std::move (h)), name (std::move (n)) {}

    juce::String getName() const override   { return name; }

    bool sendMessageNow (const juce::MidiMessage& message, bool, int) override
    {
        if (! open)
            return false;
        return hub->deliver (name, message);
    }

    void stopBackgroundThread() override   {}
    bool isPortOpen() const override       { return open; }
    void close() override                  { open = false; }

private:
    std::shared_ptr<InProcessMidiBackend::Hub> hub;
    juce::String name;
    std::atomic<bool> open { true };
};
} // namespace

bool InProcessMidiBackend::Hub::deliver (const juce::String& outputName, const juce::MidiMessage& message)
{
    std::lock_guard<std::mutex> g (lock);
    if (! outputNames.contains (outputName))
        return false;

    for (auto& cord : cords)
        if (cord.first == outputName)
            for (auto* input : openInputs)
                if (input->getName() == cord.second)
                    input->enqueue (message);
    return true;
}

InProcessMidiBackend::InProcessMidiBackend (int partialSysExBytes) : hub (std::make_shared<Hub>())
{
    hub->partialBytes = partialSysExBytes;
}

InProcessMidiBackend::~InProcessMidiBackend() = default;

void InProcessMidiBackend::addInput (const juce::String& name)
{
    std::lock_guard<std::mutex> g (hub->lock);
    hub->inputNames.addIfNotAlreadyThere (name);
}

void InProcessMidiBackend::addOutput (const juce::String& name)
{
    std::lock_guard<std::mutex> g (hub->lock);
    hub->outputNames.addIfNotAlreadyThere (name);
}

bool InProcessMidiBackend::isQuiet() const
{
    return hub->undelivered.load() == 0;
}

void InProcessMidiBackend::removeInput (const juce::String& name)
{
    std::lock_guard<std::mutex> g (hub->lock);
    hub->inputNames.removeString (name);
    for (auto* input : hub->openInputs)
        if (input->getName() == name)
            input->unplug();
}

void InProcessMidiBackend::removeOutput (const juce::String& name)
{
    std::lock_guard<std::mutex> g (hub->lock);
    hub->outputNames.removeString (name);
    for (auto& weak : hub->openOutputs)
        if (auto output = weak.lock())
            if (output->getName() == name)
                output->close();
}

void InProcessMidiBackend::connect (const juce::String& outputName, const juce::String& inputName)
{
    std::lock_guard<std::mutex> g (hub->lock);
    hub->cords.emplace_back (outputName, inputName);
}

void InProcessMidiBackend::disconnect (const juce::String& outputName, const juce::String& inputName)
{
    std::lock_guard<std::mutex> g (hub->lock);
    auto& c = hub->cords;
    c.erase (std::remove (c.begin(), c.end(), std::make_pair (outputName, inputName)), c.end());
}

juce::StringArray InProcessMidiBackend::getInputNames()
{
    std::lock_guard<std::mutex> g (hub->lock);
    return hub->inputNames;
}

juce::StringArray InProcessMidiBackend::getOutputNames()
{
    std::lock_guard<std::mutex> g (hub->lock);
    return hub->outputNames;
}

std::unique_ptr<MidiInputPort> InProcessMidiBackend::openInput (const juce::String& name, juce::MidiInputCallback* callback)
{
    {
        std::lock_guard<std::mutex> g (hub->lock);
        if (callback == nullptr || ! hub->inputNames.contains (name))
            return {};
    }
    return std::make_unique<InProcessInput> (hub, name, callback);
}

std::shared_ptr<MidiOutputPort> InProcessMidiBackend::openOutput (const juce::String& name)
{
    std::lock_guard<std::mutex> g (hub->lock);
    if (! hub->outputNames.contains (name))
        return {};

    auto output = std::make_shared<InProcessOutput> (hub, name);
    hub->openOutputs.erase (std::remove_if (hub->openOutputs.begin(), hub->openOutputs.end(),
                                            [] (auto& w) { return w.expired(); }),
                            hub->openOutputs.end());
    hub->openOutputs.push_back (output);
    return output;
}
