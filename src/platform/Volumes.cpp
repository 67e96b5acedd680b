#include "platform/Volumes.h"
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <algorithm>

namespace platform
{

namespace
{
    // Mount tables and /dev/disk/by-label escape characters: "\040" (octal) and "\x20" (hex).
    juce::String unescapeMountField (const juce::String& field)
    {
        juce::String out;
        for (int i = 0; i < field.length(); ++i)
        {
            const auto octal = field.substring (i + 1, i + 4);
            const auto hex = field.substring (i + 2, i + 4);

            if (field[i] == '\\' && octal.length() == 3 && octal.containsOnly ("01234567"))
            {
                out << juce::String::charToString ((juce::juce_wchar) ((octal[0] - '0') * 64 + (octal[1] - '0') * 8 + (octal[2] - '0')));
                i += 3;
            }
            else if (field[i] == '\\' && field[i + 1] == 'x' && hex.length() == 2 && hex.containsOnly ("0123456789abcdefABCDEF"))
            {
                out << juce::String::charToString ((juce::juce_wchar) hex.getHexValue32());
                i += 3;
            }
            else
            {
                out << juce::String::charToString (field[i]);
            }
        }
        return out;
    }

    juce::String labelOfDevice (const juce::String& device)
    {
        const juce::File byLabel ("/dev/disk/by-label");
        if (! byLabel.isDirectory())
            return {};

        const auto target = juce::File (device).getLinkedTarget().getFullPathName();

        for (const auto& entry : byLabel.findChildFiles (juce::File::findFiles, false))
            if (entry.getLinkedTarget().getFullPathName() == target)
                return unescapeMountField (entry.getFileName());

        return {};
    }

    VolumeInfo::Kind kindOfDevice (const juce::String& device)
    {
        const auto name = juce::File (device).getLinkedTarget().getFileName();

        if (name.startsWith ("sr"))
            return VolumeInfo::optical;

        auto sysEntry = juce::File ("/sys/class/block").getChildFile (name);
        if (! sysEntry.exists())
            return VolumeInfo::fixed;

        auto disk = sysEntry.getLinkedTarget();
        if (disk.getChildFile ("partition").existsAsFile())
            disk = disk.getParentDirectory();

        if (disk.getChildFile ("removable").loadFileAsString().trim() == "1")
            return VolumeInfo::removable;

        return VolumeInfo::fixed;
    }
}

std::vector<VolumeInfo> parseMountTable (const juce::String& mountTable)
{
    std::vector<VolumeInfo> volumes;
    juce::StringArray seen;

    for (const auto& line : juce::StringArray::fromLines (mountTable))
    {
        auto fields = juce::StringArray::fromTokens (line, " \t", {});
        fields.removeEmptyStrings();
        if (fields.size() < 3)
            continue;

        const auto device = unescapeMountField (fields[0]);
        const auto mountPoint = unescapeMountField (fields[1]);

        const bool blockDevice = device.startsWith ("/dev/") && ! device.startsWith ("/dev/loop")
                                  && ! device.startsWith ("/dev/fd");
        if (! (blockDevice || mountPoint == "/") || seen.contains (mountPoint))
            continue;

        seen.add (mountPoint);
        VolumeInfo v;
        v.root = juce::File (mountPoint);
        v.device = device;
        volumes.push_back (v);
    }

    std::sort (volumes.begin(), volumes.end(), [] (const VolumeInfo& a, const VolumeInfo& b)
    {
        return a.root.getFullPathName().compareIgnoreCase (b.root.getFullPathName()) < 0;
    });

    return volumes;
}

std::vector<VolumeInfo> listVolumes()
{
    auto volumes = parseMountTable (juce::File ("/proc/self/mounts").loadFileAsString());

    for (auto& v : volumes)
    {
        if (v.device.startsWith ("/dev/"))
        {
            v.label = labelOfDevice (v.device);
            v.kind = kindOfDevice (v.device);
        }

        struct statvfs s {};
        if (statvfs (v.root.getFullPathName().toRawUTF8(), &s) == 0)
        {
            v.totalBytes = (juce::int64) s.f_blocks * (juce::int64) s.f_frsize;
            v.freeBytes = (juce::int64) s.f_bavail * (juce::int64) s.f_frsize;
        }
    }

    return volumes;
}

bool onSameVolume (const juce::File& a, const juce::File& b)
{
    struct stat sa {}, sb {};
    if (stat (a.getFullPathName().toRawUTF8(), &sa) != 0 || stat (b.getFullPathName().toRawUTF8(), &sb) != 0)
        return false;

    return sa.st_dev == sb.st_dev;
}

} // namespace platform
