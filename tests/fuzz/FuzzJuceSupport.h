#pragma once

#include "FuzzSupport.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

/*  What the targets that run the program's JUCE side share: a working folder of their own, the
    seed run that shuts JUCE down before it exits, and MIDI bytes cut into messages as a driver
    delivers them.                                                                            */
namespace FuzzJuceSupport
{
    /*  Starts JUCE's message manager, gives the target an empty folder of its own under the
        temporary folder ("orvo-fuzz-<name>-<process>") and, when seeds are asked for, writes
        them (given the folder) and exits. The seed run exits without unwinding: JUCE is shut
        down first, so that its leak checks have nothing to report.                          */
    inline juce::File startTarget (const char* name, const std::function<std::vector<FuzzSupport::Bytes> (const juce::File&)>& makeSeeds)
    {
        juce::MessageManager::getInstance();
        auto work = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile (juce::String ("orvo-fuzz-") + name + "-" + juce::String ((int) ::getpid()));
        work.deleteRecursively();
        work.createDirectory();
        FuzzSupport::writeSeedsIfAsked ([&]
        {
            auto seeds = makeSeeds (work);
            work.deleteRecursively();
            juce::DeletedAtShutdown::deleteAll();
            juce::MessageManager::deleteInstance();
            return seeds;
        });
        return work;
    }

    /*  The length of the MIDI message at pos, moving pos past the data bytes a driver would
        drop first (a data byte or a lone F7 where a status byte should be): SysEx runs to its
        F7 or to the end, any other message has its status byte's length, cut at the end.
        0 when nothing is left.                                                              */
    inline size_t nextMessage (const uint8_t* data, size_t size, size_t& pos)
    {
        while (pos < size && (data[pos] < 0x80 || data[pos] == 0xf7))
            ++pos;
        if (pos >= size)
            return 0;

        if (data[pos] != 0xf0)
            return std::min ((size_t) juce::MidiMessage::getMessageLengthFromFirstByte (data[pos]), size - pos);

        size_t length = 1;
        while (pos + length < size && data[pos + length] != 0xf7)
            ++length;
        return pos + length < size ? length + 1 : length;
    }
}
