#include "editor/ModifierDialog.h"
#include "engine/core/modifier.h"
#include "engine/gen2/engine2_sync.h"
#include "widgets/GraphDescriptor.h"

namespace
{
    std::vector<ModifierDialogBase::KnobSpec> firstGenerationKnobs()
    {
        // name, label, minimum, maximum, interval, raw min, raw max, unit, scale, column, start, x, y
        return {
            { "MOD_STARTPT", "Start",   0, 100,  0.1, -0.5, 0.5, "%",  "LIN", 1,  0,   10,  80 },
            { "MOD_MIDPT",   "Mid",     0, 100,  0.1, -0.5, 0.5, "%",  "LIN", 2,  127, 80,  80 },
            { "MOD_ENDPT",   "End",     0, 100,  0.1, -0.5, 0.5, "%",  "LIN", 3,  254, 150, 80 },
            { "MOD_SLOPE",   "Slope",   0, 100,  0.1, 0,    1,   "%",  "LIN", 4,  127, 10,  160 },
            { "MOD_SCALE",   "Scale",   0, 100,  0.1, 0,    1,   "%",  "LIN", 8,  254, 80,  160 },
            { "MOD_OFFSET",  "Offset",  0, 100,  0.1, 0,    1,   "%",  "LIN", 9,  127, 150, 160 },
            { "MOD_DAMPING", "Damping", 0, 1000, 1,   0,    1,   "ms", "LIN", 5,  0,   220, 160 },
            { "MOD_OFFVAL",  "Off Val", 5, 95,   0.1, 0,    1,   "%",  "LIN", 12, 0,   220, 80 } };
    }
}

ModifierDialog::ModifierDialog (iKestrixWidget& w, KestrixFilter& d)
    : ModifierDialogBase (w, d, false)
{
    targetParameterId = w.getModifierParameterId();
    build (firstGenerationKnobs(), { "graph.png", { 0, 0, 150, 150 }, { -160, 10, 150, 150 } },
           &modifierGraphDescriptor1, dialogWidth, dialogHeight);
}

ModifierDialog::~ModifierDialog() = default;

bool ModifierDialog::isAttached (int index) const
{
    return index >= 0 && index < MODIFIER_ROWS;
}

int ModifierDialog::attach()
{
    return modifier_assign (widget.getEffectId(), widget.getModifierParameterId());
}

void ModifierDialog::reapply (int index)
{
    modifier_load_defaults (index, 0);
}

int ModifierDialog::currentSource (int index) const
{
    return isAttached (index) ? engine2_load (modifier_rows()[index].source) : -1;
}

void ModifierDialog::write (int index, int column, int mode, float value)
{
    if (isAttached (index) && isValidColumn (column))
        modifier_set_param (index, column, mode, value);
}

void ModifierDialog::releaseSource (int index)
{
    modifier_reset_source (index);
}

bool ModifierDialog::readLive (int index, float& input, float& output) const
{
    if (! isAttached (index))
        return false;
    const auto& row = modifier_rows()[index];
    input = engine2_loadf (row.smoothed);
    output = engine2_loadf (row.output);
    return true;
}

juce::String ModifierDialog::noneFreeText() const
{
    return "All " + juce::String ((int) MODIFIER_ROWS) + " modifiers are in use: none was attached.";
}
