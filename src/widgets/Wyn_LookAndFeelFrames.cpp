#include "widgets/Wyn_LookAndFeel.h"
#include "widgets/GlassWindowButton.h"
#include "device/link/MidiManager.h"

namespace
{
    double spinAngle = 0.0;
    juce::String lastTitleBarMessage;

    // The text colour of a title or a tab: contrasting with its base by the style's amount (half
    // of it when inactive), else the style's own colour.
    juce::Colour titleTextColour (double useContrast, juce::Colour base, bool isActive, juce::Colour active,
                                  juce::Colour inactive)
    {
        if (useContrast != 0.0)
            return base.contrasting ((float) (isActive ? useContrast : useContrast * 0.5));
        return isActive ? active : inactive;
    }
}

bool Wyn_LookAndFeel::isMainWindowName (const juce::String& windowName)
{
    return windowName == "Orvo-Edit" || windowName == "Orvo-Manage";
}

bool Wyn_LookAndFeel::isBusyStatus (const juce::String& status)
{
    return status.contains ("%") || status.containsIgnoreCase ("busy") || status.containsIgnoreCase ("get version");
}

double Wyn_LookAndFeel::getSpinAngle() noexcept
{
    return spinAngle;
}

void Wyn_LookAndFeel::advanceSpinAngle() noexcept
{
    // Kept within one turn: the same picture, and no precision lost however long the link is busy.
    spinAngle = std::fmod (spinAngle + 0.1, juce::MathConstants<double>::twoPi);
}

juce::String Wyn_LookAndFeel::getLastTitleBarMessage()
{
    return lastTitleBarMessage;
}

//==================================================================================================
void Wyn_LookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                                 juce::ResizableWindow& window)
{
    ensureSkinRead();
    g.setColour (juce::Colour (window.isActiveWindow() ? 0x88aaaaaa : 0x70707070));
    g.drawRect (0, 0, w, h, 2);

    g.setColour (juce::Colour (0x19000000));
    g.drawRect (border.getLeft() - 1, border.getTop() - 1, w - border.getLeftAndRight() + 2,
                h - border.getTopAndBottom() + 2, 1);
}

void Wyn_LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                  int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                  bool drawTitleTextOnLeft)
{
    ensureSkinRead();
    const bool isMain = isMainWindowName (window.getName());
    const auto& style = isMain ? mainTitleStyle : windowTitleStyle;

    // A skin without title styles leaves the title bars to the framework.
    if (! style.present || w <= 0 || h <= 0)
    {
        juce::LookAndFeel_V2::drawDocumentWindowTitleBar (window, g, w, h, titleSpaceX, titleSpaceW, icon,
                                                          drawTitleTextOnLeft);
        return;
    }

    drawTitleTextAndIcons (window, g, w, h, titleSpaceX, titleSpaceW, icon, drawTitleTextOnLeft);
}

void Wyn_LookAndFeel::drawTitleTextAndIcons (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                             int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                             bool drawTitleTextOnLeft)
{
    const bool isActive = window.isActiveWindow();
    const bool isMain = isMainWindowName (window.getName());
    const auto& style = isMain ? mainTitleStyle : windowTitleStyle;
    const auto base = isMain ? titleBaseColor : window.getBackgroundColour();

    g.fillAll (base);
    g.setFont (style.font);
    g.setGradientFill (isActive ? style.gradientActive : style.gradientInactive);
    g.fillAll();

    const bool hasIcon = icon != nullptr && icon->isValid();
    int textW = style.font.getStringWidth (window.getName());
    int iconW = 0, iconH = 0;
    if (hasIcon)
    {
        iconH = (int) style.font.getHeight();
        iconW = iconH * icon->getWidth() / icon->getHeight() + 4;
    }

    textW = juce::jmin (titleSpaceW, iconW + textW);
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (hasIcon)
    {
        g.setOpacity (isActive ? 1.0f : 0.55f);
        if (isMain)
        {
            g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
            textX += iconW;
        }
        else
        {
            // Other windows centre their icon by its width, as the skins are drawn for.
            g.drawImageAt (*icon, textX + iconOffsetX, (h - icon->getWidth()) / 2 + iconOffsetY);
            textX += icon->getWidth();
        }
        g.setOpacity (1.0f);
    }
    else if (isMain && titleIcon.isValid())
    {
        textX += titleIcon.getWidth();
    }

    g.setColour (titleTextColour (style.fontUseContrast, base, isActive, style.fontColorActive, style.fontColorInactive));
    g.drawText (window.getName(), style.textOffsetX + textX, style.textOffsetY, textW, h,
                juce::Justification (style.textAlign), true);

    if (! isMain)
        return;

    // The processor link's status, sampled at every paint; the window's status timer repaints it.
    const auto status = juce::String::fromUTF8 (statusLineText);
    if (titleIcon.isValid())
    {
        if (isBusyStatus (status))
        {
            const auto centre = titleIcon.getBounds().toFloat().getCentre();
            g.drawImageTransformed (titleIcon, juce::AffineTransform::rotation ((float) -spinAngle, centre.x, centre.y)
                                                   .translated (2.0f, -2.0f));
            advanceSpinAngle();
        }
        else
        {
            g.drawImageAt (titleIcon, 2, -2);
        }
    }

    g.setFont (messageFont);
    g.setColour (titleTextColour (messageFontUseContrast, titleBaseColor, isActive, messageFontColorActive,
                                  messageFontColorInactive));

    const auto message = drawTitleTextOnLeft ? " - " + status : status;
    const int messageX = drawTitleTextOnLeft
                             ? iconW + messageTextOffsetX + mainTitleStyle.textOffsetX + textW + textX
                             : mainTitleStyle.textOffsetX + iconW;
    g.drawFittedText (message, messageX, messageTextOffsetY, iconW + 400, h, juce::Justification (mainTitleStyle.textAlign),
                      1, 0.7f);
    lastTitleBarMessage = message;
}

juce::Button* Wyn_LookAndFeel::createDocumentWindowButton (int buttonType)
{
    ensureSkinRead();
    const juce::Colour grey (0xff5b5b5b);
    constexpr float crossThickness = 0.25f;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        juce::Path shape;
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, crossThickness * 1.4f);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, crossThickness * 1.4f);
        return new ::GlassWindowButton ("close", grey, shape, shape);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        juce::Path shape;
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);
        return new ::GlassWindowButton ("minimise", grey, shape, shape);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        juce::Path shape;
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, crossThickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);

        juce::Path fullScreen;
        fullScreen.startNewSubPath (45.0f, 100.0f);
        fullScreen.lineTo (0.0f, 100.0f);
        fullScreen.lineTo (0.0f, 0.0f);
        fullScreen.lineTo (100.0f, 0.0f);
        fullScreen.lineTo (100.0f, 45.0f);
        fullScreen.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        juce::PathStrokeType (30.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (fullScreen, fullScreen);
        return new ::GlassWindowButton ("maximise", grey, shape, fullScreen);
    }

    return nullptr;
}

//==================================================================================================
Wyn_LookAndFeel::TextSpan Wyn_LookAndFeel::placeTabText (int tabWidth, int textWidth, int iconWidth) noexcept
{
    // The text space starts 4 pixels in and leaves room at the right for the close button.
    const int spaceX = 4, spaceW = tabWidth - 32;
    TextSpan span;
    span.width = juce::jmin (spaceW, iconWidth + textWidth);
    span.x = juce::jmax (spaceX, (tabWidth - span.width) / 2);
    if (spaceW + spaceX < span.width + span.x)
        span.x = spaceW + spaceX - span.width;
    return span;
}

void Wyn_LookAndFeel::drawMDITabButton (juce::Graphics& g, int w, int h, juce::Colour background, int,
                                        const juce::String& text, juce::Button&, juce::TabbedButtonBar::Orientation,
                                        bool, bool, bool isFrontTab, const juce::Image& icon)
{
    ensureSkinRead();
    g.fillAll (background);

    if (! tabStyle.present)
    {
        // Without a tab style in the skin: the tab's own colour, the front tab lighter.
        if (isFrontTab)
            g.fillAll (background.brighter (0.25f));
        g.setColour (background.contrasting (isFrontTab ? 0.8f : 0.5f));
        g.setFont (juce::Font ((float) h * 0.5f));
        g.drawText (text, 4, 0, juce::jmax (0, w - 32), h, juce::Justification::centredLeft, true);
        return;
    }

    g.setFont (tabStyle.font);
    g.setGradientFill (isFrontTab ? tabStyle.gradientActive : tabStyle.gradientInactive);
    g.fillAll();

    const bool hasIcon = icon.isValid();
    int iconW = 0;
    if (hasIcon)
        iconW = (int) tabStyle.font.getHeight() * icon.getWidth() / icon.getHeight() + 4;

    auto span = placeTabText (w, tabStyle.font.getStringWidth (text), iconW);
    if (hasIcon)
    {
        g.setOpacity (isFrontTab ? 1.0f : 0.6f);
        g.drawImageAt (icon, span.x, (h - icon.getWidth()) / 2);
        g.setOpacity (1.0f);
        span.x += icon.getWidth();
        span.width -= icon.getWidth();
    }

    g.setColour (titleTextColour (tabStyle.fontUseContrast, background, isFrontTab, tabStyle.fontColorActive,
                                  tabStyle.fontColorInactive));
    g.drawText (text, span.x, 0, span.width, h, juce::Justification::centredLeft, true);
}
