#include "app/PanelWindowCheck.h"
#include "editor/EffectsComponent.h"
#include "editor/EffectsLayoutManager.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridComponent.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixKnobRotaryOverlay.h"
#include "widgets/KestrixReadout.h"
#include <iostream>

namespace PanelWindowCheck
{
namespace
{
    template <class Wanted>
    Wanted* findFirst (juce::Component& root)
    {
        if (auto* found = dynamic_cast<Wanted*> (&root))
            return found;
        for (auto* child : root.getChildren())
            if (auto* found = findFirst<Wanted> (*child))
                return found;
        return nullptr;
    }

    // The grid cell whose name or label names an amp.
    BlockComponent* ampCell (BlockComponentGrid& grid)
    {
        for (auto* child : grid.getChildren())
            if (auto* block = dynamic_cast<BlockComponent*> (child))
                if (block->getName().startsWithIgnoreCase ("AMP") || block->getLabel().startsWithIgnoreCase ("AMP"))
                    return block;
        return nullptr;
    }

    juce::MouseEvent mouseEventAt (juce::Component& target, juce::Point<float> position, juce::Point<float> downAt,
                                   juce::ModifierKeys keys)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, keys,
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                 &target, &target, now, downAt, now, 1, false };
    }

    void click (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        target.mouseDown (mouseEventAt (target, centre, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
        target.mouseUp (mouseEventAt (target, centre, centre, {}));
    }

    // An upward drag of `distance` pixels in a few steps, as a hand would make it.
    void dragUp (juce::Component& target, float distance)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier);
        target.mouseDown (mouseEventAt (target, centre, centre, held));
        for (int step = 1; step <= 4; ++step)
            target.mouseDrag (mouseEventAt (target, centre.translated (0.0f, -distance * (float) step / 4.0f), centre, held));
        target.mouseUp (mouseEventAt (target, centre.translated (0.0f, -distance), centre, {}));
    }

    juce::String readoutText (KestrixKnob& knob)
    {
        return knob.getReadout() != nullptr ? knob.getReadout()->getText() : juce::String ("(none)");
    }

    void turnAKnob (EffectsComponent& bar)
    {
        auto* panel = bar.getLayoutManager();
        std::cout << "Orvo-Edit: panel shows \"" << bar.getLayoutName() << "\" effect " << bar.getEffectId()
                  << ", page built " << (panel != nullptr && panel->isPageBuilt() ? 1 : 0)
                  << ", widgets " << (panel != nullptr ? (int) panel->getWidgets().size() : 0) << std::endl;
        if (panel == nullptr)
            return;

        KestrixKnob* knob = nullptr;
        for (auto* widget : panel->getWidgets())
            if ((knob = dynamic_cast<KestrixKnob*> (widget)) != nullptr && knob->isShowing())
                break;
        if (knob == nullptr)
        {
            std::cout << "Orvo-Edit: panel has no knob" << std::endl;
            return;
        }

        const auto valueBefore = knob->getValue();
        const auto textBefore = readoutText (*knob);
        dragUp (knob->getOverlay(), 60.0f);
        std::cout << "Orvo-Edit: panel knob " << knob->getParameterName() << " parameter " << knob->getParameterId()
                  << " value " << valueBefore << " -> " << knob->getValue()
                  << ", readout \"" << textBefore << "\" -> \"" << readoutText (*knob) << "\"" << std::endl;
    }
}

void schedule (juce::Component& editor, int quitDelayMs)
{
    if (juce::SystemStats::getEnvironmentVariable ("ORVO_PANEL_CHECK", {}).isEmpty())
        return;

    juce::Component::SafePointer<juce::Component> safeEditor (&editor);

    juce::Timer::callAfterDelay (quitDelayMs / 2, [safeEditor]
    {
        auto* grid = safeEditor != nullptr ? findFirst<GridComponent> (*safeEditor) : nullptr;
        auto* cell = grid != nullptr && grid->getBlockGrid() != nullptr ? ampCell (*grid->getBlockGrid()) : nullptr;
        if (cell == nullptr)
        {
            std::cout << "Orvo-Edit: panel check found no amp cell" << std::endl;
            return;
        }

        std::cout << "Orvo-Edit: panel click on block " << cell->getBlockId() << " \"" << cell->getName() << "\"" << std::endl;
        click (*cell);

        // The selection reaches the bar as an asynchronous action message.
        juce::Timer::callAfterDelay (300, [safeEditor]
        {
            auto* bar = safeEditor != nullptr ? findFirst<EffectsComponent> (*safeEditor) : nullptr;
            if (bar == nullptr)
            {
                std::cout << "Orvo-Edit: no effect selector bar" << std::endl;
                return;
            }
            turnAKnob (*bar);
        });
    });
}
}
