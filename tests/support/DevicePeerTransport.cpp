#include "support/DevicePeerTransport.h"

DevicePeerTransport::DevicePeerTransport (InProcessMidiBackend& b, juce::String inName, juce::String outName)
    : backend (b), programIn (std::move (inName)), programOut (std::move (outName)),
      peerIn (programOut + " (device end)"), peerOut (programIn + " (device end)")
{
    backend.addInput (programIn);
    backend.addOutput (programOut);
    backend.addInput (peerIn);
    backend.addOutput (peerOut);
    backend.connect (programOut, peerIn);
    backend.connect (peerOut, programIn);

    input = backend.openInput (peerIn, this);
    output = backend.openOutput (peerOut);
    input->start();
}

DevicePeerTransport::~DevicePeerTransport()
{
    stopListening();
}

void DevicePeerTransport::stopListening()
{
    input.reset();
}

void DevicePeerTransport::send (const Bytes& bytes)
{
    send (bytes.data(), (int) bytes.size());
}

void DevicePeerTransport::setLossFilter (std::function<bool (const Bytes&)> filter)
{
    std::lock_guard<std::mutex> g (lossLock);
    lossFilter = std::move (filter);
}

void DevicePeerTransport::send (const juce::uint8* data, int size)
{
    {
        std::lock_guard<std::mutex> g (lossLock);
        if (lossFilter && size > 0 && lossFilter (Bytes (data, data + size)))
            return;
    }
    if (output != nullptr && size > 0)
        output->sendMessageNow (juce::MidiMessage (data, size));
}

void DevicePeerTransport::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int numBytesSoFar, double)
{
    unfinishedSysEx = (size_t) juce::jmax (0, numBytesSoFar);
}

void DevicePeerTransport::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (message.isSysEx())
        unfinishedSysEx = 0;
    Bytes bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
    {
        std::lock_guard<std::mutex> g (receivedLock);
        received.push_back (bytes);
        ++unhandled;
    }
    receivedChanged.notify_all();

    // The processor keeps 384 presets in three banks of 128.
    if (message.isController() && message.getControllerNumber() == 0)
        selectedBank = juce::jlimit (0, 2, message.getControllerValue());
    if (message.isProgramChange())
    {
        currentProgram = selectedBank.load() * 128 + message.getProgramChangeNumber();
        programChanged (currentProgram.load());
    }
    else
    {
        handleMessage (bytes);
    }

    {
        std::lock_guard<std::mutex> g (receivedLock);
        --unhandled;
    }
    receivedChanged.notify_all();
}

std::vector<DevicePeerTransport::Bytes> DevicePeerTransport::getReceived() const
{
    std::lock_guard<std::mutex> g (receivedLock);
    return received;
}

size_t DevicePeerTransport::getReceivedCount() const
{
    std::lock_guard<std::mutex> g (receivedLock);
    return received.size();
}

void DevicePeerTransport::clearReceived()
{
    std::lock_guard<std::mutex> g (receivedLock);
    received.clear();
}

bool DevicePeerTransport::waitForReceivedCount (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> g (receivedLock);
    return receivedChanged.wait_for (g, std::chrono::milliseconds (timeoutMs), [&] { return received.size() >= count && unhandled == 0; });
}

void DevicePeerTransport::unplug()
{
    backend.removeInput (programIn);
    backend.removeOutput (programOut);
}
