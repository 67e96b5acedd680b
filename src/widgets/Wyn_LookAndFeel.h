#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

class SkinManager;

/*  The program's one look-and-feel: every control, menu, table header, window border, title
    bar, title-bar button and docking tab that the framework draws is drawn here in the colours,
    gradients, fonts and images of the current skin.

    Its state is read from the skin on first use (or at once when a skin is applied): the
    editor skin's MenuSkin and TitlebarSkin sections, and the view settings' TITLEBARS styles,
    the DEFAULT view's title-bar links and the TREEVIEWS images. A section the skin lacks leaves
    the framework's own drawing in place for what it would have styled; nothing is reported to
    the user. Message thread only.

    The drawing itself is in three files: this class's state and reading (Wyn_LookAndFeel.cpp),
    controls, menus and tables (Wyn_LookAndFeelControls.cpp), and window frames, title bars and
    tabs (Wyn_LookAndFeelFrames.cpp).                                                           */
class Wyn_LookAndFeel : public juce::LookAndFeel_V2,
                        public iSkinableComponent
{
public:
    // One title-bar look: the main windows', every other window's, or the docking tabs'.
    struct TitleStyle
    {
        bool present = false;   // read from a TITLEBAR element of the view settings
        juce::Font font;
        double fontUseContrast = 0.0;
        juce::Colour fontColorActive, fontColorInactive;
        juce::ColourGradient gradientActive, gradientInactive;
        int textAlign = 0, textOffsetX = 0, textOffsetY = 0;
    };

    // Reads the program's skin; a test gives the skin manager to read instead.
    explicit Wyn_LookAndFeel (const SkinManager* skinsToRead = nullptr);
    ~Wyn_LookAndFeel() override;

    // Reads the skin state; does nothing (and stays unread) while no skin has been loaded.
    void readSkin();
    // A new skin: read it at once and install this object again so every window repaints.
    void applySkin() override;
    bool isSkinRead() const noexcept   { return skinRead; }

    //==============================================================================================
    // The program's instance: made by the editor build and installed as the framework's default,
    // deleted at shut-down once the last window is gone.
    static Wyn_LookAndFeel& installGlobal();
    static Wyn_LookAndFeel* getGlobal() noexcept;
    static void deleteGlobal();

    //==============================================================================================
    // What the skin gave (for the title bars, tabs and the tests).
    const TitleStyle& getMainTitleStyle() const noexcept     { return mainTitleStyle; }
    const TitleStyle& getWindowTitleStyle() const noexcept   { return windowTitleStyle; }
    const TitleStyle& getTabStyle() const noexcept           { return tabStyle; }
    juce::Colour getTitleBaseColour() const noexcept         { return titleBaseColor; }
    const juce::Image& getTitleIcon() const noexcept         { return titleIcon; }
    const juce::Image& getTreeOpenedImage() const noexcept   { return treeOpenedImage; }
    const juce::Image& getTreeClosedImage() const noexcept   { return treeClosedImage; }
    bool hasMenuFont() const noexcept                        { return menuFont != nullptr; }
    juce::Colour getMenuBorderColour() const noexcept        { return menuBorderColor; }

    // The sections, attributes, typefaces and pictures the latest read looked for and the skin
    // does not hold ("TITLEBARS/MAIN/messageFont", "TitlebarSkin/iconImage=icon.png", ...).
    const juce::StringArray& getMissingSkinNames() const noexcept   { return missingSkinNames; }

    //==============================================================================================
    // Controls, menus and tables.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isButtonDown) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& text) override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOver, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    int getMenuBarItemWidth (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    // A glossy bar with a vertical sheen; an edge marked flat keeps square corners.
    void drawShinyButtonShape (juce::Graphics&, float x, float y, float w, float h, float maxCornerSize,
                               const juce::Colour& baseColour, float strokeWidth, bool flatOnLeft, bool flatOnRight,
                               bool flatOnTop, bool flatOnBottom);
    // A rectangle outline whose corners are rounded only where asked, clockwise from the top left.
    static juce::Path createRoundedPath (float x, float y, float w, float h, float cornerSize, bool curveTopLeft,
                                         bool curveTopRight, bool curveBottomLeft, bool curveBottomRight);

    //==============================================================================================
    // Window frames, title bars and tabs.
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    // One tab of the docking framework, drawn with the graphics' origin at the tab's active area.
    void drawMDITabButton (juce::Graphics&, int w, int h, juce::Colour backgroundColour, int tabIndex,
                           const juce::String& text, juce::Button& button, juce::TabbedButtonBar::Orientation,
                           bool isMouseOver, bool isButtonDown, bool isFrontTab, const juce::Image& icon);

    //==============================================================================================
    // The rules the drawing places things by.

    // The windows that get the main title style, the skin icon and the status line.
    static bool isMainWindowName (const juce::String& windowName);
    // The processor link is busy: a transfer's percentage, "busy" or "get version" (any case).
    static bool isBusyStatus (const juce::String& status);

    // The busy icon's rotation in radians, shared by both main windows; every busy paint turns it
    // by 0.1, kept within one turn.
    static double getSpinAngle() noexcept;
    static void advanceSpinAngle() noexcept;

    // The message the latest main-window title bar drew beside its title.
    static juce::String getLastTitleBarMessage();

    // A text button's glass: its outline thickness, the indents from its edges and its colour.
    struct ButtonGlass
    {
        float outline = 0.0f;
        juce::Rectangle<float> area;
        juce::Colour colour;
    };
    static ButtonGlass buttonGlassFor (const juce::Button&, juce::Colour backgroundColour, bool isMouseOver,
                                       bool isButtonDown);

    // The keyboard focus, drawn on every button, toggle and text field that holds it, so that
    // where Return acts is always on the screen: a ring of the skin's accent (its menus'
    // highlight) with a dark edge inside it, which shows on any button or window colour.
    juce::Colour getFocusRingColour() const noexcept   { return focusRingColour; }
    static constexpr float focusRingWidth = 3.0f;
    static void drawFocusRing (juce::Graphics&, juce::Rectangle<float> area, juce::Colour accent);

    // A scroll bar's slot indent: 1 once both sides are wider than 15 pixels, else 0.
    static int scrollbarSlotIndent (int width, int height) noexcept;
    // Where a tree node's open/closed picture goes in a row area: the box's top left and side.
    static juce::Rectangle<int> treeBoxIn (int x, int y, int w, int h) noexcept;
    // A tab's text span for its width, the text's width and the icon's room.
    struct TextSpan { int x = 0, width = 0; };
    static TextSpan placeTabText (int tabWidth, int textWidth, int iconWidth) noexcept;

    // Finds the asset manager's base colour for a component inside the manager's window; the
    // manager sets it when its window exists. Scroll bars and table headers there take it.
    static std::function<bool (const juce::Component&, juce::Colour&)> assetManagerBaseColourOf;
    // The base colour of the window a control lies in: the asset manager's, else the enclosing
    // document window's background, else the default given.
    static juce::Colour ownerBaseColour (const juce::Component&, juce::Colour defaultColour);

private:
    void ensureSkinRead();
    void drawTitleTextAndIcons (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                const juce::Image* icon, bool drawTitleTextOnLeft);

    const SkinManager* skinSource = nullptr;
    std::unique_ptr<juce::Font> menuFont;
    float menuFontHeight = 0.0f;
    juce::Colour menuBorderColor, itemBorderColor, itemHighlightedBorderColor;
    juce::Colour focusRingColour { 0xffe8a33d };
    bool skinRead = false;
    juce::Image titleIcon, treeOpenedImage, treeClosedImage;
    juce::Colour titleBaseColor;
    TitleStyle mainTitleStyle, windowTitleStyle, tabStyle;
    int iconOffsetX = 0, iconOffsetY = 0;
    juce::Font messageFont;
    juce::Colour messageFontColorActive, messageFontColorInactive;
    double messageFontUseContrast = 0.0;
    int messageTextOffsetX = 0, messageTextOffsetY = 0;

    juce::StringArray missingSkinNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Wyn_LookAndFeel)
};
