#include "controlstrip/ControlLayoutManager.h"
#include "widgets/Wyn_MagnifierContainer.h"
#include "controlstrip/BankSync.h"
#include "controlstrip/ControlComponent.h"
#include "controlstrip/ControlStripButton.h"
#include "uiframe/iEditorRoot.h"
#include "config/ModalRunner.h"
#include "library/AssetUtilities.h"
#include "manager/SaveBankAsDialog.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "platform/KeyboardState.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "widgets/KestrixMeterStereo.h"
#include "widgets/KestrixReadout.h"

namespace
{
    bool isStripButton (juce::Button* clicked, const ControlLayoutManager& strip, const char* name)
    {
        return clicked != nullptr && clicked == strip.findWidget (name);
    }

    void toggleSetting (std::atomic<int>& setting)
    {
        setting = setting.load() == 1 ? 0 : 1;
    }
}

//==================================================================================================
void ControlLayoutManager::buttonClicked (juce::Button* button)
{
    auto* presets = presetManager();

    if (isStripButton (button, *this, "snapshotButton"))
    {
        if (presets != nullptr)
            presets->takeSnapshot();
    }
    else if (isStripButton (button, *this, "powerButton"))
    {
        // On is audible: the output mute (parameter 1004) goes off, and on again when switched off.
        document.setParameterNotifyingHost (KestrixFilter::outputMuteIndex, button->getToggleState() ? 0.0f : 1.0f);
    }
    else if (isStripButton (button, *this, "presetUpButton"))
    {
        stepPreset (1);
    }
    else if (isStripButton (button, *this, "presetDownButton"))
    {
        stepPreset (-1);
    }
    else if (isStripButton (button, *this, "settingsButton"))
    {
        if (hooks().utilitiesMenu)
            hooks().utilitiesMenu (button);
    }
    else if (isStripButton (button, *this, "OMButton"))
    {
        showAssetManagerAtSource (iEditorRoot::componentHolding (*this));
    }
    else if (isStripButton (button, *this, "helpButton"))
    {
        if (hooks().helpMenu)
            hooks().helpMenu (button);
    }
    else if (isStripButton (button, *this, "tunerButton"))
    {
        const bool on = button->getToggleState();
        if (hooks().setTunerHidden)
            hooks().setTunerHidden (! on, *this);
        else if (auto* editor = iEditorRoot::holding (*this))
            editor->setTunerHidden (! on);
        // The processor's tuner switch takes 1, not 0, for off.
        sendController (tunerCC.load(), on ? 127 : 1);
    }
    else if (isStripButton (button, *this, "tempoButton"))
    {
        tapTempo();
    }
    else if (isStripButton (button, *this, "sourceButton"))
    {
        if (presets != nullptr)
            presets->showSourceMenu (button);
        refreshPresetText();
    }
    else if (isStripButton (button, *this, "recallButton"))
    {
        if (presets != nullptr)
            presets->showRecallMenu (button, presetNumber);
    }
    else if (isStripButton (button, *this, "saveAsButton"))
    {
        showStoreMenu (button);
    }
    else if (isStripButton (button, *this, "saveButton"))
    {
        if (presets != nullptr)
        {
            const bool databaseOnly = bankEditSaveToDBOnly.load() != 0
                                      && presets->getSourceType() == PresetManager::bankFileSource;
            presets->storePreset (presetNumber, databaseOnly ? PresetManager::storeToDatabaseOnly
                                                             : PresetManager::storeToSource);
        }
    }
}

void ControlLayoutManager::showStoreMenu (juce::Component* button)
{
    auto* presets = presetManager();
    if (presets == nullptr)
        return;

    const int n = presetNumber;
    const int source = presets->getSourceType();
    const bool bankFile = source == PresetManager::bankFileSource;
    juce::PopupMenu menu;
    menu.addItem (1, "Save To New Location...");
    menu.addSeparator();

    if (platform::currentModifiers().isCtrlDown())
    {
        if (bankFile)
        {
            menu.addItem (21, "Save Preset to Database Only");
            menu.addItem (20, "Save Entire Bank");
            menu.addSeparator();
            menu.addItem (23, "Save Button Saves to Database Only", true, bankEditSaveToDBOnly.load() != 0);
            menu.addItem (22, "Auto-Save to Database on Preset Change", true, bankEditAutoSaveToDB.load() != 0);
        }
        else if (source == PresetManager::processorSource)
        {
            menu.addItem (21, "Save Preset to Database Only");
            menu.addSeparator();
            menu.addItem (22, "Auto-Save to Database on Preset Change", true, bankEditAutoSaveToDB.load() != 0);
            menu.addItem (24, "Auto-Save to Hardware on Preset Change", true, KestrixBankEditAutoSave.load() != 0);
        }
    }

    menu.addSeparator();
    menu.addItem (2, "Refresh To Hardware");
    if (bankFile)
    {
        juce::String number;
        if (auto* utilities = AssetUtilities::getInstance())
            number = utilities->getPresetNumberText (n - 1, true, true, presets->getSourceDocument());
        menu.addItem (3, "Kestrix Preset - " + number + " : " + presets->getPresetNameText (n, false));
    }
    menu.addSeparator();
    menu.addItem (4, "Export To Preset File");
    menu.addItem (5, "Export To CSV File");
    menu.addSeparator();
    menu.addItem (6, "Auto-Audition on Preset Change / Import", true, autoAuditionPreset.load() != 0);
    menu.addItem (7, "Auto-Audition at Numbered Location", autoAuditionPreset.load() != 0,
                  autoAuditionPresetNumbered.load() != 0);
    if (bankFile)
    {
        menu.addSeparator();
        menu.addItem (10, "Send Bank To Hardware...");
    }

    const int choice = ModalRunner::showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (button));
    switch (choice)
    {
        case 1:  presets->storePreset (n, PresetManager::storeToNewLocation); break;
        case 2:  presets->storePreset (n, PresetManager::storeToEditBuffer); break;
        case 3:  presets->storePreset (n, PresetManager::storeToNumberedPreset); break;
        case 4:  presets->storePreset (n, PresetManager::exportToPresetFile); break;
        case 5:  presets->storePreset (n, PresetManager::exportToCSV); break;
        case 20: presets->storePreset (n, PresetManager::storeToSource); break;
        case 21: presets->storePreset (n, PresetManager::storeToDatabaseOnly); break;
        case 6:  toggleSetting (autoAuditionPreset); break;
        case 7:  toggleSetting (autoAuditionPresetNumbered); break;
        case 22: toggleSetting (bankEditAutoSaveToDB); break;
        case 23: toggleSetting (bankEditSaveToDBOnly); break;
        case 24: toggleSetting (KestrixBankEditAutoSave); break;
        case 10:
        {
            // The processor's bank is overwritten only by SAVE: Return cancels.
            const int result = SaveBankAsDialog::chooseTargetBank (SaveBankAsDialog::bankFileTitle, this);
            if (result > 0)
                presets->sendBankToDevice (result - 1);
            break;
        }
        default: break;
    }
}

//==================================================================================================
void ControlLayoutManager::stepPreset (int direction)
{
    auto* presets = presetManager();
    if (presets == nullptr)
        return;

    const int count = presets->getPresetCount();
    previousPresetNumber = presetNumber;
    presetNumber += direction;
    if (direction > 0 && presetNumber >= count + 1)
        presetNumber = 1;
    else if (direction < 0 && presetNumber < 1)
        presetNumber = count;
    presetNumber = juce::jlimit (1, PresetManager::numSlots, presetNumber);
    lastSteppedNumber = presetNumber;

    presetText = presets->getPresetNameText (presetNumber, false);
    refreshPresetText();
    // Clicks within the period only move the number: the recall takes the one the user stopped at.
    startTimer (deferredRecallTimer, presets->getSourceType() == PresetManager::processorSource ? 333 : 1);
}

int ControlLayoutManager::takeWheelSteps (float deltaY) noexcept
{
    // A delta that makes a step on its own moves by it (the 2.86 factor); small ones, as X11 sends
    // (0.195 a notch), add up, one step per notch.
    constexpr float notch = 0.19f;
    const int direct = (int) (deltaY * wheelFactor);
    if (direct != 0)
    {
        wheelRemainder = 0.0f;
        return direct;
    }

    if (wheelRemainder != 0.0f && (wheelRemainder > 0.0f) != (deltaY > 0.0f))
        wheelRemainder = 0.0f;
    wheelRemainder += deltaY;
    if (std::abs (wheelRemainder) < notch)
        return 0;

    const int steps = wheelRemainder > 0.0f ? 1 : -1;
    wheelRemainder = 0.0f;
    return steps;
}

void ControlLayoutManager::stepShownPresetByWheel (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    auto* presets = presetManager();
    if (presets == nullptr || isDisplayEditing() || presets->getSourceType() == PresetManager::singleFileSource)
        return;

    const int steps = takeWheelSteps (wheel.deltaY);
    if (steps == 0)
        return;

    const int count = presets->getPresetCount();
    presetNumber += steps;
    if (presetNumber >= count + 1)
        presetNumber = 1;
    else if (presetNumber <= 0)
        presetNumber = count;

    if (presetNumber >= 0)
        presetText = presets->getPresetNameText (presetNumber, false);
    refreshPresetText();
    startTimer (deferredRecallTimer, 333);
}

void ControlLayoutManager::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const bool overDisplay = presetDisplay != nullptr
                             && (e.eventComponent == presetDisplay || presetDisplay->isParentOf (e.eventComponent));
    if (overDisplay && displayLetsWheelStep (e))
        stepShownPresetByWheel (e, wheel);
    else if (e.eventComponent == this)
        juce::Component::mouseWheelMove (e, wheel);
}

void ControlLayoutManager::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && e.eventComponent == findWidget ("tempoButton"))
    {
        if (hooks().tempoDialog && hooks().tempoDialog (*this))
            startTimer (applyTempoFieldTimer, 1);
        return;
    }

    // A click elsewhere ends editing the preset name.
    if (e.eventComponent == this || presetDisplay == nullptr || ! presetDisplay->isParentOf (e.eventComponent))
        if (e.eventComponent != presetDisplay)
            hideDisplayNameEditor();
}

void ControlLayoutManager::mouseDrag (const juce::MouseEvent& e)
{
    if (presetDisplay == nullptr || ! e.mouseWasDraggedSinceMouseDown() || e.eventComponent != presetDisplay)
        return;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (presetDisplay))
        if (! container->isDragAndDropActive())
            container->startDragging ({}, presetDisplay, juce::ScaledImage(), true);
}

bool ControlLayoutManager::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const int code = key.getKeyCode();
    if ((code != 'S' && code != 's') || ! key.getModifiers().isCtrlDown())
        return false;

    if (auto* presets = presetManager())
    {
        if (key.getModifiers().isShiftDown())
            presets->takeSnapshot();
        else
            presets->storePreset (presetNumber, PresetManager::storeToSource);
    }
    return true;
}

void ControlLayoutManager::registerKeyListener()
{
    // Ctrl+S belongs to the editor's own window, whichever window is in front.
    auto* editor = iEditorRoot::componentHolding (*this);
    juce::Component* window = nullptr;
    if (editor != nullptr)
        window = Wyn_MagnifierContainer::findHostWindow (*editor);
    if (window == nullptr && editor != nullptr)
        window = editor;   // the editor is a window of its own
    if (window == nullptr || window == keyWindow.getComponent())
        return;

    if (keyWindow != nullptr)
        keyWindow->removeKeyListener (this);
    keyWindow = window;
    window->addKeyListener (this);
}

void ControlLayoutManager::parentHierarchyChanged()
{
    registerKeyListener();
}

//==================================================================================================
void ControlLayoutManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    applyDeviceSwitches();

    if (source == &document)
    {
        cacheLevels();
    }
    else if (auto* tempo = getField ("tempoField"); tempo != nullptr && source == tempo)
    {
        const int bpm = tempo->getText().getIntValue();
        setTempoFromInterval (bpm > 0 ? 60000.0 / bpm : 0.0);
        tapPending = false;
        tapTempo();
        startTimer (secondTapTimer, beatPeriodMs);
    }
    else if (auto* input = getStereoMeter ("inputMeter"); input != nullptr && source == input)
    {
        document.setParameterNotifyingHost (KestrixFilter::inputLevelIndex, (float) input->getValue());
    }
    else if (auto* output = getStereoMeter ("outputMeter"); output != nullptr && source == output)
    {
        document.setParameterNotifyingHost (KestrixFilter::outputLevelIndex, (float) output->getValue());
    }
    else if (protocol != nullptr && source == protocol && skinRead)
    {
        updateSourceDisplay();
    }

    registerKeyListener();
}

//==================================================================================================
void ControlLayoutManager::refreshPresetText()
{
    if (auto* presets = presetManager())
    {
        if (presets->getSourceType() != PresetManager::singleFileSource)
            presetText = presets->getPresetNameText (presetNumber, false);
        else if (presetText.isEmpty())
            presetText = presets->getPresetNameText (presetNumber, false);
    }

    if (skinRead)
    {
        applyDisplayBounds();
        updateSourceDisplay();
    }
}

void ControlLayoutManager::updateSourceDisplay()
{
    auto* presets = presetManager();
    if (presets == nullptr)
        return;

    if (auto* source = getButton ("sourceButton"))
    {
        const int type = presets->getSourceType();
        if (type == 0 || type == 1 || type == 2 || type == 4 || type == 6)
            source->setButtonText (PresetManager::getSourceButtonText (type));
    }
    if (auto* field = getField ("sourceField"))
    {
        auto text = presets->getSourceFieldText();
        const int type = presets->getSourceType();
        if (type == PresetManager::bankFileSource || type == PresetManager::presetFolderSource)
            text = fitPathToField (*field, text);
        field->setText (text);
    }
}

juce::String ControlLayoutManager::fitPathToField (const KestrixReadout& field, const juce::String& path)
{
    // A path longer than the field would be cut where the field ends, in the middle of a folder's
    // name: its first folders give way ("...") so that the file's (or folder's) own name shows.
    if (path.isEmpty() || field.showsWhole (path))
        return path;

    const auto separator = juce::File::getSeparatorString();
    juce::StringArray parts;
    parts.addTokens (path, separator, {});
    parts.removeEmptyStrings();
    if (parts.isEmpty())
        return path;

    for (int first = 1; first < parts.size(); ++first)
    {
        const auto tail = "..." + separator + parts.joinIntoString (separator, first);
        if (field.showsWhole (tail))
            return tail;
    }
    return parts[parts.size() - 1];
}

//==================================================================================================
AssetDB* ControlLayoutManager::getDB()
{
    auto* presets = presetManager();
    if (presets == nullptr)
        return nullptr;
    // Only a lookup: a drag that passes over the strip and is dropped nowhere changes nothing.
    return presets->getSourceDocument();
}

juce::Array<int>& ControlLayoutManager::getSelectedIndexes()
{
    selection.clear();
    if (auto* presets = presetManager())
    {
        int index = presets->getCurrentPresetNumber() - 1;
        const int type = presets->getSourceType();
        if (type == PresetManager::processorSource || type == PresetManager::bankFileSource)
            index %= PresetManager::slotsPerBank;
        selection.add (index);
    }
    return selection;
}

int ControlLayoutManager::getFirstSelectedIndex()
{
    const auto& indexes = getSelectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.getFirst();
}

//==================================================================================================
void ControlLayoutManager::startBankSync (int bank)
{
    if (syncAndBackupThread != nullptr)
        BankSync::start (*syncAndBackupThread, bank, iEditorRoot::componentHolding (*this));
}

void ControlLayoutManager::refreshPresetInfo()
{
    if (auto* unit = ControlComponent::findEnclosing (this))
        unit->refreshPresetInfo();
}

void ControlLayoutManager::setTunerButtonState (bool off)
{
    if (auto* tuner = getButton ("tunerButton"))
    {
        const bool wasOn = tuner->getToggleState();
        tuner->setToggleState (! off, wasOn ? juce::sendNotification : juce::dontSendNotification);
    }
}
