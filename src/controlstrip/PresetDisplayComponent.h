#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class SkinManager;
class AssetDB;
class MagnifiableTextEditor;
class PresetDisplayHost;

/*  The preset field of the control strip: the number and name of the preset the strip shows
    (dimmed while that preset is not in step with the processor) and the names of its two amp
    blocks. The number and the name can be edited in place, the bank menu picks a preset of the
    source, the current preset can be dragged out as files and preset files dropped on it.
    Its whole look comes from the skin's "presetDisplay" widget.

    The shown preset is the strip's (PresetDisplayHost); the display asks the preset manager for
    the source. Every listener registration it makes is removed when it goes.                   */
class PresetDisplayComponent : public juce::Component,
                               public iSkinableComponent,
                               public juce::Button::Listener,
                               public juce::TextEditor::Listener,
                               public juce::MultiTimer,
                               public juce::DragAndDropContainer,
                               public juce::FileDragAndDropTarget
{
public:
    // Reads the skin of the given manager (the program's skin when null).
    explicit PresetDisplayComponent (SkinManager* skinManagerToUse = nullptr);
    ~PresetDisplayComponent() override;

    // --- the strip's calls --------------------------------------------------------------------
    void applySkin() override;
    void setCollapsed (bool shouldBeCollapsed);
    bool isCollapsed() const noexcept                    { return collapsed; }
    // Amp text 0 or 1: "AMP " + (index + 1) + " : " + the name (cut to 256 characters).
    void setAmpName (const juce::String& name, int index);
    juce::String getAmpText (int index) const            { return ampTexts[index]; }
    void showNumberEditor (bool show);
    void showNameEditor (bool show);
    bool isEditorVisible() const;
    // Lays the menu button, click areas and editors out again (the expanded layout).
    void applyBounds()                                   { layOutChildren(); repaint(); }
    MagnifiableTextEditor* getNameEditor() const noexcept    { return nameEditor.get(); }
    MagnifiableTextEditor* getNumberEditor() const noexcept  { return numberEditor.get(); }
    juce::DrawableButton* getPresetMenuButton() const noexcept     { return presetMenuButton.get(); }
    juce::DrawableButton* getNumberEditButton() const noexcept     { return numberEditButton.get(); }
    juce::DrawableButton* getNameEditButton() const noexcept       { return nameEditButton.get(); }
    // Whether the strip steps its shown preset for this wheel event over the display: not while
    // an editor is open, nor over the name area when the wheel setting asks for the number only.
    bool letsStripStepWithWheel (const juce::MouseEvent& event) const;

    // --- what is drawn (read by paint; tests check them) --------------------------------------
    juce::String getNumberText() const;      // "001", "B129"
    juce::String getLineText() const;        // number text + " : " + the shown name
    juce::Colour getLineColour() const;      // full colour only while the preset is in step
    int getNumberWidth() const noexcept      { return numberWidth; }
    // The widest number the display draws; the number's click area is sized for it.
    static constexpr const char* widestNumberText = "B129";
    juce::Colour getFontColour() const noexcept   { return fontColour; }
    juce::Colour getAmpColour (int index) const noexcept   { return index == 0 ? amp1Colour : amp2Colour; }
    juce::Point<int> getTextOffset() const noexcept        { return textOffset; }
    juce::Point<int> getAmpPosition (int index) const noexcept   { return index == 0 ? amp1Position : amp2Position; }
    float getFontSize() const noexcept       { return fontSize; }
    const juce::Font* getLineFont() const noexcept   { return font.get(); }
    bool isSkinRead() const noexcept         { return skinRead; }

    // The 0-based index a typed number stands for ("B5" with offset 1 is 132, "A" is 0, "C" 256,
    // "12" 11); below 0 or at or above limit (the source's preset count) it is refused: -1.
    static int parseTypedPresetIndex (const juce::String& text, int displayOffset, int limit);
    // How many presets a typed number may reach for the current source.
    static int typedNumberLimit();
    // The words that refuse a typed text naming no preset: which numbers the source takes (with
    // the bank letters for the processor's banks). The strip and the save dialog share them.
    static juce::String typedNumberRefusal (const juce::String& text, int displayOffset, int limit, bool banks);

    // --- the bank menu (PresetDisplayMenu.cpp) --------------------------------------------------
    void showBankMenu();
    // Carries out a bank menu result: 1..9999 recalls that preset, 10000 and up start a sync.
    void performBankMenuResult (int result);

    // --- Component, listeners ------------------------------------------------------------------
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override   {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override   {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void timerCallback (int) override   {}

    // Drag out and files in (PresetDisplayDrag.cpp).
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&,
                                               juce::StringArray& files, bool& canMoveFiles) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    // The description a file drag is handed on with: "files " + the paths joined by ",".
    static juce::String describeFileDrag (const juce::StringArray& files);

    // --- seams for tests -------------------------------------------------------------------------
    // Recalls preset n (1-based) with the normal mode; the preset manager's unless replaced.
    void setRecaller (std::function<void (int number)> recaller)   { recall = std::move (recaller); }
    // The modifier keys at a drag out; the real-time keys unless replaced.
    static void setModifierSource (std::function<juce::ModifierKeys()> source);

    void readSkin();
    void clearSkinWidgets();

private:
    PresetDisplayHost* findHost() const;
    juce::Component* findEditorWindow() const;
    void listenToEditorWindow();
    void startEditing (MagnifiableTextEditor& editor, const juce::String& text);
    AssetDB* prepareDropHost (const juce::StringArray& files);
    juce::DragAndDropTarget* findDropTarget() const;
    void layOutChildren();
    void storeNumberEdit();
    std::unique_ptr<MagnifiableTextEditor> makeEditor (int maxChars, const juce::String& allowed);
    std::unique_ptr<juce::DrawableButton> makeClickArea (const juce::String& name, int w, int h);

    std::unique_ptr<juce::Font> amp1Font, amp2Font;
    juce::Colour amp1Colour, amp2Colour;
    float amp1FontSize = 0.0f, amp2FontSize = 0.0f;
    juce::Image background;
    std::unique_ptr<juce::Font> font;
    juce::Colour fontColour { 0xff425e01 };
    float fontSize = 0.0f;
    int numberWidth = 0;
    std::unique_ptr<juce::DrawableButton> presetMenuButton, nameEditButton, numberEditButton;
    juce::Point<int> presetMenuOffset, displayOffset, textOffset, amp1Position, amp2Position;
    std::unique_ptr<MagnifiableTextEditor> nameEditor, numberEditor;
    bool skinRead = false;
    juce::StringArray ampTexts { "NOT USED", "NOT USED" };
    juce::String nameAtEditStart, numberAtEditStart;
    SkinManager* skinManager = nullptr;
    juce::XmlElement* controlUnitSkin = nullptr;
    juce::XmlElement* controlUnitSkinCollapsed = nullptr;
    bool collapsed = true;
    bool escapePressed = false;
    bool dragStarted = false;

    juce::Component::SafePointer<juce::Component> listenedWindow;
    std::function<void (int)> recall;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDisplayComponent)
};
