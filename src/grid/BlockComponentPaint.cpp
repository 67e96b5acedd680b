#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "document/GridBlockRecord.h"

namespace
{
    // A drawable when the skin gave one, else a valid image, else nothing: stretched over the
    // area, or at its own size centred in it.
    void drawIcon (juce::Graphics& g, const GridSkinValues::Icon& icon, juce::Rectangle<float> area, bool stretch)
    {
        const auto placement = stretch ? juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                       : juce::RectanglePlacement (juce::RectanglePlacement::centred
                                                                   | juce::RectanglePlacement::doNotResize);
        if (icon.drawable != nullptr)
            icon.drawable->drawWithin (g, area, placement, 1.0f);
        else if (icon.image.isValid())
            g.drawImage (icon.image, area, placement);
    }
}

void BlockComponent::paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown)
{
    if (! skinLoaded)
        readBlockIcons();

    auto* grid = getGrid();
    const int W = grid != nullptr ? grid->getBlockWidth() : getWidth() - jackSize;
    const int H = grid != nullptr ? grid->getBlockHeight() : getHeight() - jackSize;
    const int m = jackSize / 2;
    const juce::Rectangle<float> iconArea ((float) m, (float) m, (float) W, (float) H);

    const bool down = buttonDown || getToggleState();
    const bool over = mouseOver;
    const bool hover = dragHover;
    const bool bypassed = bypassedLook;

    // The drag hover lights background, icon and border like the mouse, nothing else.
    const int state = down ? BlockIconLook::down
                    : (over || hover) ? BlockIconLook::over
                    : bypassed ? BlockIconLook::bypassed
                               : BlockIconLook::normal;

    g.setColour (look.bgFill[(size_t) state]);
    g.fillRect (iconArea);

    const int iconState = bypassed ? BlockIconLook::bypassed
                        : down ? BlockIconLook::down
                        : (over || hover) ? BlockIconLook::over
                                          : BlockIconLook::normal;
    drawIcon (g, look.icon[(size_t) iconState], iconArea, look.scaleIcon);

    const size_t overlayState = down ? 2 : over ? 1 : 0;
    if (bypassed)
        drawIcon (g, look.bypassIcon[overlayState], iconArea, look.scaleIcon);

    const int t = look.borderWidth[(size_t) state];
    g.setColour (look.borderColor[(size_t) state]);
    g.drawRect (m - t, m - t, W + 2 * t, H + 2 * t, t);

    if (bypassed || kind == GridBlockRecord::shuntKind)
    {
        const float thickness = (float) cableThickness;
        const float y = (float) H / 2.0f + (float) jackSize / 2.0f - thickness / 2.0f + 1.0f;
        g.setColour (look.bypassCableColor[overlayState]);
        g.fillRect (juce::Rectangle<float> ((float) jackSize / 2.0f, y, (float) W, thickness));
    }

    if (kind != GridBlockRecord::emptyKind && kind != GridBlockRecord::shuntKind && font != nullptr)
    {
        const int textState = down ? BlockIconLook::down
                            : over ? BlockIconLook::over
                            : bypassed ? BlockIconLook::bypassed
                                       : BlockIconLook::normal;
        // A long name ("COMPRESSOR 1") is drawn smaller and a little narrower so that it shows
        // whole; cut at the cell's edge it read "COMPRES".
        const auto text = labelForDrawing (label);
        auto f = font->withHeight (0.3f * (float) H);
        const float room = (float) W - 2.0f, squeeze = 0.8f;
        const float width = f.getStringWidthFloat (text);
        if (width * squeeze > room && width > 0.0f)
            f = f.withHeight (f.getHeight() * juce::jmax (0.6f, room / (width * squeeze)));
        g.setFont (f);
        g.setColour (look.fontColor[(size_t) textState]);
        g.drawFittedText (text, juce::Rectangle<int> (m + 1, m + 1, W, H), look.getTextJustification(), 1, squeeze);
    }
}
