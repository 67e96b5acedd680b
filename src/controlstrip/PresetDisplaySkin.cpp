// The preset display's look: its "presetDisplay" widget, the children built from it and their
// layout.
#include "controlstrip/PresetDisplayComponent.h"
#include "config/SkinManager.h"
#include "grid/GridUnitSkin.h"
#include "widgets/MagnifiableTextEditor.h"
#include "uiframe/NoKeyboard.h"

namespace
{
    juce::Font presetDisplayFont (SkinManager& skins, const juce::XmlElement& e, const char* attribute)
    {
        if (auto face = GridSkinValues::toTypeface (skins, &e, attribute))
            return juce::Font (face);
        return juce::Font();
    }

    float presetDisplaySize (const juce::XmlElement& e, const char* attribute)
    {
        return (float) GridSkinValues::toReal (&e, attribute);
    }

    std::unique_ptr<juce::Drawable> presetDisplayImage (const juce::Image& image)
    {
        if (! image.isValid())
            return {};
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }
}

void PresetDisplayComponent::readSkin()
{
    if (skinManager == nullptr)
        skinManager = SkinManager::getInstance();
    auto* root = skinManager->getEditorSkinRoot();
    controlUnitSkin = root != nullptr ? root->getChildByName ("ControlUnitSkin") : nullptr;
    controlUnitSkinCollapsed = root != nullptr ? root->getChildByName ("ControlUnitSkinCollapsed") : nullptr;

    auto& skins = *skinManager;
    using namespace GridSkinValues;

    if (controlUnitSkin != nullptr)
    {
        for (auto* e : controlUnitSkin->getChildWithTagNameIterator ("Widget"))
        {
            if (e->getStringAttribute ("name") != "presetDisplay")
                continue;

            background = toImage (skins, e, "background");
            displayOffset = {};
            fontSize = presetDisplaySize (*e, "fontSize");
            font = std::make_unique<juce::Font> (presetDisplayFont (skins, *e, "font").withHeight (fontSize));
            fontColour = toColour (e, "fontColor");
            textOffset = { toInt (e, "textOffsetX"), toInt (e, "textOffsetY") };
            auto menuUp = toImage (skins, e, "presetMenuImageUp");
            auto menuOver = toImage (skins, e, "presetMenuImageOver");
            auto menuDown = toImage (skins, e, "presetMenuImageDown");
            // One attribute places the menu button on both axes.
            const int menuOffset = toInt (e, "presetMenuOffsetX");
            presetMenuOffset = { menuOffset, menuOffset };

            presetMenuButton = std::make_unique<juce::DrawableButton> ("presetMenu", juce::DrawableButton::ImageRaw);
            auto up = presetDisplayImage (menuUp), over = presetDisplayImage (menuOver), down = presetDisplayImage (menuDown);
            auto disabled = presetDisplayImage (menuDown);
            presetMenuButton->setImages (up.get(), over.get(), down.get(), disabled.get(), up.get(), over.get(), down.get(), nullptr);
            presetMenuButton->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
            presetMenuButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
            // The menu arrow is a picture with no ring: Return or Space after the menu closed
            // must not open it again.
            NoKeyboard::keepOff (*presetMenuButton);
            addAndMakeVisible (*presetMenuButton);
            presetMenuButton->setBounds (presetMenuOffset.x, presetMenuOffset.y, menuUp.getWidth(), menuUp.getHeight());
            presetMenuButton->addListener (this);
            presetMenuButton->setTooltip (toText (e, "toolTip"));

            amp1Font = std::make_unique<juce::Font> (presetDisplayFont (skins, *e, "amp1Font"));
            amp1FontSize = presetDisplaySize (*e, "amp1FontSize");
            amp1Colour = toColour (e, "amp1FontColor");
            amp1Position = { toInt (e, "amp1positionX"), toInt (e, "amp1positionY") };
            amp2Font = std::make_unique<juce::Font> (presetDisplayFont (skins, *e, "amp2Font"));
            amp2FontSize = presetDisplaySize (*e, "amp2FontSize");
            // The second amp text has no colour of its own in the format.
            amp2Colour = toColour (e, "amp1FontColor");
            amp2Position = { toInt (e, "amp2positionX"), toInt (e, "amp2positionY") };
        }
    }

    // The number's click area starts right of the menu button and reaches at least to the end
    // of the widest number drawn there ("B129", a device preset of bank B), so a click on any
    // digit opens the number editor over the number itself.
    numberWidth = (int) (fontSize * 2.0f);
    if (font != nullptr)
    {
        const int areaLeft = presetMenuButton != nullptr ? presetMenuOffset.x + presetMenuButton->getWidth() : 0;
        const int numberRight = textOffset.x + (int) std::ceil (font->getStringWidthFloat (widestNumberText));
        numberWidth = juce::jmax (numberWidth, numberRight - areaLeft);
    }
    const int w = background.getWidth() - (presetMenuButton != nullptr ? presetMenuButton->getWidth() : 0);
    // Without a menu button the click areas take the background's height.
    const int h = presetMenuButton != nullptr ? presetMenuButton->getHeight() : background.getHeight();

    nameEditButton = makeClickArea ("presetDisplayTextEditButton", w - numberWidth, h);
    numberEditButton = makeClickArea ("presetDisplayNumberEditButton", numberWidth, h);

    // Any letter is let in: one the field dropped as it was typed ("Z1" read as 1) would recall
    // another preset than the one asked for, without a word. What names no preset is refused
    // with words when the number is stored.
    numberEditor = makeEditor (4, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    numberEditor->setVisible (true);
    showNumberEditor (false);

    juce::String printable;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        printable += juce::String::charToString (c);
    nameEditor = makeEditor (31, printable);
    nameEditor->setVisible (true);
    showNameEditor (false);

    skinRead = true;
    layOutChildren();
    setSize (background.getWidth(), background.getHeight());
}

std::unique_ptr<juce::DrawableButton> PresetDisplayComponent::makeClickArea (const juce::String& name, int w, int h)
{
    juce::DrawablePath area;
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, (float) juce::jmax (0, w), (float) juce::jmax (0, h));
    area.setPath (p);
    area.setFill (juce::Colours::transparentBlack);

    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageRaw);
    button->setImages (&area, &area, &area);
    // A click opens the field's editor, which takes the keyboard itself.
    NoKeyboard::keepOff (*button);
    addAndMakeVisible (*button);
    button->addListener (this);
    button->addMouseListener (this, true);
    button->toFront (false);
    return button;
}

std::unique_ptr<MagnifiableTextEditor> PresetDisplayComponent::makeEditor (int maxChars, const juce::String& allowed)
{
    auto editor = std::make_unique<MagnifiableTextEditor>();
    addChildComponent (*editor);
    auto* inner = editor->getTextEditor();
    inner->setInputRestrictions (maxChars, allowed);
    inner->setVisible (true);
    inner->setSelectAllWhenFocused (true);
    inner->addListener (this);
    inner->setFont (juce::Font (18.0f));
    return editor;
}

void PresetDisplayComponent::layOutChildren()
{
    int x = displayOffset.x, y = displayOffset.y, h = background.getHeight();
    if (presetMenuButton != nullptr)
    {
        presetMenuButton->setTopLeftPosition (displayOffset + presetMenuOffset);
        presetMenuButton->setVisible (true);
        x = presetMenuButton->getRight();
        y = presetMenuButton->getY();
        h = presetMenuButton->getHeight();
    }
    const int w = background.getWidth() - (presetMenuButton != nullptr ? presetMenuButton->getWidth() : 0);
    if (numberEditButton != nullptr)
        numberEditButton->setBounds (x, y, numberWidth, h);
    if (nameEditButton != nullptr && numberEditButton != nullptr)
        nameEditButton->setBounds (numberEditButton->getRight(), y, w - numberEditButton->getRight(), h);
    if (numberEditor != nullptr && numberEditButton != nullptr)
        numberEditor->setBounds (numberEditButton->getBounds());
    if (nameEditor != nullptr && nameEditButton != nullptr)
        nameEditor->setBounds (nameEditButton->getBounds());
}

void PresetDisplayComponent::clearSkinWidgets()
{
    for (auto* editor : { nameEditor.get(), numberEditor.get() })
        if (editor != nullptr)
            editor->getTextEditor()->removeListener (this);
    for (auto* button : { presetMenuButton.get(), nameEditButton.get(), numberEditButton.get() })
        if (button != nullptr)
        {
            button->removeListener (this);
            button->removeMouseListener (this);
        }
    removeAllChildren();
    nameEditor.reset();
    numberEditor.reset();
    presetMenuButton.reset();
    nameEditButton.reset();
    numberEditButton.reset();
    font.reset();
    amp1Font.reset();
    amp2Font.reset();
    skinRead = false;
}

void PresetDisplayComponent::setCollapsed (bool shouldBeCollapsed)
{
    if (! skinRead)
        readSkin();
    if (collapsed != shouldBeCollapsed)
    {
        collapsed = shouldBeCollapsed;
        if (! collapsed)
            layOutChildren();
    }
    repaint();
}
