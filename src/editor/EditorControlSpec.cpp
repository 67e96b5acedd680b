#include "editor/EditorControlSpec.h"
#include "config/LayoutXml.h"

namespace
{
    struct KindName { const char* type; EditorControlKind kind; };

    constexpr KindName kindNames[] = {
        { "knob",                   EditorControlKind::knob },
        { "slider",                 EditorControlKind::slider },
        { "toggle",                 EditorControlKind::toggle },
        { "dropdown",               EditorControlKind::dropdown },
        { "dropdownsmall",          EditorControlKind::dropdownSmall },
        { "dropdownlarge",          EditorControlKind::dropdownLarge },
        { "dropdownhuge",           EditorControlKind::dropdownHuge },
        { "waveform",               EditorControlKind::waveform },
        { "meter",                  EditorControlKind::meter },
        { "midiControllerListener", EditorControlKind::midiControllerListener },
    };
}

EditorControlKind getEditorControlKind (const juce::String& type) noexcept
{
    for (const auto& entry : kindNames)
        if (type == entry.type)
            return entry.kind;
    return EditorControlKind::none;
}

bool isMenuKind (EditorControlKind kind) noexcept
{
    switch (kind)
    {
        case EditorControlKind::dropdown:
        case EditorControlKind::dropdownSmall:
        case EditorControlKind::dropdownLarge:
        case EditorControlKind::dropdownHuge:
        case EditorControlKind::waveform:
            return true;
        default:
            return false;
    }
}

MenuSize getMenuSize (EditorControlKind kind) noexcept
{
    switch (kind)
    {
        case EditorControlKind::dropdownSmall:  return MenuSize::small;
        case EditorControlKind::dropdownLarge:  return MenuSize::large;
        case EditorControlKind::dropdownHuge:   return MenuSize::huge;
        default:                                return MenuSize::normal;
    }
}

const char* getWidgetStyleName (EditorControlKind kind) noexcept
{
    switch (kind)
    {
        case EditorControlKind::knob:                    return "knob";
        case EditorControlKind::slider:                  return "slider";
        case EditorControlKind::toggle:                  return "toggle";
        case EditorControlKind::meter:                   return "meter";
        case EditorControlKind::midiControllerListener:  return "midicc";
        case EditorControlKind::none:                    return "";
        default:                                         return "menu";
    }
}

double getExtraWidth (EditorControlKind kind) noexcept
{
    if (! isMenuKind (kind))
        return 0.0;

    switch (getMenuSize (kind))
    {
        case MenuSize::small:  return 0.0;
        case MenuSize::large:  return 1.0;
        default:               return 0.5;
    }
}

EditorControlSpec EditorControlSpec::read (const juce::XmlElement& control)
{
    using namespace LayoutXml;

    EditorControlSpec spec;
    spec.subType                = readText (control, "subType");
    spec.type                   = readText (control, "type");
    spec.name                   = readText (control, "name");
    spec.parameterName          = readText (control, "parameterName");
    spec.lock                   = readText (control, "lock");
    spec.controlType            = readText (control, "controlType");
    spec.secondaryParameterName = readText (control, "secondaryParameterName");
    spec.offsetX                = readInteger (control, "offsetX");
    spec.offsetY                = readInteger (control, "offsetY");
    spec.toggleGroup            = readText (control, "toggleGroup");
    spec.toggleParameterBit     = readInteger (control, "toggleParameterBit");
    return spec;
}

bool EditorControlSpec::existsOnSubtype (int subtypeValue) const
{
    return subType.isEmpty() || LayoutXml::listHoldsValue (subType, subtypeValue);
}
