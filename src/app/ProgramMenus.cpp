#include "app/ProgramMenus.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ApplicationSettings.h"
#include "dialogs/DebugDialog.h"
#include "dialogs/EditorSettingsDialog.h"
#include "dialogs/GUISettingsDialog.h"
#include "dialogs/WorkspaceDialog.h"
#include "uiframe/DialogFrame.h"
#include "app/KestrixComponent.h"
#include "config/ModalRunner.h"
#include "app/StandaloneFilterWindow.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/SupportAddress.h"
#include "config/SkinManager.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "platform/DesktopOpener.h"
#include "platform/SpecialFolders.h"
#include "tools/GUILogWindow.h"
#include "tools/MIDILogWindow.h"

namespace
{
    KestrixComponent* editorOf (juce::Component& c)
    {
        if (auto* editor = dynamic_cast<KestrixComponent*> (&c))
            return editor;
        return c.findParentComponentOfClass<KestrixComponent>();
    }

    iKestrixMidiProtocol* menuProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol() : nullptr;
    }

    juce::PopupMenu::Options optionsAt (juce::Component& button)
    {
        return juce::PopupMenu::Options().withTargetComponent (&button);
    }

    const std::pair<int, int> configItems[] = { { ProgramMenus::basaltConfig, 0 },
                                                { ProgramMenus::graniteConfig, 1 },
                                                { ProgramMenus::quartzConfig, 3 } };
}

ProgramMenus::Situation ProgramMenus::currentSituation (juce::Component& button)
{
    Situation s;
    auto* editor = editorOf (button);
    s.hasMainWindow = editor != nullptr && editor->getMainWindow() != nullptr;
    if (auto* protocol = menuProtocol())
        s.online = protocol->isOnline();
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        s.deviceConnected = midi->isDeviceConnected();
    s.currentModel = DefaultProfile.load();
    if (auto* skins = SkinManager::getInstanceWithoutCreating())
        s.skinNames = skins->getSkinNames();
    s.ctrlHeld = juce::ModifierKeys::getCurrentModifiersRealtime().isCtrlDown();
    s.midiLogEnabled = MIDILogEnabled.load() != 0;
    return s;
}

juce::PopupMenu ProgramMenus::buildUtilitiesMenu (const Situation& s)
{
    juce::PopupMenu menu;
    if (s.hasMainWindow)
        menu.addItem (audioMidiSettings, "Audio / MIDI Settings...");
    menu.addItem (applicationSettings, "Application Settings...");
    menu.addSeparator();
    menu.addItem (resetWindowSize, "Reset Window Size...");
    menu.addSeparator();

    juce::PopupMenu skins;
    for (int i = 0; i < s.skinNames.size(); ++i)
        skins.addItem (firstSkin + i, s.skinNames[i]);
    // The separator stays even with no skins above it (addSeparator would drop it then).
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    skins.addItem (std::move (separator));
    skins.addItem (guiLog, "GUI Log...", s.ctrlHeld);
    // Always enabled: the framework greys out a submenu without items, and an empty skin list
    // must not make the entry look unavailable.
    juce::PopupMenu::Item skinsItem;
    skinsItem.text = "Skins";
    skinsItem.subMenu = std::make_unique<juce::PopupMenu> (std::move (skins));
    skinsItem.isEnabled = true;
    menu.addItem (std::move (skinsItem));

    // The processor's group; its log and firmware entries join it with the maintenance tools.
    if (s.online)
    {
        juce::PopupMenu configs;
        for (auto [id, model] : configItems)
            configs.addItem (id, ConfigManager::getModelName (model), ! s.deviceConnected || s.currentModel == model,
                             s.currentModel == model);
        configs.addSeparator();
        configs.addItem (runProfiler, "Run Profiler...", s.ctrlHeld);
        menu.addSubMenu ("Configs", configs);
        menu.addSeparator();
        menu.addItem (syncAndBackup, "Sync and Backup");
        menu.addItem (updateFirmware, "Update Firmware");
        menu.addSeparator();
        menu.addItem (midiLog, "MIDI Log...", s.midiLogEnabled);
    }
    return menu;
}

juce::PopupMenu ProgramMenus::buildHelpMenu()
{
    juce::PopupMenu menu;
    menu.addItem (quickStartGuide, "Quick Start");
    menu.addItem (manageGuide, "Orvo-Manage");
    menu.addItem (onlineSupport, "Online...");
    menu.addSeparator();
    menu.addItem (about, "About");
    return menu;
}

void ProgramMenus::showUtilitiesMenu (juce::Component& settingsButton, const StripActions& actions)
{
    const auto menu = buildUtilitiesMenu (currentSituation (settingsButton));
    const int chosen = ModalRunner::showPopupMenu (menu, optionsAt (settingsButton));
    if (chosen != 0)
        performUtilitiesItem (chosen, settingsButton, actions);
}

void ProgramMenus::showHelpMenu (juce::Component& helpButton)
{
    const int chosen = ModalRunner::showPopupMenu (buildHelpMenu(), optionsAt (helpButton));
    if (chosen != 0)
        performHelpItem (chosen, helpButton);
}

void ProgramMenus::performUtilitiesItem (int itemId, juce::Component& button, const StripActions& actions)
{
    auto* editor = editorOf (button);

    if (itemId >= firstSkin)
    {
        if (auto* skins = SkinManager::getInstanceWithoutCreating())
        {
            const auto paths = skins->getSkinPaths();
            if (juce::isPositiveAndBelow (itemId - firstSkin, paths.size()))
                skins->loadSkin (paths[itemId - firstSkin]);
        }
        return;
    }

    switch (itemId)
    {
        case audioMidiSettings:
            if (editor != nullptr && editor->getMainWindow() != nullptr)
                editor->getMainWindow()->showAudioSettingsDialog();
            break;

        case applicationSettings:
        {
            juce::Component* strip = button.getParentComponent() != nullptr ? button.getParentComponent() : &button;
            ApplicationSettings::show (strip, editor, 1);
            break;
        }

        case resetWindowSize:
            if (editor != nullptr)
                editor->resizeWindowToEditor (false);
            break;

        case basaltConfig:
        case graniteConfig:
        case quartzConfig:
            for (auto [id, model] : configItems)
                if (id == itemId)
                    changeModel (model, editor, actions);
            break;

        case syncAndBackup:
            if (actions.launchSyncAndBackup)
                actions.launchSyncAndBackup();
            break;

        case updateFirmware:
            if (actions.runFirmwareUpdate)
                actions.runFirmwareUpdate();
            // The processor may come back with another version: the strip takes the protocol
            // afresh and asks who is there.
            if (actions.reconnectToProtocol)
                actions.reconnectToProtocol();
            if (auto* protocol = menuProtocol())
                protocol->queryVersion (-1, -1);
            break;

        case runProfiler:
            if (actions.runParameterProfiler)
                actions.runParameterProfiler();
            break;

        case midiLog:
            MIDILogWindow::showWindow (&button);
            break;

        case guiLog:
            GUILogWindow::showWindow (&button);
            break;

        case editorSettings:
        {
            EditorSettingsDialog dialog;
            DialogFrame::showModal (EditorSettingsDialog::title, dialog, editor);
            break;
        }

        case guiSettings:
        {
            {
                GUISettingsDialog dialog;
                DialogFrame::showModal (GUISettingsDialog::title, dialog, editor);
            }
            // The tooltip window follows the setting only once the dialog has closed.
            if (editor != nullptr)
                editor->setTooltipsEnabled (showTooltips.load() != 0);
            break;
        }

        case workspaceSettings:
        {
            WorkspaceDialog dialog;
            DialogFrame::showModal (WorkspaceDialog::title, dialog, editor);
            break;
        }

        case debugDialog:
            if (editor != nullptr)
            {
                DebugDialog dialog (editor->getFilter());
                juce::Component* strip = button.getParentComponent() != nullptr ? button.getParentComponent() : &button;
                DialogFrame::showModal (DebugDialog::title, dialog, strip);
            }
            break;

        default:
            break;
    }
}

bool ProgramMenus::needsConfirmation (int currentModel, int newModel) noexcept
{
    const bool newFirst = newModel == 0 || newModel == 1;
    const bool currentFirst = currentModel == 0 || currentModel == 1;
    return (newFirst && currentModel == 3) || (currentFirst && newModel == 3);
}

bool ProgramMenus::changeModel (int newModel, juce::Component* editor, const StripActions& actions)
{
    if (needsConfirmation (DefaultProfile.load(), newModel)
         && ! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Changing Model Config...",
                                         "This will rebuild the cache and discard unsaved edits...\nAre you sure?"))
        return false;

    // Choosing the current model reloads its configuration all the same.
    DefaultProfile = newModel;

    if (auto* config = ConfigManager::getInstanceWithoutCreating())
        config->loadDefaultConfig (true);

    if (auto* presets = PresetManager::getInstanceWithoutCreating())
    {
        auto* kestrix = dynamic_cast<KestrixComponent*> (editor);
        presets->resetDefaultFolders (kestrix != nullptr ? &kestrix->getFilter() : nullptr);
    }

    if (actions.reconnectToProtocol)
        actions.reconnectToProtocol();
    if (auto* protocol = menuProtocol())
        protocol->queryVersion (-1, -1);
    return true;
}

juce::File ProgramMenus::helpDocument (int itemId)
{
    const char* name = itemId == quickStartGuide ? "Orvo-Edit_Guide.pdf"
                     : itemId == manageGuide     ? "Orvo-Manage_Guide.pdf"
                                                 : nullptr;
    return name != nullptr ? platform::programFolder().getChildFile (name) : juce::File();
}

void ProgramMenus::showHelpNotOpened (const juce::String& title, const juce::String& message)
{
    ModalRunner::showMessage (juce::MessageBoxIconType::InfoIcon, title, message);
}

void ProgramMenus::openHelpAddress (const juce::String& title, const juce::String& address, const juce::String& notOpened)
{
    // Said whether the desktop had no opener to start or its opener found nothing to open with.
    const auto say = [title, message = notOpened + address] { showHelpNotOpened (title, message); };
    if (! platform::openWithDesktop (address, say))
        say();
}

void ProgramMenus::performHelpItem (int itemId, juce::Component& button)
{
    switch (itemId)
    {
        case quickStartGuide:
        case manageGuide:
        {
            const auto guide = helpDocument (itemId);
            const auto title = itemId == quickStartGuide ? juce::String ("Quick Start") : juce::String ("Orvo-Manage");
            if (! guide.existsAsFile())
            {
                showHelpNotOpened (title, "The guide is not installed with this program. It belongs at:\n" + guide.getFullPathName());
                break;
            }
            openHelpAddress (title, guide.getFullPathName(), "No program on this computer opened the guide. Open it yourself at:\n");
            break;
        }

        case onlineSupport:
        {
            const auto address = supportURL.get().trim();
            openHelpAddress ("Online...", address.isNotEmpty() ? address : juce::String (supportDefaultURL),
                             "No web browser opened the support page. Open this address in a browser:\n");
            break;
        }

        case about:
            AboutDialog::showAboutDialog (editorOf (button));
            break;

        default:
            break;
    }
}
