#include "device/ports/MidiBackend.h"

MidiOutputPort::Sent MidiOutputPort::send (const juce::MidiMessage& message, juce::int64 replaceKey)
{
    const std::lock_guard<std::mutex> g (wireLock);

    // Nothing waits unless a block holds the wire, so a message that finds it free overtakes nothing.
    if (blockOwner == nullptr)
        return sendMessageNow (message, message.isSysEx()) ? Sent::now : Sent::failed;

    if (replaceKey != 0)
        for (auto it = waiting.begin(); it != waiting.end(); ++it)
            if (it->first == replaceKey)
            {
                waiting.erase (it);
                break;
            }

    waiting.emplace_back (replaceKey, message);
    return Sent::waiting;
}

bool MidiOutputPort::holdForBlock (const void* owner)
{
    const std::lock_guard<std::mutex> g (wireLock);
    if (owner == nullptr || (blockOwner != nullptr && blockOwner != owner))
        return false;
    blockOwner = owner;
    return true;
}

bool MidiOutputPort::sendPiece (const void* owner, const juce::MidiMessage& piece)
{
    const std::lock_guard<std::mutex> g (wireLock);
    if (owner == nullptr || blockOwner != owner)
        return false;
    return sendMessageNow (piece, true);
}

void MidiOutputPort::releaseBlock (const void* owner)
{
    const std::lock_guard<std::mutex> g (wireLock);
    if (owner == nullptr || blockOwner != owner)
        return;

    blockOwner = nullptr;
    // What waited goes out now, in the order it was sent; on a port that has closed it is lost
    // as any message sent to a closed port is.
    while (! waiting.empty())
    {
        sendMessageNow (waiting.front().second, waiting.front().second.isSysEx());
        waiting.pop_front();
    }
}

bool MidiOutputPort::isHeldForBlock() const
{
    const std::lock_guard<std::mutex> g (wireLock);
    return blockOwner != nullptr;
}

bool MidiOutputPort::isHeldBy (const void* owner) const
{
    const std::lock_guard<std::mutex> g (wireLock);
    return owner != nullptr && blockOwner == owner;
}

size_t MidiOutputPort::getWaitingCount() const
{
    const std::lock_guard<std::mutex> g (wireLock);
    return waiting.size();
}
