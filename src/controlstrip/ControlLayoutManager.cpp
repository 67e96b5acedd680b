#include "controlstrip/ControlLayoutManager.h"
#include "tools/GUILogWindow.h"
#include "tools/MIDILogWindow.h"
#include "device/link/LiveProtocol.h"
#include "controlstrip/ControlStripButton.h"
#include "controlstrip/ControlStripSkin.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "widgets/KestrixLed.h"
#include "widgets/KestrixMeter.h"
#include "widgets/KestrixMeterStereo.h"
#include "widgets/KestrixReadout.h"

ControlLayoutManager::Hooks& ControlLayoutManager::hooks()
{
    static Hooks installed;
    return installed;
}

void ControlLayoutManager::setMenuHandlers (std::function<void (juce::Component*)> utilitiesMenu,
                                            std::function<void (juce::Component*)> helpMenu)
{
    hooks().utilitiesMenu = std::move (utilitiesMenu);
    hooks().helpMenu = std::move (helpMenu);
}

void ControlLayoutManager::setTempoDialogHandler (std::function<bool (ControlLayoutManager&)> runTempoDialog)
{
    hooks().tempoDialog = std::move (runTempoDialog);
}

ControlLayoutManager::ControlLayoutManager (KestrixFilter& documentToShow, SkinManager& skins)
    : juce::Component ("ControlLayoutManager"), document (documentToShow), skinManager (skins)
{
    skinSection = ControlStripSkin::findSection (skinManager.getEditorSkinRoot(), ControlStripSkin::expandedSectionName);
    collapsedSkinSection = ControlStripSkin::findSection (skinManager.getEditorSkinRoot(), ControlStripSkin::collapsedSectionName);

    // Only the first refresh comes at the meter rate; each refresh re-arms at the GUI rate.
    startTimer (displayRefreshTimer, juce::jmax (1, meterUpdfateRate.load()));

    connectToCurrentProtocol();
    document.addChangeListener (this);
    setTempoFromInterval (tempoBeatIntervalMs.load());
    syncAndBackupThread = std::make_unique<KestrixSyncAndBackupThread>();
    readSkinWidgets();
}

ControlLayoutManager::~ControlLayoutManager()
{
    for (auto id : { tempoPulseTimer, displayRefreshTimer, deferredRecallTimer, secondTapTimer, applyTempoFieldTimer })
        stopTimer (id);

    releaseProtocol();
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener (this);
    document.removeChangeListener (this);
    clearWidgets();
    syncAndBackupThread.reset();
    // The log windows go with the strip that opened them, at shut-down.
    MIDILogWindow::deleteWindow();
    GUILogWindow::deleteWindow();
}

PresetManager* ControlLayoutManager::presetManager() const
{
    return PresetManager::getInstanceWithoutCreating();
}

//==================================================================================================
void ControlLayoutManager::releaseProtocol()
{
    if (protocol != nullptr)
        releaseListenedProtocol (protocol, *this, hooks().currentProtocol ? hooks().currentProtocol() : nullptr);
}

void ControlLayoutManager::connectToCurrentProtocol()
{
    iKestrixMidiProtocol* current = nullptr;
    if (hooks().currentProtocol)
        current = hooks().currentProtocol();
    else if (auto* midi = MidiManager::getInstanceWithoutCreating())
        current = midi->getCurrentProtocol (kestrixDeviceID.load());

    if (current == protocol)
        return;

    releaseProtocol();
    protocol = current;
    if (protocol != nullptr)
        protocol->addChangeListener (this);
}

void ControlLayoutManager::sendController (int controller, int value)
{
    if (protocol != nullptr)
        protocol->sendControlChange (controller, value);
}

//==================================================================================================
void ControlLayoutManager::clearWidgets()
{
    for (auto* widget : widgets)
        widget->removeMouseListener (this);

    if (auto* source = getField ("sourceField"))
        source->removeChangeListener (this);
    if (auto* tempo = getField ("tempoField"))
        tempo->removeChangeListener (this);
    for (auto name : { "inputMeter", "outputMeter" })
        if (auto* meter = getStereoMeter (name))
            meter->removeChangeListener (this);

    skinRead = false;
    placed.clear();
    collapsedPositions.clear();
    presetDisplay = nullptr;
    cpuMeter = nullptr;
    bubble.reset();
    removeAllChildren();
    widgets.clear();
}

void ControlLayoutManager::applySkin()
{
    clearWidgets();
    skinSection = ControlStripSkin::findSection (skinManager.getEditorSkinRoot(), ControlStripSkin::expandedSectionName);
    collapsedSkinSection = ControlStripSkin::findSection (skinManager.getEditorSkinRoot(), ControlStripSkin::collapsedSectionName);

    const bool wasCollapsed = collapsed;
    // The reader lays out expanded from a collapsed state; the strip then returns to its own.
    collapsed = true;
    readSkinWidgets();
    setCollapsed (true);
    setCollapsed (wasCollapsed);
    repaint();
}

void ControlLayoutManager::setCollapsed (bool shouldBeCollapsed)
{
    if (shouldBeCollapsed != collapsed)
    {
        collapsed = shouldBeCollapsed;
        if (! collapsed)
        {
            // The display and the source button already sit where the reader put them.
            for (auto& [name, entry] : placed)
            {
                if (name == "presetDisplay" || name == "sourceButton")
                    continue;
                entry.component->setTopLeftPosition (entry.position);
                entry.component->setVisible (true);
            }
        }
    }

    setDisplayCollapsed (collapsed);
    repaint();
}

juce::Point<int> ControlLayoutManager::getExpandedPosition (const juce::String& widgetName) const
{
    const auto found = placed.find (widgetName);
    return found != placed.end() ? found->second.position : juce::Point<int>();
}

juce::Point<int> ControlLayoutManager::getCollapsedPosition (const juce::String& widgetName) const
{
    const auto found = collapsedPositions.find (widgetName);
    return found != collapsedPositions.end() ? found->second : juce::Point<int>();
}

juce::Component* ControlLayoutManager::findWidget (const juce::String& skinName) const
{
    const auto found = placed.find (skinName);
    return found != placed.end() ? found->second.component : nullptr;
}

ControlStripButton* ControlLayoutManager::getButton (const juce::String& skinName) const
{
    return dynamic_cast<ControlStripButton*> (findWidget (skinName));
}

KestrixLed* ControlLayoutManager::getLed (const juce::String& skinName) const
{
    return dynamic_cast<KestrixLed*> (findWidget (skinName));
}

KestrixReadout* ControlLayoutManager::getField (const juce::String& skinName) const
{
    return dynamic_cast<KestrixReadout*> (findWidget (skinName));
}

KestrixMeterStereo* ControlLayoutManager::getStereoMeter (const juce::String& skinName) const
{
    return dynamic_cast<KestrixMeterStereo*> (findWidget (skinName));
}

//==================================================================================================
void ControlLayoutManager::refreshStatus()
{
    document.getStatus (status);
    statusFilled = true;
}

double ControlLayoutManager::getCpuLoad()
{
    const double load = status.cpuLoad;
    if (auto* field = getField ("cpuField"))
        field->setText (juce::String ((int) (load * 300.0)));
    return juce::jlimit (0.0, 1.0, load);
}

void ControlLayoutManager::cacheLevels()
{
    if (levelsCached)
        return;

    const juce::ScopedLock sl (document.getCallbackLock());
    inputLevel = document.getParameter (KestrixFilter::inputLevelIndex);
    outputLevel = document.getParameter (KestrixFilter::outputLevelIndex);
    hardwareMode = document.isHardwareMode();
    levelsCached = true;
}

void ControlLayoutManager::updateLeds (KestrixFilter* source, PresetManager* presets)
{
    if (source == nullptr || presets == nullptr || ! skinRead)
        return;

    auto set = [this] (const char* name, bool lit) { if (auto* led = getLed (name)) led->setState (lit); };
    set ("midiInLed", status.midiInActivity);
    set ("outputClipLed", status.outputClip);
    set ("midiOutLed", status.midiOutActivity);
    set ("inputClipLed", status.inputClip);
    set ("editLed", presets->isPresetEdited());
}
