#include "editor/EffectsComponent.h"
#include "editor/EffectsLayoutManager.h"
#include "config/LayoutXml.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "config/SkinManager.h"
#include "config/XYClipboard.h"
#include "document/KestrixFilter.h"
#include "document/GridFilterGraph.h"
#include "document/GridBlockRecord.h"
#include "engine/gen2/engine2.h"
#include "grid/GridComponent.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixToggleButton.h"

namespace
{
    juce::Image selectorBarImage (const juce::XmlElement& element, juce::StringRef attributeName)
    {
        return getSkinImageByHash (LayoutXml::readText (element, attributeName).hashCode64());
    }

    // A style Widget's attributes as the selector bar's widgets take them.
    struct SelectorWidgetAttributes
    {
        const juce::XmlElement& widget;

        juce::String text (juce::StringRef name) const      { return LayoutXml::readText (widget, name); }
        int integer (juce::StringRef name) const            { return LayoutXml::readInteger (widget, name); }
        float number (juce::StringRef name) const           { return (float) LayoutXml::readNumber (widget, name); }
        juce::Colour colour (juce::StringRef name) const    { return LayoutXml::readColour (widget, name); }
        juce::Rectangle<int> rectangle (juce::StringRef name) const   { return LayoutXml::readRectangle (widget, name); }
    };

    // The bar's menus and its X/Y switch are worked with the mouse. Holding the keyboard focus,
    // one of them would take a Return meant for nothing (opening the type list, switching X/Y)
    // when the page below is rebuilt and the framework hands the focus on.
    void keepOutOfKeyboardFocus (juce::Component& component)
    {
        component.setWantsKeyboardFocus (false);
        for (auto* child : component.getChildren())
            keepOutOfKeyboardFocus (*child);
    }
}

EffectsComponent::EffectsComponent (KestrixFilter* filterToUse, PresetManager* presets, ConfigManager* config,
                                    SkinManager* skins, GridComponent* grid, juce::ActionBroadcaster* strip)
    : filter (filterToUse), presetManager (presets), configManager (config), skinManager (skins),
      gridComponent (grid)
{
    setName ("EffectsEditor");

    // A new bar starts with an empty X/Y clipboard.
    XYClipboard::get().reset();

    if (gridComponent != nullptr)
        gridComponent->addActionListener (this);
    setControlStripBroadcaster (strip);

    layoutManager = std::make_unique<EffectsLayoutManager> (filter, configManager, skinManager);
    addAndMakeVisible (*layoutManager);
    layoutManager->setBounds (0, 0, editorWidth, editorHeight);

    // The look of the bar while nothing is selected; no editor is loaded before this is done.
    readEffectLayout ("Dummy", 0, 0);

    setSize (editorWidth, editorHeight);
}

EffectsComponent::~EffectsComponent()
{
    // The grid and the strip outlive the bar in the editor; their messages must not reach it.
    if (gridComponent != nullptr)
        gridComponent->removeActionListener (this);
    if (controlStrip != nullptr)
        controlStrip->removeActionListener (this);

    // The panel goes first: it stops listening to the menus and the toggle it was handed.
    removeChildComponent (layoutManager.get());
    layoutManager.reset();
    deleteSelectorWidgets();
}

void EffectsComponent::setControlStripBroadcaster (juce::ActionBroadcaster* broadcaster)
{
    if (controlStrip != nullptr)
        controlStrip->removeActionListener (this);
    controlStrip = broadcaster;
    if (controlStrip != nullptr)
        controlStrip->addActionListener (this);
}

//==============================================================================
void EffectsComponent::deleteSelectorWidgets()
{
    textFont.reset();

    if (layoutManager != nullptr)
        layoutManager->setSelectorWidgets (nullptr, nullptr, nullptr);

    for (auto* menu : { typeMenu.get(), subtypeMenu.get() })
        if (menu != nullptr)
            menu->removeChangeListener (this);
    if (xyToggle != nullptr)
        xyToggle->removeChangeListener (this);

    typeMenu.reset();
    subtypeMenu.reset();
    xyToggle.reset();
}

void EffectsComponent::reloadEffectLayout()
{
    readEffectLayout (layoutName, effectId, 0);
}

void EffectsComponent::readEffectLayout (const juce::String& name, int id, int kind)
{
    if (! name.equalsIgnoreCase (layoutName))
    {
        deleteSelectorWidgets();

        auto* root = skinManager != nullptr ? skinManager->getEditorSkinRoot() : nullptr;
        juce::String styleName;

        // The name is looked up exactly; a missing layout leaves the previous look in place.
        if (auto* layout = LayoutXml::firstChildNamed (LayoutXml::firstChild (root, "EffectLayouts"), "EffectLayout", name))
            readLayoutAttributes (*layout, styleName);

        buildSelectorWidgets (styleName);
    }

    layoutName = name;
    effectId = id;
    repaint();

    if (initialised && layoutManager != nullptr)
    {
        layoutManager->loadEffectEditor (id, kind);

        // Hidden menus stay hidden until a rebuild makes new ones.
        for (auto* menu : { typeMenu.get(), subtypeMenu.get() })
            if (menu != nullptr && menu->getNumItems() < 2)
                menu->setVisible (false);

        layoutManager->showXYState();
    }

    initialised = true;
}

void EffectsComponent::readLayoutAttributes (const juce::XmlElement& layout, juce::String& styleName)
{
    typePositionX = LayoutXml::readInteger (layout, "typePositionX");
    typePositionY = LayoutXml::readInteger (layout, "typePositionY");
    subtypePositionX = LayoutXml::readInteger (layout, "subtypePositionX");
    subtypePositionY = LayoutXml::readInteger (layout, "subtypePositionY");
    iconPositionX = LayoutXml::readInteger (layout, "iconPositionX");
    iconPositionY = LayoutXml::readInteger (layout, "iconPositionY");
    XYPositionX = LayoutXml::readInteger (layout, "XYPositionX");
    XYPositionY = LayoutXml::readInteger (layout, "XYPositionY");
    iconBorderColour = LayoutXml::readColour (layout, "iconBorderColor");
    iconBorderWidth = LayoutXml::readInteger (layout, "iconBorderWidth");
    styleName = LayoutXml::readText (layout, "widgetStyle");
    typeBackgroundX = LayoutXml::readInteger (layout, "typeBackgroundX");
    typeBackgroundY = LayoutXml::readInteger (layout, "typeBackgroundY");
    background = selectorBarImage (layout, "background");
    icon = selectorBarImage (layout, "icon");
    typeBackground = selectorBarImage (layout, "typeBackground");

    if (auto* typeface = getSkinTypeface (LayoutXml::readText (layout, "textFont")))
        textFont = std::make_unique<juce::Font> (juce::Typeface::Ptr (typeface));

    textColour = LayoutXml::readColour (layout, "textColor");
    textSize = (float) LayoutXml::readNumber (layout, "textSize");
    textRect = LayoutXml::readRectangle (layout, "textRect");
    textJustification = LayoutXml::readInteger (layout, "textJustify");
    pinIconToTextBottom = LayoutXml::readText (layout, "pinIconToTextBottom") == "true";
}

void EffectsComponent::buildSelectorWidgets (const juce::String& styleName)
{
    auto* root = skinManager != nullptr ? skinManager->getEditorSkinRoot() : nullptr;
    auto* style = LayoutXml::firstChildNamed (LayoutXml::firstChild (root, "WidgetStyles"), "WidgetStyle", styleName);
    if (style == nullptr)
        return;

    int handled = 0;
    for (auto* widget : LayoutXml::children (style, "Widget"))
    {
        const auto widgetName = LayoutXml::readText (*widget, "name");

        if (widgetName == "menu")
        {
            // A second "menu" widget builds the menus again; the bar keeps the last.
            for (auto* menu : { typeMenu.get(), subtypeMenu.get() })
                if (menu != nullptr)
                    removeChildComponent (menu);

            typeMenu = createMenu (*widget, "EFFECTS_TYPE_DISPLAY", "Effect Type");
            keepOutOfKeyboardFocus (*typeMenu);
            addAndMakeVisible (*typeMenu);
            subtypeMenu = createMenu (*widget, "EFFECTS_SUBTYPE_DISPLAY", "Config");
            keepOutOfKeyboardFocus (*subtypeMenu);
            addAndMakeVisible (*subtypeMenu);

            typeMenu->setBounds (typePositionX, typePositionY, typeMenu->getWidth(), typeMenu->getHeight());
            subtypeMenu->setBounds (subtypePositionX, subtypePositionY, typeMenu->getWidth(), typeMenu->getHeight());
        }
        else if (widgetName == "XY")
        {
            createXYToggle (*widget);
        }
        else
        {
            continue;
        }

        if (++handled == 2)
            break;
    }

    if (layoutManager != nullptr)
        layoutManager->setSelectorWidgets (typeMenu.get(), subtypeMenu.get(), xyToggle.get());
}

std::unique_ptr<KestrixDisplayMenu> EffectsComponent::createMenu (const juce::XmlElement& widget, const juce::String& name,
                                                                  const juce::String& labelText) const
{
    const SelectorWidgetAttributes a { widget };
    const auto labelRect = a.rectangle ("labelTextRect");
    const int fieldOffsetY = a.integer ("fieldBackgroundOffsetY");
    const int labelFontSize = (int) a.number ("labelFontSize");
    // The caption stands above the field, but never above the menu's own top, where it would be
    // cut off: the menu lays its caption out from the field's offset.
    const int captionY = juce::jmax (fieldOffsetY - labelFontSize - 26, -fieldOffsetY);
    const juce::Rectangle<int> barLabelRect (2, captionY, labelRect.getWidth(), labelRect.getHeight());

    return std::make_unique<KestrixDisplayMenu> (
        name, labelText, a.text ("labelFont"), a.colour ("labelFontColor"), 15.0f,
        juce::Justification (juce::Justification::left | juce::Justification::top), barLabelRect,
        a.text ("fieldBackgroundLarge"), 0, fieldOffsetY,
        a.text ("fieldFont"), a.colour ("fieldFontColor"), a.number ("fieldFontSize"),
        a.rectangle ("fieldTextRectLarge"), juce::Justification (a.integer ("fieldTextJustify")),
        a.text ("upButton"), a.text ("upButtonOver"), a.text ("upButtonDown"), a.integer ("upButtonOffsetX"), a.integer ("upButtonOffsetY"),
        a.text ("downButton"), a.text ("downButtonOver"), a.text ("downButtonDown"), a.integer ("downButtonOffsetX"), a.integer ("downButtonOffsetY"),
        juce::String(), juce::String(), 0, 0);
}

void EffectsComponent::createXYToggle (const juce::XmlElement& widget)
{
    if (xyToggle != nullptr)
    {
        xyToggle->removeChangeListener (this);
        removeChildComponent (xyToggle.get());
    }

    const SelectorWidgetAttributes a { widget };
    xyToggle = std::make_unique<KestrixToggleButton> (
        "EFFECTS_XY", juce::String(), a.text ("labelFont"), a.colour ("labelFontColor"), a.number ("labelFontSize"),
        juce::Justification (a.integer ("labelTextJustify")), a.rectangle ("labelTextRect"),
        a.text ("imageOff"), a.text ("imageDownOff"), a.text ("imageOn"), a.text ("imageDownOn"),
        a.integer ("knobCenterOffsetX"), a.integer ("knobCenterOffsetY"),
        a.text ("backgroundModifier"), a.text ("backgroundModifierOn"));

    keepOutOfKeyboardFocus (*xyToggle);
    addAndMakeVisible (*xyToggle);
    xyToggle->setBounds (XYPositionX, XYPositionY, xyToggle->getWidth(), xyToggle->getHeight());
    xyToggle->addChangeListener (this);
    xyToggle->setPopupClickMode (true);
}

//==============================================================================
juce::String EffectsComponent::getEffectNameText() const
{
    if (effectId != 0 && gridComponent != nullptr)
        if (auto* entry = gridComponent->getModel().getEffectInfo (effectId))
            return entry->name;
    return "(No Effect)";
}

void EffectsComponent::paint (juce::Graphics& g)
{
    if (! initialised)
        reloadEffectLayout();

    const auto text = getEffectNameText();

    g.drawImageAt (background, 0, 0);

    g.setColour (textColour);
    if (textFont != nullptr)
        g.setFont (*textFont);
    g.setFont (g.getCurrentFont().withHeight (textSize).withStyle (juce::Font::plain));

    const auto font = g.getCurrentFont();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, (float) textRect.getX(), (float) textRect.getY(),
                          (float) textRect.getWidth(), (float) textRect.getHeight(),
                          juce::Justification (textJustification), 2, 1.0f);
    glyphs.draw (g);

    // The lines the name took: one per distinct baseline.
    int lines = 0;
    float lastBaseline = 0.0f;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const float baseline = glyphs.getGlyph (i).getBaselineY();
        if (lines == 0 || std::abs (baseline - lastBaseline) > 0.5f)
        {
            ++lines;
            lastBaseline = baseline;
        }
    }
    lines = juce::jmax (1, lines);

    const int offset = pinIconToTextBottom ? (int) ((float) textRect.getY() + (float) lines * font.getHeight()) : 0;
    lastIconPosition = { iconPositionX, iconPositionY + offset };

    g.drawImageAt (icon, lastIconPosition.x, lastIconPosition.y);

    g.setColour (iconBorderColour);
    const int w = iconBorderWidth;
    g.drawRect (lastIconPosition.x - w, lastIconPosition.y - w, icon.getWidth() + 2 * w, icon.getHeight() + 2 * w, w);

    if (typeBackground.isValid() && typeMenu != nullptr && typeMenu->getNumItems() > 1)
        g.drawImageAt (typeBackground, typeBackgroundX, typeBackgroundY);
}

void EffectsComponent::resized()
{
    if (typeMenu != nullptr)
        typeMenu->setBounds (typePositionX, typePositionY, menuWidth, menuHeight);
    if (subtypeMenu != nullptr)
        subtypeMenu->setBounds (subtypePositionX, subtypePositionY, menuWidth, menuHeight);
    if (xyToggle != nullptr)
        xyToggle->setBounds (XYPositionX, XYPositionY, xyToggle->getWidth(), xyToggle->getHeight());
}

void EffectsComponent::applySkin()
{
    if (layoutManager != nullptr)
        layoutManager->applySkin();
    reloadEffectLayout();
}

//==============================================================================
int EffectsComponent::parseSelectionKind (const juce::String& message)
{
    if (message.contains ("NEW"))       return 1;
    if (message.contains ("SELECTED"))  return 2;
    if (message.contains ("PASTED"))    return 3;
    return 0;
}

int EffectsComponent::parseTrailingEffectId (const juce::String& message)
{
    int start = message.length();
    while (start > 0 && juce::CharacterFunctions::isDigit (message[start - 1]))
        --start;

    if (start == message.length())
        return 0;

    // Ten digits and more cannot be an effect id; the int range stays whole.
    const auto digits = message.substring (start);
    const auto value = digits.length() > 9 ? (juce::int64) 0 : digits.getLargeIntValue();
    const bool negative = start > 0 && message[start - 1] == '-';
    return (int) (negative ? -value : value);
}

void EffectsComponent::actionListenerCallback (const juce::String& message)
{
    if (message.contains ("Message_GridFilterSelected"))
    {
        const int kind = parseSelectionKind (message);
        const int id = parseTrailingEffectId (message);

        // Until a poll of the processor ends, changes are not sent and every refresh sets every
        // widget.
        if (layoutManager != nullptr)
            layoutManager->setPollingIdle (false);

        juce::String typeName;
        EffectsLayoutManager::getEffectTypeName (id, typeName);
        readEffectLayout (typeName, id, kind);
    }
    else if (message.contains ("Message_TempoChanged"))
    {
        if (layoutManager != nullptr)
            layoutManager->onTempoChanged();
    }
}

void EffectsComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (xyToggle != nullptr && source == xyToggle.get())
        onXYToggleChanged();
}

void EffectsComponent::onXYToggleChanged()
{
    if (xyToggle == nullptr)
        return;

    if (xyToggle->wasPopupClick())
        showXYMenu();
    else if (filter != nullptr && filter->setEffectXY (effectId, xyToggle->isOn()) && layoutManager != nullptr)
    {
        // The other set may use another variant of the effect: its pages come up.
        if (auto* menu = typeMenu.get())
            layoutManager->selectPage (iKestrixWidget::truncateToInt (filter->getParameter (menu->getParameterId())));
    }

    // The switch shows the set the block has, whatever the click did to its look.
    if (layoutManager != nullptr)
        layoutManager->showXYState();
}

//==============================================================================
namespace
{
    // The effect pool entry of an effect id, from the document's model or else the grid's.
    const GridBlockRecord* xyPoolEntry (KestrixFilter* filter, GridComponent* grid, int id)
    {
        if (filter != nullptr && filter->getGridModel() != nullptr)
            return filter->getGridModel()->getEffectInfo (id);
        return grid != nullptr ? grid->getModel().getEffectInfo (id) : nullptr;
    }
}

juce::PopupMenu EffectsComponent::buildXYMenu() const
{
    const auto& clipboard = XYClipboard::get();
    const auto* source = clipboard.isEmpty() ? nullptr : xyPoolEntry (filter, gridComponent, clipboard.effectId);
    const auto* target = xyPoolEntry (filter, gridComponent, effectId);

    // Every pool entry is an effect cell; its effect type is what the words belong to, and the
    // engine block's type is what they were copied from.
    const auto* block = findEngineBlockById (effectId);
    const bool canPaste = source != nullptr && target != nullptr && source->type == target->type
                       && block != nullptr && block->type == clipboard.blockType;
    const juce::String name = source != nullptr ? source->name : juce::String();
    const juce::String suffix = clipboard.isEmpty() ? juce::String() : clipboard.side == 1 ? "-Y" : "-X";

    juce::PopupMenu menu;
    menu.addItem (xyCopyXToY, "X  -> Y (copy X to Y)");
    menu.addItem (xyCopyYToX, "X <-  Y (copy Y to X)");
    menu.addItem (xySwap, "X <-> Y (swap X and Y)");
    menu.addSeparator();
    menu.addItem (xyXToClipboard, "X  -> [] (copy X to clipboard [])");
    menu.addItem (xyYToClipboard, "Y  -> [] (copy Y to clipboard [])");
    menu.addSeparator();
    menu.addItem (xyPasteToX, "X <-  [] (paste to X from clipboard [" + name + suffix + "])", canPaste);
    menu.addItem (xyPasteToY, "Y <-  [] (paste to Y from clipboard [" + name + suffix + "])", canPaste);
    return menu;
}

void EffectsComponent::showXYMenu()
{
    juce::PopupMenu::Options options;
    if (xyToggle != nullptr)
        options = options.withTargetComponent (xyToggle.get());
    runXYMenuItem (ModalRunner::showPopupMenu (buildXYMenu(), options));
}

void EffectsComponent::runXYMenuItem (int item)
{
    if (item < xyCopyXToY || item > xyPasteToY)
        return;

    auto* presets = presetManager != nullptr ? presetManager : PresetManager::getInstanceWithoutCreating();
    if (presets == nullptr)
        return;

    auto& clipboard = XYClipboard::get();
    const int id = effectId;
    switch (item)
    {
        case xyCopyXToY:     presets->applyXYCopy (id, 1, 0, PresetManager::xyCopySet); break;
        case xyCopyYToX:     presets->applyXYCopy (id, 0, 1, PresetManager::xyCopySet); break;
        case xySwap:         presets->applyXYCopy (id, 0, 1, PresetManager::xySwapSets); break;
        case xyXToClipboard:
        case xyYToClipboard:
            clipboard.effectId = id;
            clipboard.side = item == xyXToClipboard ? 0 : 1;
            presets->storeXYClipboard (id);
            break;
        case xyPasteToX:     presets->applyXYCopy (id, 0, clipboard.side, PresetManager::xyPasteFromClipboard); break;
        case xyPasteToY:     presets->applyXYCopy (id, 1, clipboard.side, PresetManager::xyPasteFromClipboard); break;
        default:             break;
    }

    presets->storePreset (-1, 1);
}
