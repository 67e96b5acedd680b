#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/*  The current preset of the firmware model as a dump message the processor takes: what the
    preset manager stores into the processor's edit buffer and what the CSV import builds.
    Results are returned by value, so no two callers share a buffer. While the current preset is
    read the audio thread's evaluation is suspended, so it cannot change the preset halfway.     */
namespace KestrixDumpBuilder
{
    // The 2,060-byte first-generation dump of the current preset, kind 0 (numbered) or 1 (edit
    // buffer). Empty for any other kind (a bank needs a bank's data, which one preset is not) and
    // when the current preset does not fit an image.
    std::vector<juce::uint8> buildFirstGenerationDump (int kind, int number);

    // The 6,487-byte second-generation dump of the current preset, to preset `number` (bank =
    // number / 128) when numbered, else to the edit buffer. Empty when the preset does not fit.
    std::vector<juce::uint8> buildSecondGenerationDeviceDump (bool numbered, int number);

    // The current preset as a dump for the current model: the second generation for Quartz
    // (kind 0 the edit buffer, any other kind preset `number`), else the first generation.
    std::vector<juce::uint8> buildDeviceDumpSysEx (int kind, int number);
}
