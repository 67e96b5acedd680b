#include "dialogs/SavePresetDialog.h"
#include "library/AssetDB.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "library/OMXMLParserHelper.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "controlstrip/PresetDisplayComponent.h"
#include "controlstrip/PresetSourceMenu.h"

namespace
{
    juce::String savePresetPrintable (const juce::String& without)
    {
        juce::String chars;
        for (juce::juce_wchar c = 32; c < 127; ++c)
            if (! without.containsChar (c))
                chars += juce::String::charToString (c);
        return chars;
    }

    constexpr int savePresetFileMaxChars = 256;
}

SavePresetDialog::SavePresetDialog (PresetManager& presetManager, int type)
    : presets (presetManager), sourceType (type)
{
    source = presets.getSourceDocument();
    // The single preset of the first start is kept as a file too: it has no slot to go to.
    fileMode = sourceType == PresetManager::singleFileSource || (source != nullptr && source->getKind() == DB_FOLDER);

    const int current = presets.getCurrentPresetNumber();
    startingName = presets.getCurrentPresetName().trimEnd();
    if (auto* record = presets.getPresetAssetData (current))
        startingFileName = juce::File (record->path).getFileName();

    presetNumberLabel = std::make_unique<juce::Label> ("presetNumberLabel", fileMode ? "Preset File:" : "Preset Number:");
    presetNameLabel = std::make_unique<juce::Label> ("presetNameLabel", "Preset Name:");
    addAndMakeVisible (*presetNumberLabel);
    addAndMakeVisible (*presetNameLabel);

    if (! fileMode)
    {
        presetSelector = std::make_unique<PresetSelector>();
        presetSelector->setEditableText (true);
        // Only slots the source holds: a bank file's 128 (an item past them would name a slot the
        // store wraps onto another).
        for (int i = 0; i < slotCount(); ++i)
            presetSelector->addItem (numberText (i) + " (" + presets.getPresetNameText (i + 1, false) + ")", i + 1);
        presetSelector->setSelectedId (current, juce::dontSendNotification);
        presetSelector->setText (numberText (current - 1) + " (" + presets.getCurrentPresetName() + ")", juce::dontSendNotification);
        presetSelector->onPopup = [this] { showPresetMenu(); };
        presetSelector->addListener (this);
        addAndMakeVisible (*presetSelector);
        saveNumber = current;

        savePresetRemotely = 1;
        savePresetLocally = 0;
        if (sourceType == PresetManager::bankFileSource)
        {
            savePresetRemotely = 0;
            savePresetLocally = 1;
            processorToggle = std::make_unique<TickBox> ("Store Preset in Kestrix.");
            processorToggle->setToggleState (savePresetRemotely.load() != 0, juce::dontSendNotification);
            bankFileToggle = std::make_unique<TickBox> ("Save Preset in Bank File.");
            bankFileToggle->setToggleState (savePresetLocally.load() != 0, juce::dontSendNotification);
            for (auto* t : { processorToggle.get(), bankFileToggle.get() })
            {
                t->addListener (this);
                addAndMakeVisible (*t);
            }
        }
    }
    else
    {
        fileField = std::make_unique<juce::TextEditor> ("fileField");
        fileField->setInputRestrictions (savePresetFileMaxChars, savePresetPrintable ("*|\\:?/"));
        fileField->addListener (this);
        // No change message for the starting text: one still queued when the user (or a check)
        // types a name would copy the starting file's name back over it. The link below fills
        // both fields at once.
        fileField->setText (startingFileName, false);
        addAndMakeVisible (*fileField);

        linkToggle = std::make_unique<TickBox> ("Link Asset and File Names");
        resetButton = std::make_unique<OrvoTextButton> ("RESET");
        browseButton = std::make_unique<OrvoTextButton> ("BROWSE");
        for (juce::Button* b : { (juce::Button*) linkToggle.get(), (juce::Button*) resetButton.get(), (juce::Button*) browseButton.get() })
        {
            b->addListener (this);
            addAndMakeVisible (*b);
        }

        // The save folder starts as the source folder (the current preset's own folder when it
        // has a file). The single preset's file lies in the library's scratch folder, which the
        // next start empties, and a folder renamed or removed since takes nothing: the preset then
        // goes to the library's Presets folder.
        if (auto* record = source != nullptr ? source->getAssetUnchecked (current - 1, ASSET_ANY) : nullptr)
            filePath = record->path;
        if (juce::File::isAbsolutePath (filePath))
            saveFolder = juce::File (filePath).getParentDirectory();
        else if (source != nullptr && juce::File::isAbsolutePath (source->getLocationPath()))
            saveFolder = juce::File (source->getLocationPath());
        if (sourceType == PresetManager::singleFileSource || ! saveFolder.isDirectory())
        {
            auto* locations = OMXMLParserHelper::getInstance();
            const auto presetsFolder = locations != nullptr ? locations->getLocationSubPath (ORVOEDIT_PRESETS) : juce::String();
            saveFolder = juce::File::isAbsolutePath (presetsFolder) ? juce::File (presetsFolder) : juce::File();
            filePath.clear();
        }
        fileField->setTooltip (saveFolder.getFullPathName());
        if (filePath.isEmpty() && saveFolder != juce::File() && startingFileName.isNotEmpty())
            filePath = saveFolder.getChildFile (startingFileName).getFullPathName();
        savePresetRemotely = 0;
        savePresetLocally = 1;
    }

    nameField = std::make_unique<juce::TextEditor> ("nameField");
    nameField->setInputRestrictions (31, savePresetPrintable ({}));
    nameField->addListener (this);
    nameField->setText (startingName, false);
    addAndMakeVisible (*nameField);
    lastEditedField = nameField.get();

    saveButton = std::make_unique<OrvoTextButton> ("SAVE");
    saveButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton = std::make_unique<OrvoTextButton> ("CANCEL");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    openAfterToggle = std::make_unique<TickBox> ("Open New Preset After Saving.");
    openAfterToggle->setToggleState (openAfterSaveToNewLocation.load() != 0, juce::dontSendNotification);
    for (juce::Button* b : { (juce::Button*) saveButton.get(), (juce::Button*) cancelButton.get(), (juce::Button*) openAfterToggle.get() })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    setSize (dialogWidth, dialogHeight + (presets.isOnline() ? onlineExtraHeight : 0));
    // Typing goes into the name at once and replaces it, as in the manager's rename: the
    // window is not on screen yet, so the field takes the keyboard once the window has it.
    nameField->setWantsKeyboardFocus (true);
    nameField->setSelectAllWhenFocused (true);
    nameField->setExplicitFocusOrder (1);
    focusHandOn = std::make_unique<FocusHandOn> (*nameField);

    if (fileMode)
    {
        // The file takes the name (made unique in its folder), and the name then the file's
        // stem, so that both start out saying the same.
        linkToggle->setToggleState (true, juce::sendNotificationSync);
        linkFromField (*fileField);
        lastEditedField = nameField.get();
    }
}

SavePresetDialog::~SavePresetDialog()
{
    focusHandOn.reset();
    for (auto* field : { nameField.get(), fileField.get() })
        if (field != nullptr)
            field->removeListener (this);
    if (presetSelector != nullptr)
        presetSelector->removeListener (this);
}

juce::String SavePresetDialog::numberText (int index) const
{
    return AssetUtilities::getInstance()->getPresetNumberText (index, false, true, source);
}

juce::File SavePresetDialog::getSaveFolder() const
{
    return saveFolder;
}

juce::File SavePresetDialog::firstFreePresetFile (const juce::File& folder, const juce::String& name)
{
    auto candidate = folder.getChildFile (name + ".syx");
    for (int n = 2; candidate.exists(); ++n)
        candidate = folder.getChildFile (name + "(" + juce::String (n) + ").syx");
    return candidate;
}

//==============================================================================
void SavePresetDialog::showPresetMenu()
{
    PresetSourceMenu::Options options;
    options.numberFolderItems = true;
    const auto menu = PresetSourceMenu::build (sourceType, sourceType == PresetManager::processorSource ? nullptr : source, options);
    auto shownAt = juce::PopupMenu::Options().withTargetComponent (presetSelector.get());
    // A menu dismissed keeps the slot chosen: it never falls back to the preset being left.
    if (const int chosen = ModalRunner::showPopupMenu (menu, shownAt); chosen != 0)
        presetSelector->setSelectedId (chosen, juce::sendNotificationSync);
}

int SavePresetDialog::slotCount() const
{
    const bool bankFile = sourceType == PresetManager::bankFileSource || (source != nullptr && source->getKind() == DB_BANK_FILE);
    return bankFile ? PresetManager::slotsPerBank : PresetManager::numSlots;
}

int SavePresetDialog::typedPresetNumber (const juce::String& typed) const
{
    // The selector's own form, "059 (Name)": the number before the name counts.
    auto text = typed.trim();
    if (text.containsChar ('('))
        text = text.upToFirstOccurrenceOf ("(", false, false).trim();
    const int index = PresetDisplayComponent::parseTypedPresetIndex (text, presetDisplayOffset.load(), slotCount());
    return index >= 0 ? index + 1 : 0;
}

void SavePresetDialog::refuseTypedNumber (const juce::String& typed)
{
    ++numberRefusals;
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Save Preset...",
                              PresetDisplayComponent::typedNumberRefusal (typed.trim(), presetDisplayOffset.load(), slotCount(),
                                                                          slotCount() > PresetManager::slotsPerBank)
                                  + "\nNothing is saved until a preset number is chosen.");
}

void SavePresetDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box != presetSelector.get())
        return;
    const int id = box->getSelectedId();
    if (id != 0)
    {
        saveNumber = id;
        return;
    }

    // Typed text: a slot of the source by its number, as the strip's number field takes it. Text
    // that names none is refused in words and chooses nothing, so that SAVE cannot store over
    // the preset being left (or any slot chosen before) without the user choosing it again.
    const auto typed = box->getText();
    const int n = typedPresetNumber (typed);
    if (n < 1)
    {
        if (saveNumber < 1 && typed == refusedText)
            return;
        saveNumber = 0;
        refusedText = typed;
        refuseTypedNumber (typed);
        return;
    }
    box->setSelectedId (n, juce::sendNotificationSync);
    saveNumber = n;
}

void SavePresetDialog::linkFromField (juce::TextEditor& changed)
{
    if (&changed == nameField.get())
    {
        auto candidate = juce::File::createLegalFileName (nameField->getText()).substring (0, 128) + ".syx";
        if (! uniqueNameMade)
        {
            candidate = firstFreePresetFile (getSaveFolder(), candidate.dropLastCharacters (4)).getFileName();
            uniqueNameMade = true;
        }
        fileField->setText (candidate, false);
        lastEditedField = nameField.get();
    }
    else if (&changed == fileField.get())
    {
        nameField->setText (juce::File (fileField->getText()).getFileNameWithoutExtension(), false);
        lastEditedField = fileField.get();
    }
    filePath = getSaveFolder().getChildFile (fileField->getText()).getFullPathName().substring (0, savePresetFileMaxChars + getSaveFolder().getFullPathName().length() + 1);
    linkedName = nameField->getText();
    linkedFile = fileField->getText();
}

void SavePresetDialog::textEditorTextChanged (juce::TextEditor& editor)
{
    if (fileMode && linkToggle->getToggleState())
        linkFromField (editor);
}

void SavePresetDialog::buttonClicked (juce::Button* button)
{
    if (button == bankFileToggle.get())
        savePresetLocally = button->getToggleState() ? 1 : 0;
    else if (button == processorToggle.get())
        savePresetRemotely = button->getToggleState() ? 1 : 0;
    else if (button == openAfterToggle.get())
        openAfterSaveToNewLocation = button->getToggleState() ? 1 : 0;
    else if (button == resetButton.get())
    {
        linkToggle->setToggleState (false, juce::dontSendNotification);
        fileField->setText (startingFileName, false);
        nameField->setText (startingName, false);
        linkedName = startingName;
        linkedFile = startingFileName;
    }
    else if (button == linkToggle.get())
    {
        if (lastEditedField != nullptr)
            textEditorTextChanged (*lastEditedField);
    }
    else if (button == browseButton.get())
    {
        ModalRunner::FileRequest request;
        request.mode = ModalRunner::FileRequest::Mode::saveFile;
        request.title = "Select Preset File...";
        request.pattern = "*.syx";
        request.initial = firstFreePresetFile (getSaveFolder(), nameField->getText());
        const auto answer = ModalRunner::chooseFile (request);
        if (answer.chosen)
        {
            if (! answer.file.exists())
                answer.file.create();
            filePath = answer.file.getFullPathName();
            saveFolder = answer.file.getParentDirectory();
            fileField->setTooltip (saveFolder.getFullPathName());
            fileField->setText (answer.file.getFileName(), true);
        }
    }
    else if (button == saveButton.get())
        finish (1);
    else if (button == cancelButton.get())
        finish (0);
}

void SavePresetDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    finish (1);
}

void SavePresetDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    finish (0);
}

void SavePresetDialog::finish (int modalResult)
{
    if (fileMode)
    {
        // A field's change message comes after the key that changed it: Return or SAVE pressed
        // right after typing may come first, and the file would not yet follow the name.
        if (linkToggle->getToggleState())
        {
            if (nameField->getText() != linkedName)
                linkFromField (*nameField);
            else if (fileField->getText() != linkedFile)
                linkFromField (*fileField);
        }

        // A file needs a name of its own: ".syx" alone would be a hidden file with no name.
        const auto typed = fileField->getText().trim();
        const auto stem = typed.endsWithIgnoreCase (".syx") ? typed.dropLastCharacters (4).trim() : typed;
        if (modalResult == 1 && stem.isEmpty())
        {
            ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Save Preset...",
                                      "Please give the preset a file name.");
            return;
        }

        saveNumber = PresetManager::numSlots;
        saveFile = getSaveFolder().getChildFile (fileField->getText().substring (0, savePresetFileMaxChars)).getFullPathName();
    }
    else
    {
        // A number typed and not yet taken by the box (Return in the name field, a click on SAVE)
        // is taken, or refused, before the dialog closes.
        const int refusalsBefore = numberRefusals;
        if (modalResult == 1 && presetSelector->getSelectedId() == 0 && ! (saveNumber < 1 && presetSelector->getText() == refusedText))
            comboBoxChanged (presetSelector.get());
        if (presetSelector->getSelectedId() != 0)
            saveNumber = presetSelector->getSelectedId();
        if (modalResult == 1 && saveNumber < 1)
        {
            if (numberRefusals == refusalsBefore)
                refuseTypedNumber (presetSelector->getText());
            return;
        }
    }
    saveName = nameField->getText();
    result = modalResult;
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (modalResult);
}

void SavePresetDialog::resized()
{
    auto row = [this] (int i) { return juce::Rectangle<int> (10, 10 + i * 30, getWidth() - 20, 24); };
    auto r0 = row (0);
    presetNumberLabel->setBounds (r0.removeFromLeft (110));
    if (presetSelector != nullptr)
        presetSelector->setBounds (r0);
    if (fileField != nullptr)
    {
        browseButton->setBounds (r0.removeFromRight (70));
        r0.removeFromRight (6);
        fileField->setBounds (r0);
    }
    auto r1 = row (1);
    presetNameLabel->setBounds (r1.removeFromLeft (110));
    nameField->setBounds (r1);
    auto r2 = row (2);
    if (linkToggle != nullptr)
    {
        resetButton->setBounds (r2.removeFromRight (70));
        linkToggle->setBounds (r2);
    }
    if (bankFileToggle != nullptr)
        bankFileToggle->setBounds (r2);
    if (processorToggle != nullptr)
        processorToggle->setBounds (row (3));
    openAfterToggle->setBounds (row (processorToggle != nullptr ? 4 : 3));
    cancelButton->setBounds (getWidth() - 90, getHeight() - 34, 80, 24);
    saveButton->setBounds (getWidth() - 180, getHeight() - 34, 80, 24);
}

//==============================================================================
bool SavePresetDialog::run (PresetManager& presets, int presetNumber)
{
    // The dialog starts at the given preset; nothing of the request changes until SAVE.
    presets.setRecallTarget (presetNumber);
    SavePresetDialog dialog (presets, presets.getSourceType());

    ModalRunner::DialogRequest request;
    request.title = "Save Preset...";
    request.content = &dialog;
    request.background = juce::Colour (0xffd3d3d3);
    request.escapeCloses = true;
    request.resizable = false;
    request.centreAround = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    const int modalResult = ModalRunner::runDialog (request);

    if (modalResult == 0)
    {
        presets.setSaveDialogCancelled (true);
        return false;
    }
    presets.setSaveTarget (dialog.getSaveNumber(), dialog.getSaveName(), dialog.getSaveFile());
    return true;
}
