#pragma once

#include "uiframe/FocusHandOn.h"
#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class PresetManager;
class AssetDB;

/*  "Save Preset...": where to save the edited preset and under which name. In slot mode (the
    processor's banks or a bank file) a preset selector picks the slot; in file mode (a preset
    folder) a file field names the new .syx file, linked to the preset name while the link is on.
    The dialog only collects the choice; the preset manager saves afterwards.                  */
class SavePresetDialog : public juce::Component,
                         public juce::ComboBox::Listener,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener
{
public:
    SavePresetDialog (PresetManager& presetManager, int sourceType);
    ~SavePresetDialog() override;

    // The preset manager's save dialog for preset n (its runSavePresetDialog service): runs the
    // dialog modally; true when the user saved, the manager's save target then set; a cancel
    // sets the manager's cancelled flag.
    static bool run (PresetManager& presetManager, int presetNumber);

    bool isFileMode() const noexcept   { return fileMode; }

    // What the dialog chose (valid after SAVE or CANCEL); result 1 for SAVE, 0 for CANCEL. A
    // slot mode save number of 0 means no slot is chosen (a typed number was refused): SAVE then
    // says so and stays.
    int getSaveNumber() const noexcept              { return saveNumber; }
    const juce::String& getSaveName() const noexcept    { return saveName; }
    const juce::String& getSaveFile() const noexcept    { return saveFile; }
    int getResult() const noexcept                  { return result; }

    // Children, for the preset manager's tests and the snapshot.
    juce::ComboBox* getPresetSelector() const noexcept        { return presetSelector.get(); }
    juce::TextEditor& getNameField() const noexcept           { return *nameField; }
    juce::TextEditor* getFileField() const noexcept           { return fileField.get(); }
    juce::ToggleButton* getLinkToggle() const noexcept        { return linkToggle.get(); }
    juce::ToggleButton* getBankFileToggle() const noexcept    { return bankFileToggle.get(); }
    juce::ToggleButton* getProcessorToggle() const noexcept   { return processorToggle.get(); }
    juce::ToggleButton& getOpenAfterToggle() const noexcept   { return *openAfterToggle; }
    juce::Button& getSaveButton() const noexcept              { return *saveButton; }
    juce::Button& getCancelButton() const noexcept            { return *cancelButton; }
    juce::Button* getResetButton() const noexcept             { return resetButton.get(); }
    juce::Button* getBrowseButton() const noexcept            { return browseButton.get(); }
    juce::File getSaveFolder() const;

    // The first of NAME.syx, NAME(2).syx, NAME(3).syx ... that does not exist in the folder.
    static juce::File firstFreePresetFile (const juce::File& folder, const juce::String& name);
    // The preset menu for the source, shown at the selector; its result is selected.
    void showPresetMenu();

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override   {}
    void resized() override;
    void paint (juce::Graphics&) override   {}

    static constexpr int dialogWidth = 360, dialogHeight = 200, onlineExtraHeight = 60;

private:
    // An editable box whose own list never opens: a press opens the dialog's preset menu instead.
    class PresetSelector : public juce::ComboBox
    {
    public:
        std::function<void()> onPopup;
        void showPopup() override   { if (onPopup) onPopup(); }
    };
    void finish (int modalResult);
    void linkFromField (juce::TextEditor& changed);
    juce::String numberText (int index) const;
    // How many slots the source holds (a bank file 128, the processor 384), the preset number a
    // typed text names among them (0: none), and the words that refuse one.
    int slotCount() const;
    int typedPresetNumber (const juce::String& typed) const;
    void refuseTypedNumber (const juce::String& typed);
    int numberRefusals = 0;
    // The typed text last refused: its change message, when it comes after SAVE took the text
    // already, says nothing twice.
    juce::String refusedText;

    PresetManager& presets;
    std::unique_ptr<juce::Label> presetNumberLabel, presetNameLabel;
    std::unique_ptr<PresetSelector> presetSelector;
    std::unique_ptr<OrvoTextButton> saveButton, cancelButton;
    std::unique_ptr<juce::TextEditor> nameField;
    std::unique_ptr<TickBox> bankFileToggle, processorToggle, openAfterToggle;
    std::unique_ptr<OrvoTextButton> browseButton;
    std::unique_ptr<juce::TextEditor> fileField;
    juce::String startingName, startingFileName, filePath;
    // Kept apart from the file path: an empty folder has no preset file to take it from.
    juce::File saveFolder;
    std::unique_ptr<OrvoTextButton> resetButton;
    juce::TextEditor* lastEditedField = nullptr;
    std::unique_ptr<TickBox> linkToggle;
    bool uniqueNameMade = false;
    // What the fields said after the last link: a field that differs changed since.
    juce::String linkedName, linkedFile;

    bool fileMode = false;
    int sourceType = 0;
    AssetDB* source = nullptr;
    int saveNumber = 0, result = 0;
    juce::String saveName, saveFile;
    // The name field takes the keyboard when the window opens.
    std::unique_ptr<FocusHandOn> focusHandOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetDialog)
};
