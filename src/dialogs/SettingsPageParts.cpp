#include "dialogs/SettingsPageParts.h"
#include "dialogs/SettingsPageStyle.h"
#include "config/ModalRunner.h"
#include "uiframe/OrvoTextButton.h"
#include "widgets/Wyn_LookAndFeel.h"

namespace SettingsPageParts
{
void ValueBoxSlider::paintOverChildren (juce::Graphics& g)
{
    // The box's editor draws its own ring while it edits; the box itself draws none.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child); box != nullptr && box->isVisible() && box->hasKeyboardFocus (false))
        {
            auto accent = juce::Colour (0xffe8a33d);
            if (auto* look = dynamic_cast<Wyn_LookAndFeel*> (&getLookAndFeel()))
                accent = look->getFocusRingColour();
            Wyn_LookAndFeel::drawFocusRing (g, box->getBounds().toFloat(), accent);
        }
}

std::unique_ptr<juce::Label> makeLabel (const juce::String& text, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label>();
    SettingsPageStyle::styleLabel (*label, text, justification);
    return label;
}

std::unique_ptr<juce::GroupComponent> makeGroup (const juce::String& text)
{
    return std::make_unique<juce::GroupComponent> (juce::String(), text);
}

std::unique_ptr<juce::ComboBox> makeComboBox (const juce::String& name, bool editableText)
{
    auto box = std::make_unique<juce::ComboBox> (name);
    box->setEditableText (editableText);
    box->setJustificationType (juce::Justification::centredLeft);
    box->setTextWhenNothingSelected ({});
    box->setTextWhenNoChoicesAvailable ("(no choices)");
    // Return on the ringed box opens its list and nothing else, also for a box a page makes
    // after its dialog opened: the dialog's OK is not armed by it.
    OrvoTextButton::keepReturn (*box);
    return box;
}

std::unique_ptr<TickBox> makeToggle (const juce::String& text, bool ticked)
{
    auto toggle = std::make_unique<TickBox> (text);
    toggle->setToggleState (ticked, juce::dontSendNotification);
    return toggle;
}

std::unique_ptr<juce::Slider> makeMillisecondSlider (double minimum, double maximum)
{
    auto slider = std::make_unique<ValueBoxSlider>();
    slider->setRange (minimum, maximum, 1.0);
    slider->setSliderStyle (juce::Slider::LinearHorizontal);
    slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 96, 20);
    slider->setPopupDisplayEnabled (true, false, nullptr);
    slider->setTextValueSuffix (" ms");
    return slider;
}

int leadingNumber (const juce::String& text) noexcept
{
    auto t = text.trimStart();
    juce::int64 value = 0;
    for (auto c : t)
    {
        if (! juce::CharacterFunctions::isDigit (c))
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return (int) value;
}

juce::String browseForWorkspaceFolder (const juce::String& proposedPath)
{
    const juce::File proposed (proposedPath);
    if (! proposed.isDirectory())
        proposed.createDirectory();

    ModalRunner::FileRequest request;
    request.mode = ModalRunner::FileRequest::Mode::chooseFolder;
    request.title = workspaceChooserTitle;
    request.initial = proposed;
    request.workspacePath = proposedPath;

    const auto answer = ModalRunner::chooseFile (request);
    return answer.chosen ? answer.file.getFullPathName() : juce::String();
}
}
