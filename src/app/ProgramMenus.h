#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/*  The program's two general menus, behind the control strip's settings and help buttons: the
    utilities menu (settings dialogs, window size, skins, model configuration, bank sync) and the
    help menu (guides beside the program, the support page, About). Each is built afresh on every
    click from the situation at that moment and acted on before the call returns.            */
struct ProgramMenus
{
    enum ItemIds
    {
        audioMidiSettings = 1,
        applicationSettings = 5,
        resetWindowSize = 1001,
        basaltConfig = 12,
        graniteConfig = 13,
        quartzConfig = 14,
        syncAndBackup = 10,
        firstSkin = 10000,

        // The maintenance tools.
        updateFirmware = 11,
        midiLog = 16,
        guiLog = 17,
        runProfiler = 123,

        // Known to the handler though the menu offers no entry for them.
        editorSettings = 2,
        guiSettings = 3,
        workspaceSettings = 4,
        debugDialog = 998,

        quickStartGuide = 20,
        manageGuide = 21,
        onlineSupport = 24,
        about = 100
    };

    // What the strip does for the menus: its bank sync and its reconnection to the protocol.
    struct StripActions
    {
        std::function<void()> launchSyncAndBackup;
        std::function<void()> reconnectToProtocol;
        // The maintenance tools the strip runs; the menu reconnects after the firmware update.
        std::function<void()> runFirmwareUpdate;
        std::function<void()> runParameterProfiler;
    };

    // What decides which items the utilities menu shows and enables.
    struct Situation
    {
        bool hasMainWindow = false;     // the editor sits in the program's main window
        bool online = false;            // the current protocol reports isOnline
        bool deviceConnected = false;   // a processor answers
        int currentModel = 3;           // DefaultProfile
        juce::StringArray skinNames;
        bool ctrlHeld = false;          // Ctrl was down as the menu was built
        bool midiLogEnabled = false;    // MIDILogEnabled
    };

    static Situation currentSituation (juce::Component& button);

    static juce::PopupMenu buildUtilitiesMenu (const Situation& situation);
    static juce::PopupMenu buildHelpMenu();

    // Shown at the button through the modal runner; the chosen item is performed.
    static void showUtilitiesMenu (juce::Component& settingsButton, const StripActions& actions);
    static void showHelpMenu (juce::Component& helpButton);

    static void performUtilitiesItem (int itemId, juce::Component& button, const StripActions& actions);
    static void performHelpItem (int itemId, juce::Component& button);

    // A change between the generations rebuilds the cache and drops unsaved edits: it asks.
    static bool needsConfirmation (int currentModel, int newModel) noexcept;

    // Asks where needed, then stores the model, loads its configuration, re-chooses the preset
    // folders and reconnects. False when the user cancelled (nothing changed).
    static bool changeModel (int newModel, juce::Component* editor, const StripActions& actions);

    // The guide of a help item beside the program; a missing file opens nothing and says so.
    static juce::File helpDocument (int itemId);

private:
    // Opens a guide or web address in the desktop's program; where nothing opens it, says so
    // with the address, so the user can open it by hand.
    static void openHelpAddress (const juce::String& title, const juce::String& address, const juce::String& notOpened);
    static void showHelpNotOpened (const juce::String& title, const juce::String& message);
};
