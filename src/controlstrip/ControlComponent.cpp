#include "controlstrip/ControlComponent.h"
#include "controlstrip/ControlLayoutManager.h"
#include "controlstrip/ControlStripSkin.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "document/KestrixFilter.h"

struct ControlComponent::TunerOffOnRecall : PresetManager::ReplacementListener
{
    TunerOffOnRecall (PresetManager& p, ControlLayoutManager& s) : presets (p), strip (s)   { presets.addReplacementListener (this); }
    ~TunerOffOnRecall() override   { presets.removeReplacementListener (this); }
    void editorPresetReplacing() override   { strip.setTunerButtonState (true); }

    PresetManager& presets;
    ControlLayoutManager& strip;
};

ControlComponent::ControlComponent (KestrixFilter& documentToShow, PresetManager& presets, ConfigManager& config,
                                    SkinManager& skins)
    : juce::Component ("ControlUnit"), document (documentToShow), presetManager (presets), configManager (config),
      skinManager (skins)
{
    readSkinBackground();

    layoutManager = std::make_unique<ControlLayoutManager> (document, skinManager);
    addAndMakeVisible (*layoutManager);
    tunerOffOnRecall = std::make_unique<TunerOffOnRecall> (presetManager, *layoutManager);

    document.addChangeListener (this);
    presetManager.addChangeListener (this);

    setSize (skinWidth, skinHeight);
    startTimer (juce::jmax (1, guiUpdateRate.load()));
}

ControlComponent::~ControlComponent()
{
    stopTimer();
    document.removeChangeListener (this);
    presetManager.removeChangeListener (this);
    tunerOffOnRecall.reset();
    // The strip goes first, with its timers, while the document it reads is still there.
    layoutManager.reset();
}

ControlComponent* ControlComponent::findEnclosing (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* unit = dynamic_cast<ControlComponent*> (c))
            return unit;
    return nullptr;
}

void ControlComponent::readSkinBackground()
{
    auto* root = skinManager.getEditorSkinRoot();
    auto backgroundOf = [root] (const char* sectionName)
    {
        auto* section = ControlStripSkin::findSection (root, sectionName);
        const auto name = section != nullptr ? section->getStringAttribute ("background") : juce::String();
        return getSkinImageByHash (name.hashCode64());
    };

    normalBackground = backgroundOf (ControlStripSkin::expandedSectionName);
    collapsedBackground = backgroundOf (ControlStripSkin::collapsedSectionName);
    background = collapsed ? collapsedBackground : normalBackground;
    skinWidth = 1024;
    skinHeight = collapsed ? 64 : 128;
}

void ControlComponent::applySkin()
{
    readSkinBackground();
    repaint();
}

void ControlComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    if (background.isValid())
        g.drawImageWithin (background, 0, 0, skinWidth, skinHeight, juce::RectanglePlacement::centred);
}

void ControlComponent::resized()
{
    if (layoutManager != nullptr)
        layoutManager->setBounds (0, 0, skinWidth, skinHeight);
}

void ControlComponent::setCollapsed (bool shouldBeCollapsed)
{
    collapsed = shouldBeCollapsed;
    skinHeight = collapsed ? 64 : 128;
    background = collapsed ? collapsedBackground : normalBackground;
    setSize (skinWidth, skinHeight);
    resized();
    layoutManager->setCollapsed (collapsed);
    repaint();
}

//==================================================================================================
void ControlComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &presetManager)
        refreshPresetInfo();
}

void ControlComponent::refreshPresetInfo()
{
    presetText = presetManager.getCurrentPresetName();
    presetNumber = presetManager.getCurrentPresetNumber();
    presetNameKnown = true;
    layoutManager->setShownPresetName (presetText);
    layoutManager->setShownPresetNumber (presetNumber);
    refreshAmpNames();
    layoutManager->refreshPresetText();
}

void ControlComponent::refreshAmpNames()
{
    layoutManager->setAmpName (presetManager.getAmpNamesText (1), 0);
    layoutManager->setAmpName (presetManager.getAmpNamesText (2), 1);
}

void ControlComponent::timerCallback()
{
    layoutManager->updateLeds (&document, &presetManager);
    startTimer (juce::jmax (1, guiUpdateRate.load()));

    // An amp renamed in the profile shows at the next tick, without a preset change.
    if (layoutManager->getPresetDisplay() == nullptr)
        return;
    const auto amp1 = presetManager.getAmpNamesText (1), amp2 = presetManager.getAmpNamesText (2);
    if (layoutManager->getAmpText (0).contains (amp1) && layoutManager->getAmpText (1).contains (amp2))
        return;
    refreshAmpNames();
    layoutManager->refreshPresetText();
}
