#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixLabel.h"
#include "widgets/WidgetMath.h"
#include "library/AssetManager.h"
#include "library/OMXMLParserHelper.h"
#include "uiframe/iEditorRoot.h"
#include "uiframe/NoKeyboard.h"
#include "config/ModalRunner.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"

namespace
{
    juce::Image skinImage (const juce::String& name)
    {
        return getSkinImageByHash (name.hashCode64());
    }

    void setButtonImages (juce::ImageButton& button, const juce::String& normal, const juce::String& over,
                          const juce::String& down)
    {
        const auto none = juce::Colours::transparentBlack;
        button.setImages (true, false, false,
                          skinImage (normal), 1.0f, none,
                          skinImage (over), 1.0f, none,
                          skinImage (down), 1.0f, none);
    }

    int lastIndexOf (const juce::StringArray& items)   { return items.size() - 1; }

    // An index the list does not hold is brought to its nearest end (-1 for an empty list).
    int clampToList (int index, const juce::StringArray& items)
    {
        return items.isEmpty() ? -1 : juce::jlimit (0, lastIndexOf (items), index);
    }
}

/*  A user cabinet's row in the cabinet submenu: its own background marks the selected row, and
    a slot the device holds no cabinet for is drawn faded.                                        */
class KestrixDisplayMenu::CabinetItem : public juce::PopupMenu::CustomComponent
{
public:
    CabinetItem (const juce::String& textToShow, bool isSelected, bool isPresent, const juce::Image& iconToShow)
        : text (textToShow), selected (isSelected), present (isPresent), icon (iconToShow) {}

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        auto& lf = getLookAndFeel();
        int standardHeight = 0;
        lf.getIdealPopupMenuItemSize (text, false, -1, idealWidth, standardHeight);
        idealHeight = standardHeight;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (selected ? juce::Colour (0xFF555555) : findColour (juce::PopupMenu::backgroundColourId));
        if (isItemHighlighted())
            g.fillAll (findColour (juce::PopupMenu::highlightedBackgroundColourId).withAlpha (0.5f));

        const auto textColour = findColour (juce::PopupMenu::textColourId);
        g.setColour (present ? textColour : textColour.withMultipliedAlpha (0.5f));
        g.setFont (getLookAndFeel().getPopupMenuFont());
        g.drawFittedText (text, getLocalBounds().reduced (getHeight(), 0), juce::Justification::centredLeft, 1);
        if (icon.isValid())
            g.drawImageWithin (icon, 2, 2, getHeight() - 4, getHeight() - 4, juce::RectanglePlacement::centred);
    }

private:
    juce::String text;
    bool selected, present;
    juce::Image icon;
};

KestrixDisplayMenu::KestrixDisplayMenu (const juce::String& name, const juce::String& text,
                                        const juce::String& labelFontName, juce::Colour labelColour,
                                        float labelFontSize, juce::Justification labelJustification,
                                        juce::Rectangle<int> labelBounds,
                                        const juce::String& fieldBackgroundName, int fieldOffsetXToUse,
                                        int fieldOffsetYToUse,
                                        const juce::String& fieldFontNameToUse, juce::Colour fieldColourToUse,
                                        float fieldFontSizeToUse, juce::Rectangle<int> fieldTextRectToUse,
                                        juce::Justification fieldJustificationToUse,
                                        const juce::String& upImage, const juce::String& upOverImage,
                                        const juce::String& upDownImage, int upOffsetX, int upOffsetY,
                                        const juce::String& downImage, const juce::String& downOverImage,
                                        const juce::String& downDownImage, int downOffsetX, int downOffsetY,
                                        const juce::String& modifierOnImageName,
                                        const juce::String& modifierOffImageName,
                                        int markerOffsetX, int markerOffsetY)
    : labelText (text),
      markerX (markerOffsetX), markerY (markerOffsetY),
      fieldOffsetX (fieldOffsetXToUse), fieldOffsetY (fieldOffsetYToUse),
      parameterName (name),
      fieldFontSize (fieldFontSizeToUse), fieldFontName (fieldFontNameToUse), fieldColour (fieldColourToUse),
      fieldJustification (fieldJustificationToUse), fieldTextRect (fieldTextRectToUse), labelRect (labelBounds)
{
    setName (name);

    fieldBackground = skinImage (fieldBackgroundName);
    if (modifierOnImageName.isNotEmpty())
    {
        modifierOnImage = skinImage (modifierOnImageName);
        modifierOffImage = skinImage (modifierOffImageName);
    }

    // Shift the parts so that none starts left of the widget's origin.
    if (fieldOffsetX < 0 || labelRect.getX() < 0)
    {
        if (fieldOffsetX < labelRect.getX())
        {
            labelRect.setX (labelRect.getX() - fieldOffsetX);
            fieldOffsetX = 0;
        }
        else
        {
            fieldOffsetX -= labelRect.getX();
            labelRect.setX (0);
        }
    }

    // ...and none above it (the up button counts too).
    if (fieldOffsetY < 0 || labelRect.getY() < 0 || upOffsetY < 0)
    {
        if (upOffsetY < fieldOffsetY)
        {
            fieldOffsetY -= upOffsetY;
            labelRect.setY (fieldOffsetY + labelRect.getY());
        }
        else if (fieldOffsetY < labelRect.getY())
        {
            labelRect.setY (labelRect.getY() - fieldOffsetY);
            fieldOffsetY = 0;
        }
        else
        {
            fieldOffsetY -= labelRect.getY();
            labelRect.setY (0);
        }
    }

    label = std::make_unique<KestrixLabel> (labelText, labelFontName, labelFontSize, labelColour, labelJustification);
    addAndMakeVisible (*label);
    label->setBounds (labelRect);

    upButton = std::make_unique<juce::ImageButton> ("effectsDisplayDropdownUpButton");
    downButton = std::make_unique<juce::ImageButton> ("effectsDisplayDropdownDownButton");
    setButtonImages (*upButton, upImage, upOverImage, upDownImage);
    setButtonImages (*downButton, downImage, downOverImage, downDownImage);
    addAndMakeVisible (*upButton);
    addAndMakeVisible (*downButton);

    const int fieldWidth = fieldBackground.getWidth(), fieldHeight = fieldBackground.getHeight();
    upButton->setTopLeftPosition (fieldWidth + fieldOffsetX + upOffsetX, upOffsetY + fieldOffsetY);
    downButton->setTopLeftPosition (fieldWidth + fieldOffsetX + downOffsetX, downOffsetY + fieldOffsetY);
    markerX += fieldWidth + fieldOffsetX;
    markerY += fieldOffsetY;

    // An invisible button over the field opens the list.
    dropDownButton = std::make_unique<juce::DrawableButton> ("effectsDisplayDropdownButton", juce::DrawableButton::ImageRaw);
    juce::DrawablePath transparent;
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 30.0f, 30.0f);
    transparent.setPath (square);
    transparent.setFill (juce::Colours::transparentBlack);
    dropDownButton->setImages (&transparent, &transparent, &transparent);
    addAndMakeVisible (*dropDownButton);
    dropDownButton->setBounds (fieldOffsetX, fieldOffsetY, fieldWidth, fieldHeight);

    // The arrows and the field are the skin's pictures, drawn with no ring: a click leaves the
    // keyboard where it was, so a later Return cannot step the list and send the change again.
    for (juce::Component* button : { (juce::Component*) upButton.get(), (juce::Component*) downButton.get(),
                                     (juce::Component*) dropDownButton.get() })
        NoKeyboard::keepOff (*button);

    dropDownButton->addListener (this);
    upButton->addListener (this);
    downButton->addListener (this);
    dropDownButton->addMouseListener (this, false);

    setSize (juce::jmax (fieldWidth + fieldOffsetX + upOffsetX + upButton->getWidth(), labelRect.getRight()),
             juce::jmax (downOffsetY + fieldOffsetY + downButton->getHeight(), labelRect.getBottom()));

    fieldX = fieldOffsetX;
    fieldY = fieldOffsetY;
}

KestrixDisplayMenu::~KestrixDisplayMenu()
{
    clearItems();
    dropDownButton->removeMouseListener (this);
    dropDownButton->removeListener (this);
    upButton->removeListener (this);
    downButton->removeListener (this);
    setComponentEffect (nullptr);
}

//==============================================================================
int KestrixDisplayMenu::getFactoryCabCount()
{
    return isSecondGenerationModel() ? factoryCabCount.load() : 39;
}

bool KestrixDisplayMenu::isCabinetList() const noexcept
{
    return (effectId == 108 || effectId == 109) && (parameterId == 0 || parameterId == 2);
}

juce::String KestrixDisplayMenu::userCabinetText (int index, bool& assetPresent, bool* assetModified) const
{
    assetPresent = false;
    if (assetModified != nullptr)
        *assetModified = false;
    // The asset library is there once the program runs; a widget does not bring it up.
    auto* assets = AssetManager::getInstanceWithoutCreating();
    auto db = assets != nullptr ? assets->getDeviceCabDB() : nullptr;
    auto* asset = db != nullptr ? db->getAssetUnchecked (index - getFactoryCabCount()) : nullptr;
    if (asset == nullptr)
        return {};

    assetPresent = true;
    if (assetModified != nullptr)
        *assetModified = asset->modified;
    juce::String text = "(" + asset->name + ")";
    if (isSecondGenerationModel())
        if (auto deviceName = ProfileManager::getInstance()->getCabName (index, false); deviceName.isNotEmpty())
            text = deviceName;
    return text;
}

void KestrixDisplayMenu::addItem (const juce::String& text)
{
    auto itemText = text;

    if (isCabinetList())
    {
        const int n = items.size();
        if (n < getFactoryCabCount())
        {
            itemText = ProfileManager::getInstance()->getCabName (n, true);
        }
        else
        {
            bool present = false;
            if (auto deviceText = userCabinetText (n, present); present)
                itemText = deviceText;
        }
    }

    items.add (itemText);
    itemEnabled.add (1);
}

void KestrixDisplayMenu::clearItems()
{
    items.clear();
    itemEnabled.clear();
}

void KestrixDisplayMenu::selectItemByText (const juce::String& text)
{
    const int index = items.indexOf (text);
    if (index >= 0)
        setSelectedIndex (index);
}

void KestrixDisplayMenu::setRange (double newMinimum, double, double, double, double, double)
{
    valueOffset = WidgetMath::truncateToInt (newMinimum);
    minimum = (float) newMinimum;
    rawMinimum = newMinimum;
    maximum = (float) (newMinimum + items.size() - 1);
    rawMaximum = newMinimum + items.size() - 1;
    interval = 1.0;
}

void KestrixDisplayMenu::setSelectedIndex (int index)
{
    // One step past either end wraps; values from further away (a device value the list does
    // not hold) are clamped rather than read past the list.
    if (index == -1)
        index = lastIndexOf (items);
    else if (index == items.size())
        index = 0;
    index = clampToList (index, items);

    selectedIndex = index;
    const auto text = items[index];
    if (text != shownText)
    {
        shownText = text;
        repaint();
    }
}

void KestrixDisplayMenu::setValue (double newValue, bool notify)
{
    value = WidgetMath::roundHalfEven (newValue);

    if (noteMode)
        setNoteValue (value, (value + noteOffset) % 12, noteOffset);
    else
        setSelectedIndex (value - valueOffset);

    if (notify)
        sendChangeMessage();
}

void KestrixDisplayMenu::setNoteValue (int newValue, int note, int offset)
{
    value = newValue;
    displayedNote = note;
    noteOffset = offset;
    noteMode = true;

    const int last = lastIndexOf (items);
    if (value < 0)
        value = last;
    else if (value > last)
        value %= 12;

    if (displayedNote < 0)
        displayedNote = last;
    else if (displayedNote > last)
        displayedNote %= 12;

    // A list shorter than an octave may still not hold the reduced note.
    value = clampToList (value, items);
    displayedNote = clampToList (displayedNote, items);

    selectedIndex = value;
    shownText = items[displayedNote];
    repaint();
}

void KestrixDisplayMenu::setEnabledNoteRange (int first, int last)
{
    noteRangeLow = first + noteOffset;
    noteRangeHigh = last + noteOffset;

    for (int i = 0; i < itemEnabled.size(); ++i)
    {
        const bool inRange = i >= noteRangeLow && i <= noteRangeHigh;
        const bool wrapped = noteRangeHigh > 11 && i <= noteRangeHigh % 12;
        itemEnabled.set (i, inRange || wrapped ? 1 : 0);
    }
}

void KestrixDisplayMenu::setRawPosition (double rawPosition, bool notify)
{
    // The top of the raw scale is the last item, not one past it.
    const int index = clampToList (WidgetMath::truncateToInt (rawPosition / 65534.0 * items.size()), items);
    value = index + valueOffset;
    setSelectedIndex (index);
    if (notify)
        sendChangeMessage();
}

void KestrixDisplayMenu::increment (int steps)
{
    setValue (getValue() + steps, true);
}

void KestrixDisplayMenu::decrement (int steps)
{
    setValue (getValue() - steps, true);
}

bool KestrixDisplayMenu::consumeResetRequest()
{
    const bool requested = resetRequested;
    resetRequested = false;
    return requested;
}

void KestrixDisplayMenu::setModifierIndex (int index)
{
    modifierIndex = index;
    showModifierMarker (isModifierAttached (index));
}

void KestrixDisplayMenu::showModifierMarker (bool shouldShow)
{
    modifierAttached = shouldShow;
    repaint();
}

void KestrixDisplayMenu::setLocked (bool shouldBeLocked)
{
    locked = shouldBeLocked;
    setComponentEffect (locked ? &lockEffect : nullptr);
    repaint();
}

//==============================================================================
void KestrixDisplayMenu::addCabinetItems (juce::PopupMenu& menu)
{
    const int factoryCount = getFactoryCabCount();
    const int shown = getSelectedIndex();

    for (int i = 0; i < juce::jmin (factoryCount, items.size()); ++i)
        menu.addItem (i + 1, items[i], true, i == shown);

    juce::PopupMenu userCabs;
    for (int i = factoryCount; i < items.size(); ++i)
    {
        bool present = false, modified = false;
        if (auto deviceText = userCabinetText (i, present, &modified); present)
            items.set (i, deviceText);

        // The cabinet icon, marked when the slot holds no cabinet.
        juce::Image icon;
        if (auto* helper = OMXMLParserHelper::getInstance())
            icon = helper->getIconOverlayImage (ASSET_CAB, 0, modified, false, ! present);

        juce::PopupMenu::Item item (items[i]);
        item.itemID = i + 1;
        item.isTicked = i == shown;
        item.customComponent = new CabinetItem (items[i], i == selectedIndex, present, icon);
        userCabs.addItem (item);
    }

    if (items.size() > factoryCount)
    {
        std::unique_ptr<juce::Drawable> icon;
        if (auto* helper = OMXMLParserHelper::getInstance())
            if (auto image = helper->getIconOverlayImage (ASSET_CAB, 0, false, false, false); image.isValid())
            {
                auto drawable = std::make_unique<juce::DrawableImage>();
                drawable->setImage (image);
                icon = std::move (drawable);
            }
        menu.addSubMenu ("USER CABS", userCabs, true, std::move (icon), selectedIndex >= factoryCount);
    }
}

void KestrixDisplayMenu::showDropDownList()
{
    juce::PopupMenu menu;

    if (isCabinetList())
    {
        addCabinetItems (menu);
    }
    else
    {
        const int shown = getSelectedIndex();
        for (int i = 0; i < items.size(); ++i)
            menu.addItem (i + 1, items[i], ! (noteMode && itemEnabled[i] == 0), i == shown);
    }

    const int result = ModalRunner::showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (dropDownButton.get()));
    if (result <= 0 || result > items.size())
        return;

    const int index = result - 1;
    if (noteMode)
        setNoteValue ((index + noteOffset) % 12, index, noteOffset);
    else
        setSelectedIndex (index);
    sendChangeMessage();
}

//==============================================================================
void KestrixDisplayMenu::buttonClicked (juce::Button* button)
{
    if (locked)
        return;

    if (button == downButton.get())
        increment (1);
    else if (button == upButton.get())
        decrement (1);
    else if (button == dropDownButton.get())
        showDropDownList();
}

void KestrixDisplayMenu::mouseMove (const juce::MouseEvent&)
{
    if (showWidgettooltips.load() == 0 || shownText.isEmpty())
        return;

    if (bubble == nullptr)
    {
        bubble = std::make_unique<juce::BubbleMessageComponent> (150);
        bubble->setAlwaysOnTop (true);
        bubble->addToDesktop (0);
    }
    juce::AttributedString text;
    text.append (shownText);
    bubble->showAt (this, text, 500, true, false);
}

void KestrixDisplayMenu::mouseDown (const juce::MouseEvent& e)
{
    if (bubble != nullptr)
        bubble->setVisible (false);

    if (locked)
        return;

    if (e.mods.isPopupMenu() && modifierParameterId >= 200)
        openModifierDialogFor (*this);
}

void KestrixDisplayMenu::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (locked || e.eventComponent != dropDownButton.get())
        return;

    resetRequested = true;
    sendChangeMessage();
}

void KestrixDisplayMenu::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (locked)
        return;

    // The list button passes its wheel events on to this widget as well: step only once, for
    // the event that reached the widget itself.
    if (wheel.deltaY == 0.0f || e.eventComponent != this)
    {
        Component::mouseWheelMove (e, wheel);
        return;
    }

    if (wheel.deltaY < 0.0f)
        increment (1);
    else
        decrement (1);
}

void KestrixDisplayMenu::paint (juce::Graphics& g)
{
    if (iEditorRoot::holding (*this) == nullptr)
        return;

    g.drawImageAt (fieldBackground, fieldX, fieldY);

    if (fieldFont == nullptr)
    {
        if (auto* typeface = getSkinTypeface (fieldFontName))
            fieldFont = std::make_unique<juce::Font> (juce::Typeface::Ptr (typeface));
        else
            fieldFont = std::make_unique<juce::Font>();
        fieldFont->setHeight (fieldFontSize);
    }
    g.setFont (*fieldFont);
    g.setColour (fieldColour);

    const auto text = locked ? "(" + shownText + ")" : shownText;
    g.drawFittedText (text, fieldTextRect.translated (fieldX, fieldY), fieldJustification, 1);

    if (modifierParameterId >= 200)
        g.drawImageAt (modifierAttached ? modifierOnImage : modifierOffImage, markerX, markerY);
}
