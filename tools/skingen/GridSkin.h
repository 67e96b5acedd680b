#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

struct ModelTables;

/*  The grid editor's skin: the "GridUnitSkin" and "GridUnitSkinCollapsed" sections and every
    picture they name, including one "BlockIcon" per effect-pool instance name of every model
    (the pool taken from the firmware model's instance tables, as the configuration generator
    takes it), so a new pool entry gets its icon without hand work.

    One set of layout constants places the 12 x 4 cells, both selector bars and the tool bar
    inside the 1024 x 256 panel.                                                                 */
namespace gridskin
{
    struct Layout
    {
        static constexpr int panelWidth = 1024, panelHeight = 256, collapsedHeight = 64;
        static constexpr int rows = 4, columns = 12;

        // The tool bar: eight tools stacked down the left edge.
        static constexpr int toolWidth = 30, toolHeight = 25, toolSpacing = 4;
        static constexpr int toolsX = 6, toolsY = 6;
        static constexpr int toolsHeight = 8 * toolHeight + 7 * toolSpacing;

        // One cell and its neighbours; a block's component reaches 8 pixels either side of its
        // cell and 16 below it for its jacks.
        static constexpr int blockWidth = 52, blockHeight = 36, blockSpacingX = 16, blockSpacingY = 14;
        static constexpr int blockOffsetX = 10, blockOffsetY = 4;

        static constexpr int gridX = 126, gridY = 30;
        static constexpr int gridWidth = blockOffsetX + columns * blockWidth + (columns - 1) * blockSpacingX + 10;
        static constexpr int gridHeight = blockOffsetY + rows * blockHeight + (rows - 1) * blockSpacingY + 16 + 4;

        // The selector bars relative to the grid: the column bar just above it, the row bar just
        // left of it (their sizes are fixed by the panel: 22 thick, 10 or 14 longer than the grid).
        static constexpr int columnSelectorsX = 0, columnSelectorsY = -24;
        static constexpr int rowSelectorsX = -24, rowSelectorsY = 0;
        static constexpr int selectorThickness = 22;

        // The input and output buttons, standing for the chain's two ends.
        static constexpr int endButtonWidth = 36, endButtonHeight = 72;
        static constexpr int gateOffsetX = -(24 + 8 + endButtonWidth), gateOffsetY = (gridHeight - endButtonHeight) / 2;
        static constexpr int outputOffsetX = 12, outputOffsetY = gateOffsetY;

        // The collapsed strip: its effects display, the two end buttons inside it, the step
        // buttons and the controllers button right of it.
        static constexpr int displayX = 160, displayY = 4, displayWidth = 640, displayHeight = 56;
        static constexpr int collapsedEndWidth = 40, collapsedEndHeight = 48;
        static constexpr int collapsedEndOffsetX = 4, collapsedEndOffsetY = 4;
        static constexpr int effectButtonWidth = 28, effectButtonHeight = 30;
        static constexpr int effectButtonsX = displayX + displayWidth + 10, effectButtonsY = 4;
        static constexpr int controllersCollapsedX = effectButtonsX + effectButtonWidth + 16, controllersCollapsedY = 14;
    };

    static_assert (Layout::gridX + Layout::gridWidth + Layout::outputOffsetX + Layout::endButtonWidth <= Layout::panelWidth,
                   "the output button must fit in the panel");
    static_assert (Layout::gridX + Layout::gridWidth + 10 <= Layout::panelWidth, "the column bar must fit in the panel");
    static_assert (Layout::gridY + Layout::columnSelectorsY >= 0, "the column bar must fit in the panel");
    static_assert (Layout::gridY + Layout::rowSelectorsY + Layout::gridHeight + 14 <= Layout::panelHeight,
                   "the row bar must fit in the panel");
    static_assert (Layout::toolsX + Layout::toolWidth <= Layout::gridX + Layout::gateOffsetX,
                   "the tool bar must stay left of the input button");
    static_assert (Layout::toolsY + Layout::toolsHeight <= Layout::panelHeight, "the tool bar must fit in the panel");

    // Adds both sections to the skin root (SKIN).
    void addSections (juce::XmlElement& skin);

    // Every picture the two sections name, under those names.
    std::vector<widgetart::NamedImage> drawPictures();

    // The "BlockIcon" names: "block", "shunt" and every pool instance name of both generations.
    juce::StringArray blockIconNames();

    // The short type name of an effect id (the second generation's where both have the id, as
    // the grid shows it) and the colour of its family, as the grid's block faces wear it; an
    // id of no effect gives no name and the routing blocks' grey.
    juce::String effectTagOf (int effectId);
    juce::Colour familyColourOf (const juce::String& tag);

    // The firmware model's tables of each generation, read once: reading them runs the model's
    // pages, a second or more each, and the icons ask for an effect's type once per effect.
    const ModelTables& firstTables();
    const ModelTables& secondTables();
}
