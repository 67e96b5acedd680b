// The utilities and help menus behind the control strip's settings and help buttons.
#include "dialogs/AppDialogTestSupport.h"
#include "config/ConfigManager.h"
#include "config/SupportAddress.h"
#include "app/ProgramMenus.h"
#include "dialogs/AboutDialog.h"
#include "platform/DesktopOpener.h"
#include "support/TempFolder.h"

namespace
{
    // One menu row as the user sees it; submenu rows carry their items after " > ".
    juce::StringArray describeMenu (const juce::PopupMenu& menu, const juce::String& prefix = {})
    {
        juce::StringArray rows;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
            {
                rows.add (prefix + "---");
                continue;
            }
            juce::String row = prefix + item.text;
            if (item.itemID != 0)
                row << " [" << item.itemID << "]";
            if (! item.isEnabled)
                row << " (disabled)";
            if (item.isTicked)
                row << " (ticked)";
            rows.add (row);
            if (item.subMenu != nullptr)
                rows.addArray (describeMenu (*item.subMenu, prefix + item.text + " > "));
        }
        return rows;
    }
}

class ProgramMenusTest : public AppDialogTest
{
protected:
    juce::StringArray opened;

    void SetUp() override
    {
        AppDialogTest::SetUp();
        platform::setDesktopLauncher ([this] (const juce::String& target) { opened.add (target); return true; });
    }

    void TearDown() override
    {
        platform::setDesktopLauncher ({});
        // A model change leaves the settings waiting for the processor's caches, which nothing
        // rebuilds here: end the wait as its timer would, so the next test starts with none.
        if (auto* config = ConfigManager::getInstanceWithoutCreating())
            if (config->isWaitingForDeviceDatabases())
                config->timerCallback();
        AppDialogTest::TearDown();
    }
};

TEST_F (ProgramMenusTest, UtilitiesMenuFollowsTheSituation)
{
    ProgramMenus::Situation offline;
    offline.hasMainWindow = true;
    offline.skinNames = { "Obsidian", "Daylight" };
    EXPECT_EQ (describeMenu (ProgramMenus::buildUtilitiesMenu (offline)),
               juce::StringArray ({ "Audio / MIDI Settings... [1]", "Application Settings... [5]", "---",
                                    "Reset Window Size... [1001]", "---", "Skins",
                                    "Skins > Obsidian [10000]", "Skins > Daylight [10001]", "Skins > ---",
                                    "Skins > GUI Log... [17] (disabled)" }));

    // Hosted without a main window and without skins: no audio entry, an empty skin list.
    ProgramMenus::Situation bare;
    EXPECT_EQ (describeMenu (ProgramMenus::buildUtilitiesMenu (bare)),
               juce::StringArray ({ "Application Settings... [5]", "---", "Reset Window Size... [1001]", "---", "Skins",
                                    "Skins > ---", "Skins > GUI Log... [17] (disabled)" }));

    // Online with a processor answering: only the current model's configuration can be chosen.
    ProgramMenus::Situation connected = offline;
    connected.online = true;
    connected.deviceConnected = true;
    connected.currentModel = 1;
    const auto rows = describeMenu (ProgramMenus::buildUtilitiesMenu (connected));
    EXPECT_EQ (rows.joinIntoString ("|").fromFirstOccurrenceOf ("Configs|", true, false),
               "Configs|Configs > Basalt [12] (disabled)|Configs > Granite [13] (ticked)|"
               "Configs > Quartz [14] (disabled)|Configs > ---|Configs > Run Profiler... [123] (disabled)|"
               "---|Sync and Backup [10]|Update Firmware [11]|---|MIDI Log... [16] (disabled)");

    // Online but no processor answering: every model can be chosen.
    connected.deviceConnected = false;
    const auto free = describeMenu (ProgramMenus::buildUtilitiesMenu (connected));
    EXPECT_TRUE (free.contains ("Configs > Basalt [12]"));
    EXPECT_TRUE (free.contains ("Configs > Quartz [14]"));
    EXPECT_TRUE (free.contains ("Configs > Granite [13] (ticked)"));
}

TEST_F (ProgramMenusTest, ToolEntriesFollowCtrlTheMidiLogSettingAndTheConnection)
{
    struct Case { bool ctrl, midiLog, online; const char* expected; };
    const Case cases[] = {
        { false, false, false, "GUI Log... [17] (disabled)" },
        { true,  true,  false, "GUI Log... [17]" },
        { false, false, true,  "GUI Log... [17] (disabled)|Run Profiler... [123] (disabled)|Update Firmware [11]|MIDI Log... [16] (disabled)" },
        { true,  false, true,  "GUI Log... [17]|Run Profiler... [123]|Update Firmware [11]|MIDI Log... [16] (disabled)" },
        { false, true,  true,  "GUI Log... [17] (disabled)|Run Profiler... [123] (disabled)|Update Firmware [11]|MIDI Log... [16]" },
    };
    for (auto c : cases)
    {
        ProgramMenus::Situation s;
        s.ctrlHeld = c.ctrl;
        s.midiLogEnabled = c.midiLog;
        s.online = c.online;
        juce::StringArray tools;
        for (auto row : describeMenu (ProgramMenus::buildUtilitiesMenu (s)))
        {
            row = row.fromLastOccurrenceOf (" > ", false, false);
            for (auto* name : { "GUI Log", "Run Profiler", "Update Firmware", "MIDI Log" })
                if (row.startsWith (name))
                    tools.add (row);
        }
        EXPECT_EQ (tools.joinIntoString ("|"), c.expected) << c.ctrl << c.midiLog << c.online;
    }
}

TEST_F (ProgramMenusTest, ModelChangeAsksOnlyAcrossGenerations)
{
    struct Case { int from, to; bool asks; };
    const Case cases[] = { { 0, 1, false }, { 1, 0, false }, { 1, 3, true }, { 3, 0, true },
                           { 0, 3, true }, { 3, 3, false }, { 2, 3, false } };
    for (auto c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to));
        EXPECT_EQ (ProgramMenus::needsConfirmation (c.from, c.to), c.asks);

        for (int answer : { 0, 1 })
        {
            DefaultProfile = c.from;
            questions.clear();
            int reconnects = 0;
            // Only the model question counts: a loaded configuration may have its own to say.
            ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q)
            {
                if (q.title == "Changing Model Config...")
                    questions.add (q);
                return answer;
            });
            ProgramMenus::StripActions actions { {}, [&] { ++reconnects; } };
            const bool changed = ProgramMenus::changeModel (c.to, nullptr, actions);

            EXPECT_EQ (questions.size(), c.asks ? 1 : 0);
            if (c.asks)
            {
                EXPECT_EQ (questions[0].title, "Changing Model Config...");
                EXPECT_EQ (questions[0].message, "This will rebuild the cache and discard unsaved edits...\nAre you sure?");
                EXPECT_EQ (questions[0].icon, juce::MessageBoxIconType::WarningIcon);
                EXPECT_TRUE (questions[0].cancelIsDefault);
            }
            const bool goesAhead = ! c.asks || answer == 1;
            EXPECT_EQ (changed, goesAhead);
            EXPECT_EQ (DefaultProfile.load(), goesAhead ? c.to : c.from);   // the same model reloads too
            EXPECT_EQ (reconnects, goesAhead ? 1 : 0);
        }
    }
}

TEST_F (ProgramMenusTest, TheMenuIsShownAtItsButtonAndItsChoiceIsPerformed)
{
    juce::Component strip, button;
    strip.addAndMakeVisible (button);
    int syncs = 0;
    ProgramMenus::StripActions actions { [&] { ++syncs; }, {} };

    juce::Component* target = nullptr;
    int answer = ProgramMenus::applicationSettings;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options& options)
    {
        target = options.getTargetComponent();
        return answer;
    });

    ProgramMenus::showUtilitiesMenu (button, actions);
    EXPECT_EQ (target, &button);
    ASSERT_EQ (dialogs.size(), 1);
    EXPECT_EQ (dialogs[0].title, "Application Settings...");

    answer = ProgramMenus::syncAndBackup;
    ProgramMenus::showUtilitiesMenu (button, actions);
    EXPECT_EQ (syncs, 1);

    answer = 0;   // dismissed: nothing happens
    ProgramMenus::showUtilitiesMenu (button, actions);
    EXPECT_EQ (syncs, 1);
    EXPECT_EQ (dialogs.size(), 1);
}

TEST_F (ProgramMenusTest, HelpMenuOpensGuidesThatExistTheSupportPageAndAbout)
{
    EXPECT_EQ (describeMenu (ProgramMenus::buildHelpMenu()),
               juce::StringArray ({ "Quick Start [20]", "Orvo-Manage [21]", "Online... [24]", "---", "About [100]" }));

    TempFolder program;
    const auto savedProgramDir = juce::SystemStats::getEnvironmentVariable ("ORVO_PROGRAM_DIR", {});
    const auto folder = program.child ("Program Folder; $(echo)");   // opened as one argument, never read by a shell
    folder.createDirectory();
    setenv ("ORVO_PROGRAM_DIR", folder.getFullPathName().toRawUTF8(), 1);
    folder.getChildFile ("Orvo-Manage_Guide.pdf").replaceWithText ("%PDF");

    juce::Component button;
    // A guide that is not installed: nothing to open, and it says so with the guide's place.
    ProgramMenus::performHelpItem (ProgramMenus::quickStartGuide, button);
    EXPECT_TRUE (opened.isEmpty());
    ASSERT_EQ (questions.size(), 1);
    EXPECT_EQ (questions[0].title, "Quick Start");
    EXPECT_TRUE (questions[0].message.contains (folder.getChildFile ("Orvo-Edit_Guide.pdf").getFullPathName())) << questions[0].message;
    questions.clear();

    ProgramMenus::performHelpItem (ProgramMenus::manageGuide, button);
    EXPECT_EQ (opened, juce::StringArray (folder.getChildFile ("Orvo-Manage_Guide.pdf").getFullPathName()));
    EXPECT_TRUE (questions.isEmpty()) << "an opened guide says nothing";

    opened.clear();
    supportURL.set (supportDefaultURL);
    ProgramMenus::performHelpItem (ProgramMenus::onlineSupport, button);
    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0], juce::String (supportDefaultURL));
    EXPECT_TRUE (juce::URL (opened[0]).getDomain().endsWith (".example"));

    ModalRunner::setMenuAnswerer ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return (int) ProgramMenus::about; });
    ProgramMenus::showHelpMenu (button);
    ASSERT_EQ (dialogs.size(), 1);
    EXPECT_EQ (dialogs[0].title, "About...");

    if (savedProgramDir.isNotEmpty())
        setenv ("ORVO_PROGRAM_DIR", savedProgramDir.toRawUTF8(), 1);
}

TEST_F (ProgramMenusTest, HelpThatNoProgramOpensSaysSoWithTheAddress)
{
    TempFolder program;
    const auto savedProgramDir = juce::SystemStats::getEnvironmentVariable ("ORVO_PROGRAM_DIR", {});
    setenv ("ORVO_PROGRAM_DIR", program.get().getFullPathName().toRawUTF8(), 1);
    const auto guide = program.child ("Orvo-Edit_Guide.pdf");
    guide.replaceWithText ("%PDF");
    supportURL.set (supportDefaultURL);
    juce::Component button;

    // No opener could be started (no xdg-open, no browser): each item names what to open by hand.
    platform::setDesktopLauncher ([this] (const juce::String& target) { opened.add (target); return false; });
    struct Case { int item; const char* title; juce::String address; };
    const Case cases[] = {
        { ProgramMenus::quickStartGuide, "Quick Start", guide.getFullPathName() },
        { ProgramMenus::onlineSupport,   "Online...",   juce::String (supportDefaultURL) },
    };
    for (const auto& c : cases)
    {
        questions.clear();
        opened.clear();
        ProgramMenus::performHelpItem (c.item, button);
        EXPECT_EQ (opened, juce::StringArray (c.address));
        ASSERT_EQ (questions.size(), 1) << c.title;
        EXPECT_EQ (questions[0].title, c.title);
        EXPECT_TRUE (questions[0].message.endsWith ("\n" + c.address)) << questions[0].message;
    }

    if (savedProgramDir.isNotEmpty())
        setenv ("ORVO_PROGRAM_DIR", savedProgramDir.toRawUTF8(), 1);
}

TEST (DesktopOpener, RefusesWhatTheOpenerWouldReadAsAnOption)
{
    juce::StringArray launched;
    platform::setDesktopLauncher ([&] (const juce::String& t) { launched.add (t); return true; });
    EXPECT_FALSE (platform::openWithDesktop ({}));
    EXPECT_FALSE (platform::openWithDesktop ("--help"));
    EXPECT_TRUE (platform::openWithDesktop ("/a file; with spaces"));
    platform::setDesktopLauncher ({});
    EXPECT_EQ (launched, juce::StringArray ("/a file; with spaces"));
}
