#include "widgets/Wyn_LookAndFeel.h"

std::function<bool (const juce::Component&, juce::Colour&)> Wyn_LookAndFeel::assetManagerBaseColourOf;

juce::Colour Wyn_LookAndFeel::ownerBaseColour (const juce::Component& component, juce::Colour defaultColour)
{
    juce::Colour colour;
    if (assetManagerBaseColourOf && assetManagerBaseColourOf (component, colour))
        return colour;
    if (auto* window = component.findParentComponentOfClass<juce::DocumentWindow>())
        return window->getBackgroundColour();
    return defaultColour;
}

//==================================================================================================
Wyn_LookAndFeel::ButtonGlass Wyn_LookAndFeel::buttonGlassFor (const juce::Button& button, juce::Colour background,
                                                              bool isMouseOver, bool isButtonDown)
{
    ButtonGlass glass;
    glass.outline = ! button.isEnabled() ? 0.4f : (isMouseOver || isButtonDown) ? 1.2f : 0.7f;
    const float half = glass.outline * 0.5f;

    const float left = button.isConnectedOnLeft() ? 0.1f : half;
    const float right = button.isConnectedOnRight() ? 0.1f : half;
    const float top = button.isConnectedOnTop() ? 0.1f : half;
    const float bottom = button.isConnectedOnBottom() ? 0.1f : half;
    glass.area = { left, top, (float) button.getWidth() - left - right, (float) button.getHeight() - top - bottom };

    auto colour = background.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f);
    if (isButtonDown)
        colour = colour.contrasting (0.2f);
    else if (isMouseOver)
        colour = colour.contrasting (0.1f);
    // A disabled button keeps the same opacity: its thinner outline is what tells it apart.
    glass.colour = colour.withAlpha (0.9f);
    return glass;
}

void Wyn_LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                            bool isMouseOver, bool isButtonDown)
{
    ensureSkinRead();
    const auto glass = buttonGlassFor (button, background, isMouseOver, isButtonDown);
    drawGlassLozenge (g, glass.area.getX(), glass.area.getY(), glass.area.getWidth(), glass.area.getHeight(),
                      glass.colour, glass.outline, 4.0f, button.isConnectedOnLeft(), button.isConnectedOnRight(),
                      button.isConnectedOnTop(), button.isConnectedOnBottom());
    if (button.hasKeyboardFocus (true))
        drawFocusRing (g, button.getLocalBounds().toFloat(), focusRingColour);
}

void Wyn_LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver, bool isButtonDown)
{
    ensureSkinRead();
    juce::LookAndFeel_V2::drawToggleButton (g, button, isMouseOver, isButtonDown);
    if (button.hasKeyboardFocus (true))
        drawFocusRing (g, button.getLocalBounds().toFloat(), focusRingColour);
}

void Wyn_LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    ensureSkinRead();
    if (editor.isEnabled() && ! editor.isReadOnly() && editor.hasKeyboardFocus (true))
        drawFocusRing (g, { 0.0f, 0.0f, (float) width, (float) height }, focusRingColour);
    else
        juce::LookAndFeel_V2::drawTextEditorOutline (g, width, height, editor);
}

void Wyn_LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                                    int buttonW, int buttonH, juce::ComboBox& box)
{
    ensureSkinRead();
    juce::LookAndFeel_V2::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
    if (box.hasKeyboardFocus (true))
        drawFocusRing (g, { 0.0f, 0.0f, (float) width, (float) height }, focusRingColour);
}

void Wyn_LookAndFeel::drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent)
{
    const auto ring = area.reduced (focusRingWidth * 0.5f);
    g.setColour (accent);
    g.drawRoundedRectangle (ring, 3.0f, focusRingWidth);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (area.reduced (focusRingWidth + 0.5f), 2.0f, 1.0f);
}

//==================================================================================================
void Wyn_LookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                       double progress, const juce::String& text)
{
    ensureSkinRead();
    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);
    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);
    g.fillAll (background);

    if (progress >= 0.0 && progress <= 1.0)
    {
        const auto length = juce::jlimit (0.0f, (float) (width - 2), (float) progress * (float) (width - 2));
        drawGlassLozenge (g, 1.0f, 1.0f, length, (float) (height - 2), foreground, 0.5f, 0.0f, true, true, true, true);
    }
    else if (width > 2 && height > 2)
    {
        // Stripes that move with the clock while the length of the work is not known.
        const int stripeWidth = height * 2;
        const int position = (int) (juce::Time::getMillisecondCounter() / 15) % stripeWidth;

        juce::Path stripes;
        for (float x = (float) -position; x < (float) (width + stripeWidth); x += (float) stripeWidth)
            stripes.addQuadrilateral (x, 0.0f, x + (float) stripeWidth * 0.5f, 0.0f, x, (float) height,
                                      x - (float) stripeWidth * 0.5f, (float) height);

        juce::Image glass (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics ig (glass);
            drawGlassLozenge (ig, 1.0f, 1.0f, (float) (width - 2), (float) (height - 2), foreground, 0.5f, 0.0f, true,
                              true, true, true);
        }

        g.setTiledImageFill (glass, 0, 0, 0.85f);
        g.fillPath (stripes);
    }

    if (text.isNotEmpty())
    {
        g.setColour (juce::Colour::contrasting (background, foreground));
        g.setFont ((float) height * 0.6f);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
    }
}

//==================================================================================================
void Wyn_LookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& scrollbar, int width, int height,
                                           int direction, bool, bool, bool isButtonDown)
{
    ensureSkinRead();
    const auto w = (float) width, h = (float) height;
    juce::Path p;
    switch (direction)
    {
        case 0:  p.addTriangle (w * 0.5f, h * 0.2f, w * 0.1f, h * 0.7f, w * 0.9f, h * 0.7f); break;
        case 1:  p.addTriangle (w * 0.8f, h * 0.5f, w * 0.3f, h * 0.1f, w * 0.3f, h * 0.9f); break;
        case 2:  p.addTriangle (w * 0.5f, h * 0.8f, w * 0.1f, h * 0.3f, w * 0.9f, h * 0.3f); break;
        default: p.addTriangle (w * 0.2f, h * 0.5f, w * 0.7f, h * 0.1f, w * 0.7f, h * 0.9f); break;
    }

    auto colour = ownerBaseColour (scrollbar, juce::Colour (0xff808080)).brighter (0.6f);
    if (isButtonDown)
        colour = colour.contrasting (0.2f);
    g.setColour (colour);
    g.fillPath (p);

    g.setColour (juce::Colour (0x80000000));
    g.strokePath (p, juce::PathStrokeType (0.5f));
}

int Wyn_LookAndFeel::scrollbarSlotIndent (int width, int height) noexcept
{
    return juce::jmin (width, height) > 15 ? 1 : 0;
}

void Wyn_LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                     bool isVertical, int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    ensureSkinRead();
    const auto base = ownerBaseColour (scrollbar, juce::Colour (0xff808080));
    g.setColour (base.withAlpha (0.9f));
    g.fillRect (x, y, width, height);

    const int slotIndent = scrollbarSlotIndent (width, height);
    const int thumbIndent = slotIndent + 1;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    juce::Path slot;
    {
        const auto sw = fw - 2.0f * (float) slotIndent, sh = fh - 2.0f * (float) slotIndent;
        slot.addRoundedRectangle (fx + (float) slotIndent, fy + (float) slotIndent, sw, sh, (isVertical ? sw : sh) * 0.2f);
    }

    juce::Path thumb;
    if (thumbSize > 0)
    {
        const auto ti = (float) thumbIndent;
        if (isVertical)
        {
            const auto tw = fw - 2.0f * ti;
            thumb.addRoundedRectangle (fx + ti, (float) thumbStart + ti, tw, (float) thumbSize - 2.0f * ti, tw * 0.2f);
        }
        else
        {
            const auto th = fh - 2.0f * ti;
            thumb.addRoundedRectangle ((float) thumbStart + ti, fy + ti, (float) thumbSize - 2.0f * ti, th, th * 0.2f);
        }
    }

    const auto thumbColour = base.brighter (0.65f).withAlpha (isMouseDown ? 0.6f : isMouseOver ? 1.0f : 0.8f);

    auto track = isVertical ? juce::ColourGradient (thumbColour.overlaidWith (juce::Colour (0x44000000)), fx, 0.0f,
                                                    thumbColour.overlaidWith (juce::Colour (0x19000000)), fx + fw * 0.7f, 0.0f, false)
                            : juce::ColourGradient (thumbColour.overlaidWith (juce::Colour (0x44000000)), 0.0f, fy,
                                                    thumbColour.overlaidWith (juce::Colour (0x19000000)), 0.0f, fy + fh * 0.7f, false);
    g.setGradientFill (track);
    g.fillPath (slot);

    auto shade = [&] (juce::Colour from, juce::Colour to)
    {
        return isVertical ? juce::ColourGradient (from, fx + fw * 0.6f, 0.0f, to, fx + fw, 0.0f, false)
                          : juce::ColourGradient (from, 0.0f, fy + fh * 0.6f, to, 0.0f, fy + fh, false);
    };
    g.setGradientFill (shade (juce::Colours::transparentBlack, juce::Colour (0x19000000)));
    g.fillPath (slot);

    g.setColour (thumbColour);
    g.fillPath (thumb);

    {
        juce::Graphics::ScopedSaveState state (g);
        if (isVertical)
            g.reduceClipRegion (x + width / 2, y, width, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height);
        g.setGradientFill (shade (juce::Colour (0x10000000), juce::Colours::transparentBlack));
        g.fillPath (thumb);
    }

    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

//==================================================================================================
juce::Rectangle<int> Wyn_LookAndFeel::treeBoxIn (int x, int y, int w, int h) noexcept
{
    const int box = ((2 * juce::jmin (w, h)) / 3) | 1;
    return { x + ((w - box) >> 1), y + ((h - box) >> 1), box, box };
}

void Wyn_LookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                                juce::Colour background, bool isOpen, bool isMouseOver)
{
    ensureSkinRead();
    const auto& image = isOpen ? treeOpenedImage : treeClosedImage;
    if (! image.isValid())
    {
        juce::LookAndFeel_V2::drawTreeviewPlusMinusBox (g, area, background, isOpen, isMouseOver);
        return;
    }

    const auto r = area.toNearestInt();
    const auto box = treeBoxIn (r.getX(), r.getY(), r.getWidth(), r.getHeight());
    g.drawImageAt (image, box.getX(), box.getY());
}

//==================================================================================================
void Wyn_LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    ensureSkinRead();
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (menuBorderColor);
    g.drawRect (0, 0, width, height, 1);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height, 1);
}

void Wyn_LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    ensureSkinRead();
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (area.getPosition());
    const int width = area.getWidth(), height = area.getHeight();
    const float halfH = (float) height * 0.5f;

    if (isSeparator)
    {
        g.setColour (juce::Colour (0x33000000));
        g.drawLine (5.5f, halfH, (float) width - 5.5f, halfH);
        g.setColour (juce::Colour (0x66ffffff));
        g.drawLine (5.5f, halfH + 1.0f, (float) width - 5.5f, halfH + 1.0f);
        return;
    }

    // The framework's menu items carry a text colour but no background colour of their own.
    auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (1, 1, width - 2, height - 1);
        g.setColour (itemHighlightedBorderColor);
        g.drawRect (1, 1, width - 2, height - 1, 1);
        textColour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else
    {
        g.setColour (itemBorderColor);
        g.drawRect (1, 0, width - 2, height, 1);
    }

    const float opacity = isActive ? 1.0f : 0.3f;
    textColour = textColour.withMultipliedAlpha (opacity);

    auto font = getPopupMenuFont();
    if (font.getHeight() > (float) height / 1.3f)
        font.setHeight ((float) height / 1.3f);

    const int leftBorder = (height * 5) / 4;

    if (icon != nullptr)
    {
        icon->drawWithin (g, juce::Rectangle<float> (2.0f, 1.0f, (float) (leftBorder - 4), (float) (height - 2)),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, opacity);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        const auto ascent = font.getAscent();
        g.setColour (textColour);
        g.fillPath (tick, tick.getTransformToScaleToFit (2.0f, halfH - ascent * 0.5f, (float) (leftBorder - 4), ascent, true));
    }

    g.setColour (textColour);
    g.setFont (font);
    g.drawFittedText (text, leftBorder, 0, width - leftBorder - 4, height, juce::Justification::centredLeft, 1, 0.7f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font;
        small.setHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, leftBorder, 0, width - leftBorder - 8, height, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        const float arrowH = 0.6f * getPopupMenuFont().getAscent();
        const float x = (float) width - 0.6f * (float) height;
        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (arrow);
    }
}

juce::Font Wyn_LookAndFeel::getPopupMenuFont()
{
    ensureSkinRead();
    // Before a skin is read, or with a skin that has no menu section, the framework's font.
    if (menuFont == nullptr)
        return juce::LookAndFeel_V2::getPopupMenuFont();
    menuFont->setHeight (menuFontHeight);
    return *menuFont;
}

void Wyn_LookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    ensureSkinRead();
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    const auto w = (float) width, h = (float) height;

    g.setGradientFill (juce::ColourGradient (background, 0.0f, h * 0.5f, background.withAlpha (0.0f), 0.0f,
                                             isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    const float hw = w * 0.5f, aw = h * 0.3f;
    const float y1 = h * (isScrollUpArrow ? 0.6f : 0.3f);
    const float y2 = h * (isScrollUpArrow ? 0.3f : 0.6f);
    juce::Path arrow;
    arrow.addTriangle (hw - aw, y1, hw + aw, y1, hw, y2);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.5f));
    g.fillPath (arrow);
}

void Wyn_LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int itemHeight,
                                                 int& idealWidth, int& idealHeight)
{
    ensureSkinRead();
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = itemHeight > 0 ? itemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();
    if (itemHeight > 0 && font.getHeight() > (float) itemHeight / 1.3f)
        font.setHeight ((float) itemHeight / 1.3f);

    idealHeight = itemHeight > 0 ? itemHeight : juce::roundToInt (font.getHeight() * 1.3f);
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

//==================================================================================================
juce::Path Wyn_LookAndFeel::createRoundedPath (float x, float y, float w, float h, float cornerSize, bool curveTopLeft,
                                               bool curveTopRight, bool curveBottomLeft, bool curveBottomRight)
{
    juce::Path p;
    p.addRoundedRectangle (x, y, w, h, cornerSize, cornerSize, curveTopLeft, curveTopRight, curveBottomLeft,
                           curveBottomRight);
    return p;
}

void Wyn_LookAndFeel::drawShinyButtonShape (juce::Graphics& g, float x, float y, float w, float h, float maxCornerSize,
                                            const juce::Colour& base, float strokeWidth, bool flatOnLeft,
                                            bool flatOnRight, bool flatOnTop, bool flatOnBottom)
{
    ensureSkinRead();
    if (w <= strokeWidth * 1.1f || h <= strokeWidth * 1.1f)
        return;

    const float corner = juce::jmin (maxCornerSize, w * 0.5f, h * 0.5f);
    const auto outline = createRoundedPath (x, y, w, h, corner, ! (flatOnLeft || flatOnTop), ! (flatOnRight || flatOnTop),
                                            ! (flatOnLeft || flatOnBottom), ! (flatOnRight || flatOnBottom));

    juce::ColourGradient sheen (base, 0.0f, y, base.overlaidWith (juce::Colour (0x070000ff)), 0.0f, y + h, false);
    sheen.addColour (0.5, base.overlaidWith (juce::Colour (0x33ffffff)));
    sheen.addColour (0.51, base.overlaidWith (juce::Colour (0x110000ff)));
    g.setGradientFill (sheen);
    g.fillPath (outline);

    g.setColour (juce::Colour (0x80000000));
    g.strokePath (outline, juce::PathStrokeType (strokeWidth));
}

void Wyn_LookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool,
                                             juce::MenuBarComponent& menuBar)
{
    ensureSkinRead();
    const auto base = menuBar.findColour (juce::PopupMenu::backgroundColourId).withMultipliedSaturation (0.9f);
    if (menuBar.isEnabled())
        drawShinyButtonShape (g, -4.0f, 0.0f, (float) width + 8.0f, (float) height, 0.0f, base, 0.4f, true, true, true, true);
    else
        g.fillAll (base);
}

juce::Font Wyn_LookAndFeel::getMenuBarFont (juce::MenuBarComponent& menuBar, int, const juce::String&)
{
    ensureSkinRead();
    return juce::Font ((float) menuBar.getHeight() * 0.7f);
}

int Wyn_LookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent& menuBar, int index, const juce::String& text)
{
    ensureSkinRead();
    return getMenuBarFont (menuBar, index, text).getStringWidth (text) + menuBar.getHeight();
}

void Wyn_LookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int index, const juce::String& text,
                                       bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent& menuBar)
{
    ensureSkinRead();
    if (! menuBar.isEnabled())
    {
        g.setColour (menuBar.findColour (juce::PopupMenu::textColourId).withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll (menuBar.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.setColour (menuBar.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (menuBar.findColour (juce::PopupMenu::textColourId));
    }

    g.setFont (getMenuBarFont (menuBar, index, text));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

//==================================================================================================
void Wyn_LookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    ensureSkinRead();
    const auto base = ownerBaseColour (header, juce::Colour (0xffd3d3d3));
    const int width = header.getWidth(), height = header.getHeight();
    g.fillAll (base);

    g.setGradientFill (juce::ColourGradient (base.brighter (1.0f).withAlpha (1.0f), 0.0f, 0.0f, base.withAlpha (0.1f),
                                             0.0f, (float) height, false));
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colour (0x33000000));
    g.fillRect (0, height - 1, width, 1);
    for (int i = header.getNumColumns (true); --i >= 0;)
        g.fillRect (header.getColumnPosition (i).getRight() - 1, 0, 1, height - 1);
}

void Wyn_LookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& name,
                                             int, int width, int height, bool isMouseOver, bool isMouseDown, int flags)
{
    ensureSkinRead();
    if (isMouseDown)
        g.fillAll (juce::Colour (0x88999999));
    else if (isMouseOver)
        g.fillAll (juce::Colour (0x55999999));

    int rightOfText = width - 4;
    if ((flags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        const bool forwards = (flags & juce::TableHeaderComponent::sortedForwards) != 0;
        const float top = (float) height * (forwards ? 0.35f : 0.65f);
        const float bottom = (float) height - top;
        const float w = (float) height * 0.5f;
        const float x = (float) rightOfText - w * 1.25f;

        juce::Path arrow;
        arrow.addTriangle (x, bottom, x + w * 0.5f, top, x + w, bottom);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (arrow);
        rightOfText = (int) x;
    }

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ((float) height * 0.5f, juce::Font::bold));
    g.drawFittedText (name, 4, 0, rightOfText - 4, height, juce::Justification::centredLeft, 1, 0.7f);
}
