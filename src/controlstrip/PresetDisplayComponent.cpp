#include "controlstrip/PresetDisplayComponent.h"
#include "controlstrip/PresetDisplayHost.h"
#include "library/AssetDB.h"
#include "library/AssetUtilities.h"
#include "uiframe/iEditorRoot.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/ModalRunner.h"
#include "widgets/MagnifiableTextEditor.h"

PresetDisplayComponent::PresetDisplayComponent (SkinManager* skinManagerToUse)
    : skinManager (skinManagerToUse)
{
    setName ("PresetDisplayComponent");
    recall = [this] (int number)
    {
        auto* presets = PresetManager::getInstanceWithoutCreating();
        if (presets == nullptr)
            return;
        presets->recallPreset (number, PresetManager::recallNormal);
        // The edited preset kept: the strip shows it again.
        if (presets->wasRecallDeclined())
            if (auto* host = findHost())
                host->refreshPresetInfo();
    };
    readSkin();
}

PresetDisplayComponent::~PresetDisplayComponent()
{
    // The editor window outlives a display replaced by a skin change.
    if (auto* window = listenedWindow.getComponent())
        window->removeMouseListener (this);
    clearSkinWidgets();
}

void PresetDisplayComponent::applySkin()
{
    clearSkinWidgets();
    readSkin();
    repaint();
}

PresetDisplayHost* PresetDisplayComponent::findHost() const
{
    return findParentComponentOfClass<PresetDisplayHost>();
}

juce::Component* PresetDisplayComponent::findEditorWindow() const
{
    if (auto* editor = iEditorRoot::componentHolding (*this))
        return editor;
    return getTopLevelComponent();
}

void PresetDisplayComponent::listenToEditorWindow()
{
    // Presses anywhere in the window close an open editor; one registration, removed when the
    // display goes.
    auto* window = findEditorWindow();
    if (window == nullptr || window == this || window == listenedWindow.getComponent())
        return;
    if (auto* old = listenedWindow.getComponent())
        old->removeMouseListener (this);
    window->addMouseListener (this, true);
    listenedWindow = window;
}

void PresetDisplayComponent::setAmpName (const juce::String& name, int index)
{
    if (index != 0 && index != 1)
        return;
    ampTexts.set (index, "AMP " + juce::String (index + 1) + " : " + name.substring (0, 256));
    repaint();
}

//==============================================================================
static AssetDB* presetDisplayHeldSource()
{
    auto* presets = PresetManager::getInstanceWithoutCreating();
    return presets != nullptr ? presets->getHeldSourceDocument() : nullptr;
}

static int presetDisplaySourceType()
{
    auto* presets = PresetManager::getInstanceWithoutCreating();
    return presets != nullptr ? presets->getSourceType() : PresetManager::singleFileSource;
}

juce::String PresetDisplayComponent::getNumberText() const
{
    auto* host = findHost();
    const int shown = host != nullptr ? host->getShownPresetNumber() : 1;
    return AssetUtilities::getInstance()->getPresetNumberText (shown - 1, presetDisplaySourceType() == PresetManager::processorSource,
                                                               true, presetDisplayHeldSource());
}

juce::String PresetDisplayComponent::getLineText() const
{
    auto* host = findHost();
    const auto name = host != nullptr ? host->getShownPresetName() : juce::String();
    return getNumberText() + " : " + name.trimStart();
}

juce::Colour PresetDisplayComponent::getLineColour() const
{
    auto* host = findHost();
    auto* presets = PresetManager::getInstanceWithoutCreating();
    const int shown = host != nullptr ? host->getShownPresetNumber() : 1;
    const int state = presets != nullptr ? presets->getPresetSyncState (shown - 1) : 0;
    return state == 2 ? fontColour : fontColour.withAlpha ((juce::uint8) 128);
}

void PresetDisplayComponent::paint (juce::Graphics& g)
{
    if (! skinRead)
        readSkin();
    if (collapsed)
        return;

    g.drawImageAt (background, displayOffset.x, displayOffset.y);
    const int w = background.getWidth(), h = background.getHeight();

    if (font != nullptr)
    {
        g.setFont (font->withHeight (fontSize));
        g.setColour (getLineColour());
        g.drawFittedText (getLineText(), displayOffset.x + textOffset.x, displayOffset.y + textOffset.y, w, h,
                          juce::Justification::centredLeft, 1, 1.0f);
    }

    const juce::Font* ampFonts[] = { amp1Font.get(), amp2Font.get() };
    const float ampSizes[] = { amp1FontSize, amp2FontSize };
    const juce::Colour ampColours[] = { amp1Colour, amp2Colour };
    const juce::Point<int> ampPositions[] = { amp1Position, amp2Position };
    for (int i = 0; i < 2; ++i)
    {
        if (ampFonts[i] == nullptr)
            continue;
        g.setFont (ampFonts[i]->withHeight (ampSizes[i]));
        g.setColour (ampTexts[i].contains ("NOT USED") ? ampColours[i].withAlpha ((juce::uint8) 128) : ampColours[i]);
        g.drawFittedText (ampTexts[i], displayOffset.x + ampPositions[i].x, displayOffset.y + ampPositions[i].y, w, h,
                          juce::Justification::centredLeft, 1, 1.0f);
    }
}

//==============================================================================
void PresetDisplayComponent::showNumberEditor (bool show)
{
    if (numberEditor == nullptr || numberEditor->isVisible() == show)
        return;
    numberEditor->setVisible (show);
    if (! show)
        return;

    auto* host = findHost();
    auto* presets = PresetManager::getInstance();
    const int shown = host != nullptr ? host->getShownPresetNumber() : 1;
    numberAtEditStart = AssetUtilities::getInstance()->getPresetNumberText (shown - 1, false, true, presets->getSourceDocument());
    startEditing (*numberEditor, numberAtEditStart);
}

void PresetDisplayComponent::startEditing (MagnifiableTextEditor& editorToOpen, const juce::String& text)
{
    listenToEditorWindow();
    auto* editor = editorToOpen.getTextEditor();
    editor->setText (text, true);
    editor->setSelectAllWhenFocused (true);
    editor->setVisible (true);
    editor->setReadOnly (false);
    editor->selectAll();
    editor->setFont (juce::Font (18.0f));
    if (isShowing())
        editor->grabKeyboardFocus();
}

void PresetDisplayComponent::showNameEditor (bool show)
{
    if (nameEditor == nullptr || nameEditor->isVisible() == show)
        return;
    nameEditor->setVisible (show);
    if (! show)
        return;

    auto* host = findHost();
    nameAtEditStart = (host != nullptr ? host->getShownPresetName() : juce::String()).trimEnd();
    startEditing (*nameEditor, nameAtEditStart);
}

void PresetDisplayComponent::buttonClicked (juce::Button* button)
{
    if (button == presetMenuButton.get())
        showBankMenu();
    else if (button == nameEditButton.get())
        showNameEditor (true);
    else if (button == numberEditButton.get())
        showNumberEditor (true);
}

//==============================================================================
int PresetDisplayComponent::parseTypedPresetIndex (const juce::String& text, int displayOffset, int limit)
{
    // Only a number is a preset: digits, a bank letter, or a bank letter and digits. Anything
    // else (nothing typed, "xyz") would read as 0 and recall the first preset.
    const auto digits = text.substring (text.isNotEmpty() && juce::String ("ABCabc").containsChar (text[0]) ? 1 : 0);
    if (text.isEmpty() || ! digits.containsOnly ("0123456789"))
        return -1;

    const int trailing = text.getTrailingIntValue();
    int index;
    if (text.containsAnyOf ("ABCabc"))
    {
        const int base = text.containsAnyOf ("Aa") ? 0 : text.containsAnyOf ("Bb") ? 128 : 256;
        index = base;
        if (text.length() > 1)
        {
            // A number below the bank's first ("B0" with offset 1) names no preset of that bank.
            const int withinBank = trailing - displayOffset;
            if (withinBank < 0)
                return -1;
            index += withinBank % 128;
        }
    }
    else
    {
        index = trailing - displayOffset;
    }
    return juce::isPositiveAndBelow (index, limit) ? index : -1;
}

int PresetDisplayComponent::typedNumberLimit()
{
    auto* presets = PresetManager::getInstanceWithoutCreating();
    if (presets == nullptr)
        return 0;
    switch (presets->getSourceType())
    {
        case PresetManager::processorSource:  return PresetManager::numSlots;
        case PresetManager::bankFileSource:   return PresetManager::slotsPerBank;
        default:                              return juce::jlimit (0, (int) PresetManager::numSlots, presets->getPresetCount());
    }
}

juce::String PresetDisplayComponent::typedNumberRefusal (const juce::String& text, int displayOffset, int limit, bool banks)
{
    const auto first = juce::String (displayOffset), last = juce::String (limit - 1 + displayOffset);
    juce::String words = "\"" + text + "\" names no preset of this source";
    if (limit <= 0)
        return words + ": it holds none.";
    words << ": type a number from " << first << " to " << last;
    if (banks)
        words << ", or a bank letter A, B or C with a number from " << first << " to " << juce::String (127 + displayOffset)
              << " (as B5)";
    return words + ".";
}

void PresetDisplayComponent::storeNumberEdit()
{
    const auto text = numberEditor->getTextEditor()->getText();
    if (findHost() == nullptr || text == numberAtEditStart)
        return;
    // A number outside the source, or text that is none, is refused: the display keeps the
    // preset it shows, and says why, or a slip of the keyboard would look like a dead field.
    const int limit = typedNumberLimit();
    const int index = parseTypedPresetIndex (text, presetDisplayOffset.load(), limit);
    if (index >= 0)
    {
        if (recall)
            recall (index + 1);
        return;
    }
    if (text.trim().isNotEmpty())
    {
        auto* presets = PresetManager::getInstanceWithoutCreating();
        const bool banks = presets != nullptr && presets->getSourceType() == PresetManager::processorSource;
        ModalRunner::showMessage (juce::MessageBoxIconType::InfoIcon, "Preset Number...",
                                  typedNumberRefusal (text, presetDisplayOffset.load(), limit, banks)
                                      + " The strip keeps the preset it shows.");
    }
}

void PresetDisplayComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (nameEditor != nullptr && &editor == nameEditor->getTextEditor() && nameEditor->isVisible())
    {
        showNameEditor (false);
        auto* host = findHost();
        if (host != nullptr && editor.getText() != nameAtEditStart)
        {
            PresetManager::getInstance()->renameCurrentPreset (editor.getText());
            host->refreshPresetInfo();
        }
    }
    else if (numberEditor != nullptr && &editor == numberEditor->getTextEditor() && numberEditor->isVisible())
    {
        showNumberEditor (false);
        storeNumberEdit();
    }
}

void PresetDisplayComponent::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (nameEditor != nullptr && &editor == nameEditor->getTextEditor())
        showNameEditor (false);
    else if (numberEditor != nullptr && &editor == numberEditor->getTextEditor())
        showNumberEditor (false);
    escapePressed = true;
}

void PresetDisplayComponent::textEditorFocusLost (juce::TextEditor& editor)
{
    // Leaving an editor discards the edit; only Return stores.
    if (nameEditor != nullptr && &editor == nameEditor->getTextEditor())
        showNameEditor (false);
    else if (numberEditor != nullptr && &editor == numberEditor->getTextEditor())
        showNumberEditor (false);
    escapePressed = false;
}

//==============================================================================
void PresetDisplayComponent::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    auto* pressed = e.eventComponent;
    if (nameEditor != nullptr && nameEditor->isVisible())
    {
        const bool inside = pressed == nameEditor.get() || nameEditor->isParentOf (pressed) || pressed == nameEditButton.get();
        if (! inside)
            showNameEditor (false);
    }
    else if (numberEditor != nullptr && numberEditor->isVisible())
    {
        const bool inside = pressed == numberEditButton.get() || (numberEditButton != nullptr && numberEditButton->isParentOf (pressed));
        if (! inside)
            showNumberEditor (false);
    }
}

void PresetDisplayComponent::mouseDrag (const juce::MouseEvent& e)
{
    const bool fromChild = e.eventComponent != this && isParentOf (e.eventComponent);
    const bool editing = (nameEditor != nullptr && nameEditor->isVisible()) || (numberEditor != nullptr && numberEditor->isVisible());
    if (! e.mouseWasDraggedSinceMouseDown() || dragStarted || ! fromChild || editing)
        return;
    if (juce::DragAndDropContainer::findParentDragContainerFor (this) == nullptr)
        return;
    dragStarted = true;
    startDragging (juce::var (juce::String()), this, juce::ScaledImage(), true);
}

void PresetDisplayComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.eventComponent != this || presetDisplaySourceType() == PresetManager::singleFileSource)
        return;
    if (numberEditor == nullptr || ! numberEditor->isVisible())
        return;

    // Stepping the open number editor recalls nothing until the edit is stored.
    auto* presets = PresetManager::getInstance();
    auto* source = presets->getSourceDocument();
    const int count = presets->getSourceType() == PresetManager::processorSource ? PresetManager::slotsPerBank
                                                                                 : (source != nullptr ? source->getNumAssets() : 0);
    if (count <= 0)
        return;
    auto* editor = numberEditor->getTextEditor();
    int n = editor->getText().getTrailingIntValue() - presetDisplayOffset.load();
    n += wheel.deltaY > 0.0f ? 1 : -1;
    if (n < 0)
        n = count - 1;
    else if (n >= count)
        n = 0;
    editor->setText (AssetUtilities::getInstance()->getPresetNumberText (n, false, true, source), true);
}

bool PresetDisplayComponent::isEditorVisible() const
{
    return (nameEditor != nullptr && nameEditor->isVisible()) || (numberEditor != nullptr && numberEditor->isVisible());
}

bool PresetDisplayComponent::letsStripStepWithWheel (const juce::MouseEvent& e) const
{
    if (isEditorVisible())
        return false;
    if (PSMMouseWheel.load() == 2 && numberEditButton != nullptr)
        return e.getEventRelativeTo (const_cast<PresetDisplayComponent*> (this)).x < numberEditButton->getRight();
    return true;
}
