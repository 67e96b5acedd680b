#include "platform/StartupTimes.h"
#include <unistd.h>
#include <vector>

namespace platform::startup
{
namespace
{
    struct Step
    {
        juce::String name;
        double sinceStart = 0.0, rss = 0.0;
    };

    struct Record
    {
        juce::CriticalSection lock;
        std::vector<Step> steps;
    };

    Record& record()
    {
        static Record r;
        return r;
    }

    double statusMegabytes (const char* field)
    {
        for (auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
            if (line.startsWith (field))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
        return -1.0;
    }
}

bool isReporting()
{
    static const bool reporting = juce::SystemStats::getEnvironmentVariable ("ORVO_STARTUP_REPORT", {}).isNotEmpty();
    return reporting;
}

void mark (const char* step)
{
    if (! isReporting())
        return;
    // The kernel counts the process's start in ticks of 10 ms: it sets the origin once, the
    // high-resolution counter measures from there.
    static const double origin = millisecondsSinceProcessStart() - juce::Time::getMillisecondCounterHiRes();
    Step s { step, origin + juce::Time::getMillisecondCounterHiRes(), residentMegabytes() };
    const juce::ScopedLock sl (record().lock);
    record().steps.push_back (std::move (s));
}

juce::StringArray reportLines()
{
    const juce::ScopedLock sl (record().lock);
    juce::StringArray lines;
    double previous = 0.0;
    for (auto& s : record().steps)
    {
        lines.add (juce::String (juce::roundToInt (s.sinceStart)).paddedLeft (' ', 6) + " ms "
                   + juce::String (juce::roundToInt (s.sinceStart - previous)).paddedLeft (' ', 6) + " ms "
                   + juce::String (s.rss, 1).paddedLeft (' ', 7) + " MB  " + s.name);
        previous = s.sinceStart;
    }
    return lines;
}

double millisecondsSinceProcessStart()
{
    const auto stat = juce::File ("/proc/self/stat").loadFileAsString();
    const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
    const auto uptime = juce::File ("/proc/uptime").loadFileAsString().getDoubleValue();
    const double ticks = (double) sysconf (_SC_CLK_TCK);
    if (fields.size() < 20 || ticks <= 0.0)
        return -1.0;
    // Field 22 of the whole line (the start time) is the 20th after the command's closing
    // parenthesis; the text after it starts with a blank, trimmed so it makes no empty field.
    return (uptime - fields[19].getDoubleValue() / ticks) * 1000.0;
}

double residentMegabytes()       { return statusMegabytes ("VmRSS:"); }
double peakResidentMegabytes()   { return statusMegabytes ("VmHWM:"); }
}
