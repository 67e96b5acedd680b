#include "EditorPages.h"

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
    auto finishPage = [&]
    {
        if (page != nullptr)
            writeSection (*page, "Parameters", parameters);
        page = nullptr;
    };
    auto openPage = [&] (const juce::String& groupName, int pageOfGroup)
    {
        finishPage();
        ++pageNumber;
        page = variant.createNewChildElement ("Page");
        juce::String name;
        if (groupName.isNotEmpty())
            name = pageOfGroup == 1 ? groupName : groupName + " " + juce::String (pageOfGroup);
        else
            name = pageNumber == 1 ? juce::String ("MAIN") : "PAGE " + juce::String (pageNumber);
        page->setAttribute ("name", name);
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
