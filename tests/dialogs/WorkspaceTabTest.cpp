// The workspace page in the application settings and as the first-start window.
#include "AppDialogTestSupport.h"
#include "dialogs/WorkspaceTabComponent.h"
#include "config/LibraryLocations.h"
#include "config/WorkspaceFolder.h"
#include "platform/SpecialFolders.h"
#include "support/TempFolder.h"

namespace
{
    // The page inside a dialog window of its own, so the closing routine has one to end.
    struct ModalHost
    {
        juce::DialogWindow window { "Workspace", juce::Colours::lightgrey, true, false };
        std::shared_ptr<int> ended = std::make_shared<int> (-1);   // the callback may come after the host
        const int& result = *ended;

        explicit ModalHost (juce::Component& page)
        {
            window.setContentNonOwned (&page, true);
            window.enterModalState (false, juce::ModalCallbackFunction::create ([e = ended] (int r) { *e = r; }));
        }

        ~ModalHost()
        {
            if (window.isCurrentlyModal (false))
                window.exitModalState (-1);
            window.clearContentComponent();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        bool stillOpen() const   { return window.isCurrentlyModal (false); }
    };
}

class WorkspaceTabTest : public AppDialogTest
{
protected:
    TempFolder temp;
    juce::String savedProgramDir = juce::SystemStats::getEnvironmentVariable ("ORVO_PROGRAM_DIR", {});

    void SetUp() override
    {
        AppDialogTest::SetUp();
        setenv ("ORVO_PROGRAM_DIR", temp.child ("Program").getFullPathName().toRawUTF8(), 1);
        temp.child ("Program").createDirectory();
        // The library's tree: the workspace itself, its bank folder and a folder per other location.
        LibraryLocations::setLookup ([] (int id)
        {
            const juce::File root (WorkspaceFolder::getWorkspaceFolderPath());
            if (id == 1)  return root.getFullPathName();
            if (id == 3)  return root.getChildFile ("OrvoEdit/Banks").getFullPathName();
            return root.getChildFile ("Location" + juce::String (id)).getFullPathName();
        });
    }

    void TearDown() override
    {
        LibraryLocations::setLookup ({});
        if (savedProgramDir.isNotEmpty())
            setenv ("ORVO_PROGRAM_DIR", savedProgramDir.toRawUTF8(), 1);
        AppDialogTest::TearDown();
    }

    void typeNewPath (WorkspaceTabComponent& page, const juce::File& folder)
    {
        control<juce::TextEditor> (page, "newPath").setText (folder.getFullPathName(), false);
    }

    static juce::String currentText (WorkspaceTabComponent& page)
    {
        return control<juce::TextEditor> (page, "currentPath").getText();
    }
};

TEST_F (WorkspaceTabTest, FirstStartAsksForTheWorkspaceAndTheModel)
{
    defaultWorkspaceFolder.clear();
    temp.child ("Program/Banks").createDirectory();   // writing a file makes no folders
    ASSERT_TRUE (temp.child ("Program/Banks/Factory.syx").replaceWithText ("factory"));

    struct Case { int stored; const char* ticked; int saved; };
    const Case cases[] = { { -1, "quartz", 3 }, { 2, nullptr, 3 }, { 0, "basalt", 0 }, { 1, "granite", 1 } };
    int n = 0;
    for (auto c : cases)
    {
        SCOPED_TRACE (c.stored);
        defaultWorkspaceFolder.clear();
        DefaultProfile = c.stored;
        WorkspaceTabComponent page (true);
        EXPECT_EQ (currentText (page), "(NOT SET)");
        EXPECT_EQ (control<juce::TextEditor> (page, "newPath").getText(), WorkspaceFolder::getDefaultWorkspaceFolder().getFullPathName());
        EXPECT_FALSE (enabled (page, "cancel"));
        EXPECT_FALSE (enabled (page, "copy"));
        EXPECT_FALSE (enabled (page, "reset"));
        for (auto* id : { "basalt", "granite", "quartz" })
        {
            EXPECT_TRUE (enabled (page, id));
            EXPECT_EQ (ticked (page, id), c.ticked != nullptr && juce::String (id) == c.ticked) << id;
        }

        const auto chosen = temp.child ("Work" + juce::String (n++));
        typeNewPath (page, chosen);
        ModalHost host (page);
        click (page, "save");
        EXPECT_EQ (host.result, 1);
        EXPECT_EQ (defaultWorkspaceFolder.get(), chosen.getFullPathName());
        EXPECT_EQ (DefaultProfile.load(), c.saved);
        EXPECT_TRUE (chosen.getChildFile ("Location27").isDirectory());
        EXPECT_EQ (chosen.getChildFile ("OrvoEdit/Banks/Factory.syx").loadFileAsString(), "factory");
    }

    // Closed without saving: nothing stored, nothing made.
    defaultWorkspaceFolder.clear();
    bool startupPage = false;
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
    {
        dialogs.add (r);
        auto* page = dynamic_cast<WorkspaceTabComponent*> (r.content);
        startupPage = page != nullptr && page->isStartupMode();
        return 0;
    });
    EXPECT_EQ (WorkspaceTabComponent::showFirstStartWindow(), 0);
    ASSERT_EQ (dialogs.size(), 1);
    EXPECT_TRUE (startupPage);
    EXPECT_EQ (dialogs[0].title, "Workspace Settings...");
    EXPECT_EQ (dialogs[0].background, juce::Colour (0xffd3d3d3));
    EXPECT_EQ (dialogs[0].centreAround, nullptr);
    EXPECT_TRUE (defaultWorkspaceFolder.isEmpty());
}

TEST_F (WorkspaceTabTest, AChangeInTheSettingsCopiesTheOldWorkspaceAndNeverTheModel)
{
    const auto current = temp.child ("Current");
    current.getChildFile ("OrvoEdit/Banks/mine.syx").create();
    current.getChildFile ("OrvoEdit/Banks/mine.syx").replaceWithText ("mine");
    defaultWorkspaceFolder.set (current.getFullPathName());
    defaultPresetFolder.set ("/old/presets");
    DefaultProfile = 1;

    WorkspaceTabComponent page (false);
    EXPECT_EQ (currentText (page), current.getFullPathName());
    EXPECT_FALSE (enabled (page, "copy"));   // proposed = current
    EXPECT_FALSE (enabled (page, "reset"));
    EXPECT_FALSE (enabled (page, "basalt"));
    EXPECT_EQ (SettingsPageStyle::findById (page, "cancel"), nullptr);

    WorkspaceTabComponent again (false);
    const auto target = temp.child ("Target");
    ModalRunner::setFileAnswerer ([&] (const ModalRunner::FileRequest& r)
    {
        EXPECT_EQ (r.title, "Select A Default Workspace Directory...");
        EXPECT_EQ (r.mode, ModalRunner::FileRequest::Mode::chooseFolder);
        ModalRunner::FileAnswer a;
        a.chosen = true;
        a.file = target;
        return a;
    });
    click (again, "browse");
    EXPECT_EQ (control<juce::TextEditor> (again, "newPath").getText(), target.getFullPathName());
    EXPECT_TRUE (enabled (again, "copy"));     // Granite with itself: compatible
    EXPECT_TRUE (enabled (again, "reset"));
    click (again, "copy");

    ModalHost host (again);
    click (again, "save");
    EXPECT_EQ (host.result, 1);
    EXPECT_EQ (defaultWorkspaceFolder.get(), target.getFullPathName());
    EXPECT_EQ (target.getChildFile ("OrvoEdit/Banks/mine.syx").loadFileAsString(), "mine");
    EXPECT_EQ (current.getChildFile ("OrvoEdit/Banks/mine.syx").loadFileAsString(), "mine");
    EXPECT_TRUE (defaultPresetFolder.isEmpty());   // the asset manager's paths point at the new one
    EXPECT_EQ (DefaultProfile.load(), 1);
}

TEST_F (WorkspaceTabTest, BrowseMakesTheProposedFolderEvenWhenCancelled)
{
    const auto proposed = temp.child ("Not/Yet");
    defaultWorkspaceFolder.set (proposed.getFullPathName());
    WorkspaceTabComponent page (false);
    ModalRunner::setFileAnswerer ([] (const ModalRunner::FileRequest&) { return ModalRunner::FileAnswer(); });
    click (page, "browse");
    EXPECT_TRUE (proposed.isDirectory());
    EXPECT_EQ (control<juce::TextEditor> (page, "newPath").getText(), proposed.getFullPathName());
}

TEST_F (WorkspaceTabTest, AChangeTheDiskRefusesIsReportedAndThePageStaysOpen)
{
    DefaultProfile = 3;
    const auto current = temp.child ("Current");
    current.getChildFile ("a.syx").create();
    defaultWorkspaceFolder.set (current.getFullPathName());
    temp.child ("Blocker").replaceWithText ("a file where a folder would go");

    struct Case { juce::String newPath; bool tickCopy; };
    const Case cases[] = {
        { temp.child ("Blocker/New").getFullPathName(), false },     // cannot be made (as on a read-only disk)
        { current.getChildFile ("Inside").getFullPathName(), true },  // inside the current one, with copy
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.newPath);
        questions.clear();
        WorkspaceTabComponent page (false);
        typeNewPath (page, juce::File (c.newPath));
        ModalRunner::setFileAnswerer ([&] (const ModalRunner::FileRequest&)
        {
            ModalRunner::FileAnswer a;
            a.chosen = true;
            a.file = juce::File (c.newPath);
            return a;
        });
        if (c.tickCopy)
        {
            click (page, "browse");
            click (page, "copy");
            ASSERT_TRUE (ticked (page, "copy"));
        }

        ModalHost host (page);
        click (page, "save");
        EXPECT_TRUE (host.stillOpen());
        EXPECT_EQ (host.result, -1);
        ASSERT_EQ (questions.size(), 1);
        EXPECT_EQ (questions[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (defaultWorkspaceFolder.get(), current.getFullPathName());
        EXPECT_FALSE (current.getChildFile ("Inside").exists());
    }
}

// A relative path once read against the working folder: started from another folder, the
// program showed another, empty library.
TEST_F (WorkspaceTabTest, ARelativePathIsResolvedOnceAgainstTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto expected = home.getChildFile ("relws");
    const auto startFolder = juce::File::getCurrentWorkingDirectory();
    temp.child ("Elsewhere").createDirectory();
    ASSERT_TRUE (temp.child ("Elsewhere").setAsCurrentWorkingDirectory());
    defaultWorkspaceFolder.set (temp.child ("Current").getFullPathName());

    WorkspaceTabComponent page (false);
    control<juce::TextEditor> (page, "newPath").setText ("relws", false);
    ModalHost host (page);
    click (page, "save");
    EXPECT_EQ (host.result, 1);
    EXPECT_EQ (defaultWorkspaceFolder.get(), expected.getFullPathName()) << "stored whole";
    EXPECT_EQ (control<juce::TextEditor> (page, "newPath").getText(), expected.getFullPathName()) << "and shown so";
    EXPECT_TRUE (expected.isDirectory());
    EXPECT_FALSE (temp.child ("Elsewhere/relws").exists());

    // A start from another folder finds the same workspace.
    ASSERT_TRUE (startFolder.setAsCurrentWorkingDirectory());
    EXPECT_EQ (WorkspaceFolder::getWorkspaceFolderPath(), expected.getFullPathName());
    expected.deleteRecursively();
}

TEST_F (WorkspaceTabTest, SmartStartupIsStoredAtOnce)
{
    OESmartStartup = 1;
    WorkspaceTabComponent page (false);
    EXPECT_TRUE (ticked (page, "smartStartup"));
    click (page, "smartStartup");
    EXPECT_EQ (OESmartStartup.load(), 0);
    click (page, "smartStartup");
    EXPECT_EQ (OESmartStartup.load(), 1);
}

#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "library/OMXMLParserHelper.h"

TEST_F (WorkspaceTabTest, AViewHoldingALibraryDatabaseKeepsItThroughTheReset)
{
    AssetLibraryEnvironment::setWorkspaceFolderProvider ([] { return juce::File (WorkspaceFolder::getWorkspaceFolderPath()); });
    LibraryLocations::setLookup ([] (int id) { return OMXMLParserHelper::getInstance()->getLocationSubPath (id); });

    const auto current = temp.child ("Current");
    defaultWorkspaceFolder.set (current.getFullPathName());
    OMXMLParserHelper::getInstance()->createLibraryFolders();
    auto* assets = AssetManager::getInstance();
    ASSERT_NE (assets, nullptr);
    assets->openLibraryDBs (true);

    // What a list view keeps while the workspace changes under it.
    AssetDB::Ptr held = assets->openPresetLibraryDB();
    ASSERT_NE (held, nullptr);
    const auto heldPath = held->getLocationPath();

    WorkspaceTabComponent page (false);
    const auto target = temp.child ("Target");
    ModalRunner::setFileAnswerer ([&] (const ModalRunner::FileRequest&)
    {
        ModalRunner::FileAnswer a;
        a.chosen = true;
        a.file = target;
        return a;
    });
    click (page, "browse");
    ASSERT_TRUE (ticked (page, "reset") && enabled (page, "reset"));
    ModalHost host (page);
    click (page, "save");
    EXPECT_EQ (host.result, 1);

    auto reopened = assets->openPresetLibraryDB();
    ASSERT_NE (reopened, nullptr);
    EXPECT_NE (reopened.get(), held.get());
    EXPECT_TRUE (reopened->getLocationPath().startsWith (target.getFullPathName()));
    EXPECT_EQ (held->getLocationPath(), heldPath);   // still whole: the view lets go when it wants
    EXPECT_GE (held->getReferenceCount(), 1);

    held = nullptr;
    reopened = nullptr;
    AssetManager::deleteInstance();
    AssetLibraryEnvironment::resetProviders();
}
