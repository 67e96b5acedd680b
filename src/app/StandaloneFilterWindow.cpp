#include "device/link/MidiManager.h"
#include "app/StandaloneFilterWindow.h"
#include "config/SettingsFile.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerWindow.h"
#include "app/DeviceManagerFactory.h"
#include "uiframe/DialogFrame.h"
#include "app/KestrixComponent.h"
#include "config/ModalRunner.h"
#include "device/ports/TimerThread.h"
#include "config/AppProperties.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/XmlReader.h"
#include "device/link/MidiMergeThreadHost.h"
#include "dialogs/AudioMIDISettingsDialog.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/link/KestrixMidiProtocolHost.h"
#include "library/UnsavedBankFiles.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "mdi/MDIPanel.h"
#include "platform/StartupTimes.h"
#include "widgets/WindowedMagnifierComponentPeer.h"

namespace
{
    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    std::unique_ptr<KestrixFilter> createProcessorDocument()
    {
        return std::unique_ptr<KestrixFilter> (dynamic_cast<KestrixFilter*> (createPluginFilter()));
    }

    iKestrixMidiProtocol* currentProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }
}

StandaloneFilterWindow::StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour)
    : MDIPanelWindow (backgroundColour)
{
    setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);
    setConstrainer (&proportions);
    setResizable (true, false);
    setTitleBarTextCentred (false);
    setName (title);

    try
    {
        buildDocumentAndEditor();
    }
    catch (...)
    {
    }

    if (deviceManager == nullptr)
        juce::JUCEApplicationBase::quit();

    // The asset manager's window is made (hidden) with the main window, whose drags can dock
    // into its panel; the strip's manager button shows it at the preset source.
    AssetManagerWindow::installOpener();
    if (auto* manager = AssetManagerWindow::getInstance())
        dropHost = manager->getMainComponent();

    // The processor is asked for its identity; with no current protocol there is nothing to ask.
    if (auto* protocol = currentProtocol())
        protocol->queryVersion (-1, -1);

    startTimer (statusTimerId, 2 * juce::jmax (1, guiUpdateRate.load()));
}

void StandaloneFilterWindow::buildDocumentAndEditor()
{
    using platform::startup::mark;
    auto* settings = getGlobalSettings();

    mark ("window: made (display connected)");
    filter = createProcessorDocument();
    if (filter == nullptr)
        return;
    filter->setPlayConfigDetails (2, 2, 44100.0, 512);
    mark ("window: processor document made");

    deviceManager = createStreamingDeviceManager();
    deviceManager->setFilter (filter.get());
    filter->setDeviceManager (deviceManager.get());

    // The protocols bind their MIDI ports through the MIDI manager's device manager and serve
    // the document it is given.
    if (auto* midi = MidiManager::getInstance())
    {
        midi->setDeviceManager (deviceManager.get());
        midi->setFilterDocument (filter.get());
    }

    std::unique_ptr<juce::XmlElement> savedState;
    if (settings != nullptr)
        savedState = XmlReader::parse (settings->getValue ("audioSetup"));

    const auto preferred = preferredSetup (2, 2);
    deviceManager->initialise (2, 2, savedState.get(), false, {}, &preferred);
    savedState.reset();
    mark ("window: audio devices opened");

    if (settings != nullptr)
        restoreSavedState (*settings);
    mark ("window: document state restored");

    filter->setEditorMaker ([] (KestrixFilter& document) { return new KestrixComponent (document); });
    editor.reset (dynamic_cast<KestrixComponent*> (filter->createEditorIfNeeded()));
    if (editor == nullptr)
        return;
    editor->setMainWindow (this);
    // The editor is shown through the magnifier, which scales it to the window's width.
    magnifierWrapper = std::make_unique<WindowedMagnifierComponentPeer> (editor.get(), this, false);
    setContentNonOwned (magnifierWrapper.get(), true);
    fitToEditorSize (1.0);

    restoreWindowBounds();
    mark ("window: editor placed");

    if (hasDisplay())
        addToDesktop (getDesktopWindowStyleFlags());
}

void StandaloneFilterWindow::restoreSavedState (juce::PropertySet& settings)
{
    const auto text = settings.getValue ("filterState");
    if (text.isEmpty())
        return;

    juce::MemoryBlock state;
    if (KestrixFilter::decodeStateText (text, state) && filter->restoreState (state.getData(), (int) state.getSize()))
        return;

    // Kept beside the settings file as the text stood, and taken out of the settings, so that
    // the next start does not meet it again; the state written at quit replaces it.
    auto* file = dynamic_cast<juce::PropertiesFile*> (&settings);
    const auto kept = file != nullptr ? SettingsFile::keepAside (file->getFile(), "filterState", text) : juce::File();
    settings.removeValue ("filterState");
    SettingsFile::addNotice (SettingsFile::Notice::Kind::setAside,
                             "The saved editor state could not be read. "
                               + (kept != juce::File() ? "It was kept as \"" + kept.getFullPathName() + "\", and the"
                                                       : juce::String ("It could not be kept either; the"))
                               + " editor starts with its default state.");
}

juce::AudioDeviceManager::AudioDeviceSetup StandaloneFilterWindow::preferredSetup (int numInputs, int numOutputs)
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.inputDeviceName = {};
    setup.outputDeviceName = {};
    // The channel sets name the channels themselves: 2 channels are channels 0 and 1.
    setup.inputChannels.setRange (0, numInputs, true);
    setup.outputChannels.setRange (0, numOutputs, true);
    setup.useDefaultInputChannels = false;
    setup.useDefaultOutputChannels = false;
    return setup;
}

StandaloneFilterWindow::~StandaloneFilterWindow()
{
    stopTimer (statusTimerId);

    // Nothing may reach the processor or the foot controller while the ports go.
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        midi->shutdownHosts();
    if (auto* merge = MidiMergeThreadHost::getInstanceWithoutCreating())
        merge->stopAllMerging();

    if (auto* clock = TimerThread::getInstance())
        clock->stop();

    // The saved height never includes the tuner.
    if (editor != nullptr)
        editor->setTunerHidden (true);

    saveWindowBounds();

    AssetManagerWindow::deleteInstance();

    auto* settings = getGlobalSettings();
    if (settings != nullptr && deviceManager != nullptr)
        if (auto state = deviceManager->createStateXml())
            settings->setValue ("audioSetup", state.get());

    if (auto* midi = MidiManager::getInstanceWithoutCreating())
    {
        midi->setDeviceManager (nullptr);
        midi->setFilterDocument (nullptr);
    }
    deviceManager.reset();

    if (settings != nullptr && filter != nullptr)
    {
        juce::MemoryBlock state;
        filter->getStateInformation (state);
        settings->setValue ("filterState", state.toBase64Encoding());
    }

    deleteFilter();
}

void StandaloneFilterWindow::showAudioSettingsDialog()
{
    if (deviceManager == nullptr)
        return;

    AudioMIDISettingsDialog dialog (*deviceManager, 1, 2, 2, 2);
    DialogFrame::showModal ("Audio / MIDI Settings", dialog, this);
}

void StandaloneFilterWindow::deleteFilter()
{
    if (deviceManager != nullptr)
        deviceManager->setFilter (nullptr);

    if (getContentComponent() != nullptr)
        clearContentComponent();
    // The editor leaves the magnifier unscaled; the window owns it and deletes it below.
    magnifierWrapper.reset();

    if (filter != nullptr && editor != nullptr)
        filter->editorBeingDeleted (editor.get());
    editor.reset();
    filter.reset();
}

juce::PropertySet* StandaloneFilterWindow::getGlobalSettings()
{
    auto* properties = AppProperties::getInstance();
    if (properties == nullptr || properties->getStorageParameters().applicationName.isEmpty())
        return nullptr;
    return properties->getUserSettings();
}

void StandaloneFilterWindow::closeButtonPressed()
{
    if (confirmQuit())
        juce::JUCEApplicationBase::quit();
}

bool StandaloneFilterWindow::confirmQuit()
{
    // With no current protocol there is nothing to interrupt. Besides a dump arriving or a block
    // going out, a batch of the current host counts while it runs: a second-generation bank
    // arrives preset by preset, and between two presets neither of those is true. The program's
    // own fetch of the cabinets' names (which runs for a few seconds after start-up when no
    // processor answers) is no transfer the user would lose.
    auto* protocol = currentProtocol();
    auto* midi = MidiManager::getInstanceWithoutCreating();
    auto* host = midi != nullptr ? midi->getCurrentHost() : nullptr;
    const bool transfersRunning = protocol != nullptr
                                  && ((protocol->isPatchRequestPending() && protocol->isReceivingPatch()) || protocol->isSendingSysEx()
                                      || protocol->getTransferOwner() != nullptr
                                      || (host != nullptr && host->getProtocol() == protocol
                                          && (host->isBusy() || host->hasUsersBatchUnderWay())));
    // The edits are asked about first: a Cancel there leaves the transfers running as well.
    if (auto* presets = PresetManager::getInstanceWithoutCreating())
        if (! presets->confirmQuittingWithEdits())
            return false;
    // Then the manager's rows that were never written to their bank files.
    if (! confirmDiscardingManagerRows())
        return false;

    if (! transfersRunning)
        return true;

    // What stopping leaves behind is said with the question, while it can still be avoided.
    auto* batchHost = dynamic_cast<KestrixMidiProtocolHost*> (host);
    juce::String leaves = batchHost != nullptr && host->getProtocol() == protocol ? batchHost->describeWhatStoppingLeaves() : juce::String();
    if (leaves.isNotEmpty())
        leaves << "\n";
    if (! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Orvo-Manager Transfers in Progress...",
                                     "There are currently transfers in progress.\nIf you close the Editor, the transfers will be stopped.\n"
                                     + leaves + "Are you sure you want to quit now?",
                                     "Quit", "Cancel"))
        return false;

    MidiManager::cancelDeviceTransfers();
    return true;
}

bool StandaloneFilterWindow::confirmDiscardingManagerRows()
{
    // Every list's unsaved rows, counted as a download's question counts them: a processor
    // bank's pasted row is lost at quit as surely as a bank file's.
    const auto lists = UnsavedBankFiles::lists();
    if (lists.empty())
        return true;

    juce::StringArray parts, processorBanks;
    int rows = 0, placeholders = 0, sendable = 0;
    bool anyBankFile = false;
    for (const auto& list : lists)
    {
        parts.add (juce::String (list.rows) + (list.rows == 1 ? " preset of " : " presets of ") + list.place);
        rows += list.rows;
        if (list.isBankFile)
        {
            anyBankFile = true;
            continue;
        }
        // A placeholder never received from the processor is refused by every send: only the
        // bank's other rows can be kept by sending them.
        placeholders += list.placeholders;
        sendable += list.rows - list.placeholders;
        if (list.rows > list.placeholders)
            processorBanks.add (list.place);
    }
    const auto sentence = [] (const juce::StringArray& items)
    {
        return items.size() < 2 ? items.joinIntoString ({})
                                : items.joinIntoString (", ", 0, items.size() - 1) + " and " + items[items.size() - 1];
    };

    ModalRunner::Question question;
    question.icon = juce::MessageBoxIconType::WarningIcon;
    question.title = "Unsaved Changes in the Manager...";
    question.message = sentence (parts) + (rows == 1 ? " has" : " have")
                       + " unsaved changes (pasted, moved or edited, not yet saved or sent).\nIf you quit now, those changes are lost.";
    // What no send can take, said as such, and what the processor keeps all the same.
    const juce::String placeholderWords = placeholders == 0 ? juce::String()
        : placeholders == 1 ? juce::String ("is a placeholder never received from the processor, which cannot be sent: the processor keeps its own preset in that slot")
                            : juce::String ("are placeholders never received from the processor, which cannot be sent: the processor keeps its own presets in those slots");
    if (! anyBankFile)
    {
        // Nothing here can save a processor bank's rows: only sending them keeps them.
        question.kind = ModalRunner::Question::Kind::okCancel;
        if (placeholders == 0)
            question.message << "\nSend them to the processor first to keep them.";
        else if (sendable == 0)
            question.message << (placeholders == 1 ? "\nIt " : "\nThey ") << placeholderWords << ".";
        else
            question.message << "\n" << placeholders << " of them " << placeholderWords
                             << ".\nSend the other " << (sendable == 1 ? "one" : juce::String (sendable))
                             << " to the processor first to keep " << (sendable == 1 ? "it." : "them.");
        question.button1 = "Quit Without Saving";
        question.button2 = "Cancel";
        question.cancelIsDefault = true;
        return ModalRunner::ask (question) == 1;
    }

    if (! processorBanks.isEmpty())
        question.message << "\nSave writes the bank files; the rows of " << sentence (processorBanks)
                         << " are kept only by sending them to the processor.";
    else if (placeholders > 0)
        question.message << "\nSave writes the bank files.";
    if (placeholders > 0)
        question.message << "\n" << placeholders << (placeholders == 1 ? " row of the processor's banks " : " rows of the processor's banks ")
                         << placeholderWords << ".";
    question.kind = ModalRunner::Question::Kind::yesNoCancel;
    question.button1 = "Save";
    question.button2 = "Quit Without Saving";
    question.button3 = "Cancel";
    const int answer = ModalRunner::ask (question);
    if (answer == 2)
        return true;
    if (answer != 1)
        return false;

    const auto failed = UnsavedBankFiles::saveAll();
    if (failed.isEmpty())
        return true;
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, AssetDB::saveErrorTitle,
                              "The bank file" + juce::String (failed.size() == 1 ? " " : "s ") + "\"" + failed.joinIntoString ("\", \"")
                              + "\" could not be written; the program stays open so that nothing is lost.");
    return false;
}

double StandaloneFilterWindow::contentAspectRatio() const
{
    if (editor == nullptr)
        return 0.0;

    const auto natural = editor->getNaturalBounds();
    const double scale = currentScale();
    const double scaledWidth = (double) (int) (natural.getWidth() * scale);
    const double scaledHeight = (double) (int) (natural.getHeight() * scale);
    return scaledWidth / (scaledHeight + getTitleBarHeight());
}

double StandaloneFilterWindow::currentScale() const
{
    return magnifierWrapper != nullptr ? magnifierWrapper->getMagnifier()->getScaleFactor() : 1.0;
}

void StandaloneFilterWindow::timerCallback (int timerID)
{
    if (auto* manager = AssetManagerWindow::getInstanceWithoutCreating())
        dropHost = manager->getMainComponent();

    if (timerID == statusTimerId)
    {
        // A drag on the frame keeps the magnified editor's proportions.
        auto* limits = getConstrainer();
        const auto ratio = contentAspectRatio();
        if (limits != nullptr && ratio > 0.0 && limits->getFixedAspectRatio() != ratio)
            limits->setFixedAspectRatio (ratio);

        // The title bar's left part shows the device status.
        repaint (0, 0, 432, getTitleBarHeight());
    }

    MDIPanelWindow::timerCallback (timerID);
}

void StandaloneFilterWindow::resizeToEditor (bool applyScale)
{
    if (editor == nullptr)
        return;

    const double scale = applyScale ? currentScale() : 1.0;
    if (isFullScreen())
        setFullScreen (false);
    fitToEditorSize (scale);

    if (! isOnDesktop() && dropHost != nullptr)
        dropHost->removeWindow (this, true);
}

void StandaloneFilterWindow::fitToEditorSize (double scale)
{
    if (editor == nullptr)
        return;

    // The editor's own size, not the size the window last gave it.
    const auto natural = editor->getNaturalBounds();
    if (magnifierWrapper != nullptr)
        magnifierWrapper->setBaseSize (natural.getWidth(), natural.getHeight());
    const int contentWidth = juce::roundToInt (natural.getWidth() * scale);
    const int contentHeight = juce::roundToInt (natural.getHeight() * scale);

    // Limits first, so the new size is not held to the old ratio.
    if (auto* limits = getConstrainer())
    {
        limits->setFixedAspectRatio (0.0);
        limits->setSizeLimits (1, 1, 0x3fffffff, 0x3fffffff);
    }
    setContentComponentSize (contentWidth, contentHeight);
    if (auto* limits = getConstrainer(); limits != nullptr && getHeight() > 0)
        limits->setFixedAspectRatio ((double) getWidth() / (double) getHeight());
}

void StandaloneFilterWindow::EditorProportions::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                                             const juce::Rectangle<int>& limits, bool top, bool left,
                                                             bool bottom, bool right)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, top, left, bottom, right);

    auto* wrapper = window.magnifierWrapper.get();
    if (wrapper == nullptr || window.editor == nullptr)
        return;

    // The frame (title bar, borders) keeps its size; the content takes the editor's proportions.
    const int frameWidth = window.getWidth() - wrapper->getWidth();
    const int frameHeight = window.getHeight() - wrapper->getHeight();
    const auto natural = window.editor->getNaturalBounds();
    const bool heightLeads = (top || bottom) && ! (left || right);
    double scale = heightLeads ? (double) (bounds.getHeight() - frameHeight) / natural.getHeight()
                               : (double) (bounds.getWidth() - frameWidth) / natural.getWidth();
    scale = juce::jlimit (Wyn_MagnifierComponent::minimumScale, Wyn_MagnifierComponent::maximumScale, scale);

    const int width = juce::roundToInt (natural.getWidth() * scale) + frameWidth;
    const int height = juce::roundToInt (natural.getHeight() * scale) + frameHeight;
    // The edge that was not dragged stays where it is.
    bounds = { left ? bounds.getRight() - width : bounds.getX(), top ? bounds.getBottom() - height : bounds.getY(),
               width, height };
}

void StandaloneFilterWindow::maximiseButtonPressed()
{
    if (MDIPanel::findEnclosing (this) != nullptr)
        MDIPanelWindow::maximiseButtonPressed();
    else
        resizeToEditor (true);
}

void StandaloneFilterWindow::restoreWindowBounds()
{
    auto* settings = getGlobalSettings();
    const int x = settings != nullptr ? settings->getIntValue ("windowX", centreMarker) : centreMarker;
    const int y = settings != nullptr ? settings->getIntValue ("windowY", centreMarker) : centreMarker;

    // The stored width is the scale the editor was last shown at; the height follows from it, so
    // that a stored height that does not match (a damaged file, another editor height) shows
    // neither an empty band nor a cut-off editor.
    int width = getWidth();
    int height = getHeight();
    const int storedWidth = settings != nullptr ? settings->getIntValue ("windowWidth", width) : width;
    if (editor != nullptr && magnifierWrapper != nullptr && storedWidth > 0 && storedWidth != width)
    {
        // The frame around the content: title bar and borders.
        const int frameWidth = width - magnifierWrapper->getWidth();
        const int frameHeight = height - magnifierWrapper->getHeight();
        const auto natural = editor->getNaturalBounds();
        double scale = (double) (storedWidth - frameWidth) / natural.getWidth();
        // A stored width larger than the screen (a damaged file, another screen) is fitted to it.
        if (hasDisplay())
        {
            const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
            scale = juce::jmin (scale, (double) (screen.getWidth() - frameWidth) / natural.getWidth(),
                                (double) (screen.getHeight() - frameHeight) / natural.getHeight());
        }
        scale = juce::jlimit (Wyn_MagnifierComponent::minimumScale, Wyn_MagnifierComponent::maximumScale, scale);
        width = juce::roundToInt (natural.getWidth() * scale) + frameWidth;
        height = juce::roundToInt (natural.getHeight() * scale) + frameHeight;
    }

    if ((x == centreMarker || y == centreMarker) && hasDisplay())
        centreWithSize (width, height);
    else if (x == centreMarker || y == centreMarker)
        setSize (width, height);
    else
        setBounds (x, y, width, height);

    if (auto* limits = getConstrainer(); limits != nullptr && getHeight() > 0)
        limits->setFixedAspectRatio ((double) getWidth() / (double) getHeight());
}

void StandaloneFilterWindow::saveWindowBounds()
{
    if (auto* settings = getGlobalSettings())
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());
        settings->setValue ("windowWidth", getWidth());
        settings->setValue ("windowHeight", getHeight());
    }
}
