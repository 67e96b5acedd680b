#include "tools/FirmwareFile.h"
#include "device/protocol/KestrixSysexFunction2.h"

namespace FirmwareFile
{
namespace
{
    constexpr juce::uint8 sysexStart = 0xf0, sysexEnd = 0xf7;
    // F0, three manufacturer bytes, the model and the function: the least a message names.
    constexpr size_t headerBytes = 6;
    // Basalt, Granite, Zolt and Quartz.
    constexpr int lastKnownModel = 3;

    juce::String hex (int value)   { return juce::String::toHexString (value).paddedLeft ('0', 2).toUpperCase(); }

    Check fault (Check c, const juce::String& problem)
    {
        c.whole = false;
        c.problem = problem;
        return c;
    }
}

Check check (const juce::uint8* data, size_t size)
{
    Check c;
    if (data == nullptr || size == 0)
        return fault (c, "The file is empty.");
    if (data[0] != sysexStart)
        return fault (c, "The file does not begin with a System Exclusive message: it is not a firmware file.");

    bool ended = false;
    size_t pos = 0;
    while (pos < size)
    {
        const int number = c.messages + 1;
        if (data[pos] != sysexStart)
            return fault (c, "The file holds bytes that belong to no message after message " + juce::String (c.messages)
                               + " (at byte " + juce::String ((juce::int64) pos) + "): it is damaged.");
        if (ended)
            return fault (c, "The file goes on after the firmware's end message (message " + juce::String (c.messages)
                               + "): it is damaged or two files were joined.");

        // The message runs to its F7; any other byte of 80 or more means it was cut or damaged.
        size_t end = pos + 1;
        while (end < size && data[end] < 0x80)
            ++end;
        if (end >= size)
            return fault (c, "The file ends inside message " + juce::String (number) + " after "
                               + juce::String (c.dataMessages) + " data messages: it is cut short.");
        if (data[end] != sysexEnd)
            return fault (c, "Message " + juce::String (number) + " is broken off by byte " + hex (data[end]) + " at byte "
                               + juce::String ((juce::int64) end) + ": the file is damaged.");

        const size_t length = end + 1 - pos;
        if (length < headerBytes + 1)
            return fault (c, "Message " + juce::String (number) + " is too short (" + juce::String ((int) length)
                               + " bytes) to name a model and a function: the file is damaged.");

        const int model = data[pos + 4];
        const int function = data[pos + 5];
        if (c.messages == 0)
        {
            if (model > lastKnownModel)
                return fault (c, "The file is for a model this editor does not know (model byte " + juce::String (model)
                                   + "): it is not a Kestrix firmware file.");
            if (function != SYSEX_FW_UPDATE_START)
                return fault (c, "The file does not begin with the firmware's start message (its first message is of kind "
                                   + hex (function) + "): it is not a firmware file.");
            c.model = model;
        }
        else
        {
            if (model != c.model)
                return fault (c, "Message " + juce::String (number) + " names another model (" + juce::String (model)
                                   + ") than the file's start message (" + juce::String (c.model) + "): the file is damaged.");
            if (function == SYSEX_FW_UPDATE_END)
                ended = true;
            else if (function == SYSEX_FW_UPDATE_DATA)
                ++c.dataMessages;
            else
                return fault (c, "Message " + juce::String (number) + " is not a firmware message (kind " + hex (function)
                                   + "): the file is damaged.");
        }

        ++c.messages;
        pos = end + 1;
    }

    if (! ended)
        return fault (c, "The file has no firmware end message after its " + juce::String (c.dataMessages)
                           + " data messages: it is cut short.");
    c.whole = true;
    return c;
}
} // namespace FirmwareFile
