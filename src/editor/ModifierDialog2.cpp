#include "editor/ModifierDialog2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"
#include "widgets/GraphDescriptor.h"

namespace
{
    constexpr int bypassParameter = 255;

    std::vector<ModifierDialogBase::KnobSpec> secondGenerationKnobs (iKestrixWidget& w)
    {
        // name, label, minimum, maximum, interval, raw min, raw max, unit, scale, column, start, x, y
        std::vector<ModifierDialogBase::KnobSpec> knobs {
            { "MOD_STARTPT", "Start",   0, 100,  0.1, 0, 1, "%",  "LIN", 3,  0,     10,  80 },
            { "MOD_MIDPT",   "Mid",     0, 100,  0.1, 0, 1, "%",  "LIN", 4,  32767, 80,  80 },
            { "MOD_ENDPT",   "End",     0, 100,  0.1, 0, 1, "%",  "LIN", 5,  65535, 150, 80 },
            { "MOD_SLOPE",   "Slope",   0, 100,  0.1, 0, 1, "%",  "LIN", 6,  32767, 150, 196 },
            { "MOD_DAMPING", "Damping", 0, 1000, 1,   0, 1, "ms", "LIN", 7,  0,     220, 196 } };

        // Min and Max run over the edited parameter's range, in its unit and scale.
        const auto scale = w.getScaleType();
        ModifierDialogBase::KnobSpec minimum { "MOD_MIN", "Min", w.getMinimum(), w.getMaximum(), w.getInterval(),
                                               w.getMinimum(), w.getMaximum(), w.getUnitText(), scale, 1, 0, 10, 196 };
        auto maximum = minimum;
        maximum.name = "MOD_MAX";
        maximum.label = "Max";
        maximum.column = 2;
        maximum.x = 80;

        if (w.getModifierParameterId() == bypassParameter)
        {
            for (auto* k : { &minimum, &maximum })
            {
                k->minimum = 0;
                k->maximum = 1;
                k->interval = 1;
                k->rawMinimum = 0;
                k->rawMaximum = 65534;
                k->scale = "LIN";
            }
            minimum.start = 0;
            maximum.start = 65534;
        }
        else if (scale == "INT")
        {
            minimum.start = w.getMinimum();
            maximum.start = w.getMaximum();
        }
        else
        {
            minimum.start = 0;
            maximum.start = 65534;
        }

        knobs.push_back (minimum);
        knobs.push_back (maximum);
        knobs.push_back ({ "MOD_OFFVAL", "Off Val", 5, 95, 0.1, 0, 1, "%", "LIN", 12, 0, 220, 80 });
        return knobs;
    }
}

ModifierDialog2::ModifierDialog2 (iKestrixWidget& w, KestrixFilter& d)
    : ModifierDialogBase (w, d, true)
{
    targetParameterId = w.getModifierParameterId() == bypassParameter ? bypassParameter : w.getParameterId();
    build (secondGenerationKnobs (w), { "base_monitor_mod.png", { 12, 10, 159, 150 }, { -200, 18, 186, 183 } },
           &modifierGraphDescriptor2, dialogWidth, dialogHeight);
}

ModifierDialog2::~ModifierDialog2() = default;

void ModifierDialog2::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff555555));
}

bool ModifierDialog2::isAttached (int index) const
{
    return index >= MODIFIER2_FIRST_ID && index < MODIFIER2_FIRST_ID + MODIFIER2_COUNT;
}

int ModifierDialog2::attach()
{
    return modifier2_assign (widget.getEffectId(), targetParameterId);
}

void ModifierDialog2::reapply (int index)
{
    if (isAttached (index))
        modifier2_reset (index - MODIFIER2_FIRST_ID, 0);
}

int ModifierDialog2::currentSource (int index) const
{
    return isAttached (index) ? engine2_load (modifier2_table()[index - MODIFIER2_FIRST_ID].source) : -1;
}

void ModifierDialog2::write (int index, int column, int mode, float value)
{
    if (isAttached (index) && isValidColumn (column))
        modifier2_set_param (index, column, mode, value);
}

void ModifierDialog2::releaseSource (int index)
{
    modifier2_load_default_by_id (index);
}

bool ModifierDialog2::readLive (int index, float& input, float& output) const
{
    if (! isAttached (index))
        return false;
    const auto& record = modifier2_table()[index - MODIFIER2_FIRST_ID];
    input = engine2_loadf (record.smoothed);
    output = engine2_loadf (record.output);
    return true;
}

juce::String ModifierDialog2::noneFreeText() const
{
    return "All " + juce::String ((int) MODIFIER2_COUNT) + " modifiers are in use: none was attached.";
}
