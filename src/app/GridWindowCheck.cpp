#include "app/GridWindowCheck.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/CableComponent.h"
#include "document/GridFilterGraph.h"
#include "grid/GridComponent.h"
#include <iostream>

namespace GridWindowCheck
{
namespace
{
    struct MessagePrinter : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override
        {
            std::cout << "Orvo-Edit: grid message " << message << std::endl;
        }
    };

    GridComponent* findPanel (juce::Component& root)
    {
        if (auto* panel = dynamic_cast<GridComponent*> (&root))
            return panel;
        for (auto* child : root.getChildren())
            if (auto* panel = findPanel (*child))
                return panel;
        return nullptr;
    }

    // The cell to click: the first one holding an effect, else the first cell.
    BlockComponent* cellToClick (BlockComponentGrid& grid, int& blocks, int& cables)
    {
        BlockComponent* first = nullptr;
        BlockComponent* effect = nullptr;
        blocks = cables = 0;
        for (auto* child : grid.getChildren())
        {
            if (auto* block = dynamic_cast<BlockComponent*> (child))
            {
                ++blocks;
                if (first == nullptr)
                    first = block;
                if (effect == nullptr && block->getTypeId() == 0)
                    effect = block;
            }
            cables += dynamic_cast<CableComponent*> (child) != nullptr ? 1 : 0;
        }
        return effect != nullptr ? effect : first;
    }

    void click (juce::Component& target)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys pressed (juce::ModifierKeys::leftButtonModifier);
        juce::MouseEvent down (source, centre, pressed, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                               &target, &target, now, centre, now, 1, false);
        juce::MouseEvent up (source, centre, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, centre, now, 1, false);
        target.mouseDown (down);
        target.mouseUp (up);
    }
}

void schedule (juce::Component& editor, int quitDelayMs)
{
    if (juce::SystemStats::getEnvironmentVariable ("ORVO_GRID_CLICK", {}).isEmpty())
        return;

    juce::Component::SafePointer<juce::Component> safeEditor (&editor);
    auto printer = std::make_shared<MessagePrinter>();

    juce::Timer::callAfterDelay (quitDelayMs * 2 / 3, [safeEditor, printer]
    {
        auto* panel = safeEditor != nullptr ? findPanel (*safeEditor) : nullptr;
        if (panel == nullptr || panel->getBlockGrid() == nullptr)
        {
            std::cout << "Orvo-Edit: no grid panel" << std::endl;
            return;
        }

        int blocks = 0, cables = 0;
        auto* cell = cellToClick (*panel->getBlockGrid(), blocks, cables);
        std::cout << "Orvo-Edit: grid blocks " << blocks << ", cables " << cables << std::endl;
        if (cell == nullptr)
            return;

        panel->addActionListener (printer.get());
        std::cout << "Orvo-Edit: grid click on block " << cell->getBlockId() << " \"" << cell->getName() << "\"" << std::endl;
        click (*cell);

        // The listener goes before the window does.
        juce::Component::SafePointer<GridComponent> safePanel (panel);
        juce::Timer::callAfterDelay (200, [safePanel, printer]
        {
            if (safePanel != nullptr)
            {
                std::cout << "Orvo-Edit: grid selected block " << safePanel->getModel().getSelectedBlockId() << std::endl;
                safePanel->removeActionListener (printer.get());
            }
        });
    });
}
}
