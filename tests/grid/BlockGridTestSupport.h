#pragma once

#include "document/KestrixFilterTestSupport.h"
#include "support/QueuedMessages.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/CableComponent.h"
#include "grid/JackComponent.h"
#include "grid/IOComponent.h"
#include <gtest/gtest.h>

/*  A block grid on a model of its own, inside a stand-in panel ("GridEditor") inside a stand-in
    window, laid out at once with a fixed cell geometry (no skin).                              */
namespace grid_test
{
    constexpr int blockW = 64, blockH = 40, spacingX = 30, spacingY = 12, offsetX = 30, offsetY = 6;
    constexpr int gridW = 2 * offsetX + 12 * blockW + 11 * spacingX, gridH = 230;

    // Where a list index's cell must stand: its skin rectangle grown by one jack.
    inline juce::Rectangle<int> cellBounds (int listIndex)
    {
        const int row = listIndex / 12, column = listIndex % 12;
        return { offsetX + column * (blockW + spacingX) - 8, offsetY + row * (blockH + spacingY),
                 blockW + 16, blockH + 16 };
    }

    // The centre of a cell's jack in grid coordinates.
    inline juce::Point<float> jackCentre (int row, int column, bool input)
    {
        const auto cell = cellBounds (row * 12 + column);
        const float x = (float) cell.getX() + (input ? 8.0f : (float) cell.getWidth() - 8.0f);
        const float y = (float) cell.getY() + (float) (cell.getHeight() / 2 - 8) + 8.0f;
        return { x, y };
    }

    inline juce::MouseEvent mouseAt (juce::Component& eventComponent, juce::Point<float> position,
                                     juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                     bool dragged = false, juce::Component* origin = nullptr, int pressMs = 100)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &eventComponent, origin != nullptr ? origin : &eventComponent, now,
                                 position, now - juce::RelativeTime::milliseconds (pressMs), 1, dragged);
    }

    // The same mouse event, at a point given in grid coordinates, as seen by a component.
    inline juce::MouseEvent mouseAtGridPoint (juce::Component& eventComponent, juce::Component& grid,
                                              juce::Point<float> gridPoint, bool dragged = false)
    {
        return mouseAt (eventComponent, eventComponent.getLocalPoint (&grid, gridPoint),
                        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), dragged);
    }

    inline void runMessageLoop (int milliseconds = 20)
    {
        deliverQueuedMessages();   // what is queued arrives however long each delivery takes
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    struct GridFixture : ::testing::Test
    {
        GridFixture()
        {
            window.setName ("window");
            panel.setName ("GridEditor");
            window.setSize (gridW + 100, gridH + 100);
            panel.setBounds (10, 10, gridW + 40, gridH + 40);
            window.addAndMakeVisible (panel);
            buildGrid (model, { { 1, 2, 116 }, { 1, 3, 106 }, { 2, 0, 120 }, { 2, 11, 110 } });
            makeGrid();
        }

        ~GridFixture() override
        {
            grid.reset();
            model.setHost (nullptr);
        }

        void makeGrid()
        {
            grid = std::make_unique<BlockComponentGrid> (4, 12, &model, nullptr, nullptr);
            grid->setBlockGeometry (blockW, blockH, spacingX, spacingY, offsetX, offsetY);
            grid->setBounds (20, 20, gridW, gridH);
            panel.addAndMakeVisible (*grid);
            grid->rebuildBlocks();
            grid->refreshBlocks (false);
        }

        BlockComponent& cellAt (int row, int column)   { return *grid->getBlockComponentAt (row * 12 + column); }

        // Selects a block as a click would, and lets the model's message reach the grid.
        void select (int row, int column)
        {
            model.selectBlock (blockIdAt (row, column), true);
            runMessageLoop();
        }

        DocumentGlobalsScope globals;
        juce::Component window, panel;
        GridFilterGraph model;
        std::unique_ptr<BlockComponentGrid> grid;
    };
}
