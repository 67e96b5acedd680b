#pragma once

#include <juce_core/juce_core.h>

// The reply records a protocol keeps and copies out to its callers; -1 means no value yet.

/*  A text field of a reply: at most available bytes, each reduced to 7 bits, up to the first
    that is then zero or was the end-of-SysEx byte. A port delivers no byte of 80 or more inside
    SysEx, but another source can, and such a byte would make a string that is not UTF-8.     */
inline juce::String replyText (const juce::uint8* bytes, int available)
{
    juce::String text;
    for (int i = 0; i < available && (bytes[i] & 0x7f) != 0 && bytes[i] != 0xf7; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (bytes[i] & 0x7f));
    return text;
}

struct KestrixVersionInfo
{
    int sysexId = -1;    // manufacturer id as one 24-bit number, the byte after F0 in bits 16-23
    int model = -1;      // 0 Basalt, 1 Granite, 3 Quartz
    int version = -1;
    int revision = -1;
};

struct KestrixTunerInfo
{
    int note = -1;
    int string = -1;
    int cents = -1;      // raw 7-bit value, 63 in tune
};

struct KestrixTempoTiming
{
    double lastTempoTime = -1.0;   // millisecond counter of the last tempo message
    double tempoInterval = -1.0;
};

struct KestrixStatusReply
{
    int functionId = -1;
    int result = -1;
};

struct KestrixParameterValue
{
    int effectId = -1;
    int paramId = -1;
    int value = -1;
    int knobValue = -1;
    juce::String valueText;
};

struct KestrixCabNameReply
{
    int cabIndex = -1;
    juce::String name;
};

// One cell of the 4 x 12 grid; index = column * 4 + row.
struct KestrixGridCell
{
    int effectId = 0;
    int inputRows = 0;   // bit r set: takes input from row r of the previous column
};

static constexpr int kestrixGridCellCount = 48;
