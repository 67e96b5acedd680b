#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/*  The computer's volumes as the library's drives node shows them: read from the mount table,
    with labels from /dev/disk/by-label, kinds from /sys, sizes and free space from statvfs.   */
namespace platform
{
    struct VolumeInfo
    {
        enum Kind { fixed, optical, removable, other };

        juce::File root;          // the mount point
        juce::String device;      // e.g. /dev/sda1
        juce::String label;       // empty when the volume has none
        Kind kind = other;
        juce::int64 totalBytes = 0;
        juce::int64 freeBytes = 0;
    };

    // Mounted block-device volumes (and the root), sorted by mount point without regard to case.
    std::vector<VolumeInfo> listVolumes();

    // Parses a mount table in the format of /proc/self/mounts (exposed for tests).
    std::vector<VolumeInfo> parseMountTable (const juce::String& mountTable);

    // Whether two existing paths lie on one volume (compared by device number, not by label).
    bool onSameVolume (const juce::File& a, const juce::File& b);
}
