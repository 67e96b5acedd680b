#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The "CTRL" page: the controller numbers the program sends for the tempo tap, the tuner and
    the looper switches. The first generation has two loopers of five numbers each, the second
    one looper with numbers of its own. A number is 1 to 127; a stored value the page cannot
    show stays as it is, and 0 means that nothing is sent.                                   */
class CTRLTabComponent : public juce::Component,
                         private juce::ComboBox::Listener
{
public:
    explicit CTRLTabComponent (juce::AudioDeviceManager* unusedDeviceManager = nullptr);
    ~CTRLTabComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // Whether a controller setting names a controller to send (0, the unset value, sends nothing).
    static bool isSendableController (int number) noexcept   { return number >= 1 && number <= 127; }

    // A controller box (items "1" to "127", id = number) shows a stored number it can show,
    // announced asynchronously so that it is stored once more when the page is up; any other
    // value is left as it is and the box shows nothing.
    static void showController (juce::ComboBox& box, const std::atomic<int>& setting);

    // Stores a box's choice: a typed number counts like the item it names; text that names no
    // controller is refused and the stored number shown again.
    static void applyControllerChoice (juce::ComboBox& box, std::atomic<int>& setting);

    // The box of a component name from the table ("tempoCC", "looper1Stack", ...), or null.
    juce::ComboBox* findBox (const juce::String& name) const;
    int getNumBoxes() const noexcept   { return boxes.size(); }

private:
    struct Row
    {
        juce::ComboBox* box = nullptr;
        std::atomic<int>* setting = nullptr;
    };

    void comboBoxChanged (juce::ComboBox* box) override;
    void addGroup (const juce::String& title, const juce::StringArray& labels, const juce::StringArray& names,
                   std::initializer_list<std::atomic<int>*> settings);

    juce::OwnedArray<juce::GroupComponent> groups;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::ComboBox> boxes;
    juce::Array<Row> rows;

    JUCE_DECLARE_NON_COPYABLE (CTRLTabComponent)
};
