#include "EditorPages.h"
#include <algorithm>

namespace editorpages
{
namespace
{
    constexpr double slack = 1.0e-9;

    // Rows of one section: controls are placed left to right while they fit the columns.
    struct SectionFill
    {
        double columns = 0;
        int rows = 0;
        std::vector<std::vector<const Control*>> placed;
        double x = 0;

        bool fits (const Control& c) const
        {
            if (! placed.empty() && x + c.width <= columns + slack)
                return true;
            return (int) placed.size() < rows && c.width <= columns + slack;
        }

        void add (const Control& c)
        {
            if (placed.empty() || x + c.width > columns + slack)
            {
                placed.emplace_back();
                x = 0;
            }
            placed.back().push_back (&c);
            x += c.advance;
            if (c.width > c.advance + slack)
                x = columns;    // nothing may start under a wide widget
        }
    };

    void writeControl (juce::XmlElement& row, const Control& c)
    {
        auto* e = row.createNewChildElement ("EditorControl");
        e->setAttribute ("type", c.type);
        e->setAttribute ("name", c.label);
        e->setAttribute ("parameterName", c.parameterName);
        if (c.secondary.isNotEmpty())
        {
            e->setAttribute ("controlType", "KNOB16BIT");
            e->setAttribute ("secondaryParameterName", c.secondary);
        }
    }

    /*  A page without a tab of its own is named by what it holds: the word most of its controls'
        labels begin with, without a trailing number (LFO1 RATE, LFO2 TYPE: "LFO"); on a tie the
        first control's. A page with the mixer only is the mix page.                          */
    juce::String contentName (const SectionFill& fill)
    {
        std::vector<juce::String> words;
        for (auto& row : fill.placed)
            for (auto* c : row)
            {
                auto word = c->label.upToFirstOccurrenceOf (" ", false, false).trim();
                while (word.length() > 1 && juce::CharacterFunctions::isDigit (word.getLastCharacter()))
                    word = word.dropLastCharacters (1);
                words.push_back (word.toUpperCase());
            }
        if (words.empty())
            return "MIX";
        juce::String best = words.front();
        int bestCount = 0;
        for (auto& w : words)
        {
            const int n = (int) std::count (words.begin(), words.end(), w);
            if (n > bestCount)
                best = w, bestCount = n;
        }
        return best;
    }

    void writeSection (juce::XmlElement& page, const char* tag, const SectionFill& fill)
    {
        if (fill.placed.empty())
            return;
        auto* section = page.createNewChildElement (tag);
        for (auto& r : fill.placed)
        {
            auto* row = section->createNewChildElement ("Row");
            for (auto* c : r)
                writeControl (*row, *c);
        }
    }
}

Control makeControl (const juce::String& type, const juce::String& label, const juce::String& parameterName)
{
    Control c;
    c.type = type;
    c.label = label;
    c.parameterName = parameterName;
    if (type == "dropdown" || type == "waveform" || type == "dropdownhuge")
        c.advance = c.width = 1.5;
    else if (type == "dropdownlarge")
        c.advance = c.width = 2;
    else if (type == "midiControllerListener")
        c.width = 2.5;
    return c;
}

void writePages (juce::XmlElement& variant, const Variant& plan, const Grid& grid, const juce::String& monitor)
{
    // The mixer holds its section's grid; what it cannot hold opens the parameters.
    SectionFill mixer { grid.mixerColumns, grid.mixerRows, {}, 0 };
    std::vector<Control> overflow;
    for (auto& c : plan.mixer)
        if (mixer.fits (c))
            mixer.add (c);
        else
            overflow.push_back (c);

    std::vector<Group> groups = plan.groups;
    if (! overflow.empty())
    {
        if (groups.empty())
            groups.push_back ({});
        groups.front().controls.insert (groups.front().controls.begin(), overflow.begin(), overflow.end());
    }

    int pageNumber = 0;
    juce::XmlElement* page = nullptr;
    SectionFill parameters;
    juce::StringArray used;     // page names of the variant: each names one page
    auto uniqueName = [&used] (const juce::String& wanted)
    {
        auto name = wanted;
        for (int n = 2; used.contains (name); ++n)
            name = wanted + " " + juce::String (n);
        used.add (name);
        return name;
    };
    auto finishPage = [&]
    {
        if (page != nullptr)
        {
            if (page->getStringAttribute ("name").isEmpty())
                page->setAttribute ("name", uniqueName (contentName (parameters)));
            writeSection (*page, "Parameters", parameters);
        }
        page = nullptr;
    };
    auto openPage = [&] (const juce::String& groupName, int pageOfGroup)
    {
        finishPage();
        ++pageNumber;
        page = variant.createNewChildElement ("Page");
        // Named now where a tab names it, else when its content is known.
        page->setAttribute ("name", groupName.isNotEmpty() ? uniqueName (pageOfGroup == 1 ? groupName : groupName + " " + juce::String (pageOfGroup))
                                                           : juce::String());
        page->setAttribute ("layout", grid.key);
        if (monitor.isNotEmpty())
            page->setAttribute ("monitor", monitor);
        const bool withMixer = pageNumber == 1 && ! mixer.placed.empty();
        parameters = { withMixer ? grid.columns - grid.mixerColumns : grid.columns, grid.rows, {}, 0 };
        if (withMixer)
            writeSection (*page, "Mixer", mixer);
    };

    for (auto& group : groups)
    {
        int pageOfGroup = 0;
        for (auto& c : group.controls)
        {
            if (page == nullptr || pageOfGroup == 0 || ! parameters.fits (c))
                openPage (group.name, ++pageOfGroup);
            parameters.add (c);
        }
    }
    if (pageNumber == 0 && ! mixer.placed.empty())
        openPage ({}, 1);
    finishPage();
}
}
