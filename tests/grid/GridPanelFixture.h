#pragma once

#include "GridSkinFixture.h"
#include "config/ModalRunner.h"
#include "app/ProgramWiring.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "document/KestrixFilterTestSupport.h"
#include "engine/gen2/engine2_profile.h"
#include "grid/GridComponent.h"
#include "support/QueuedMessages.h"

// The model's host without the processor: no pause, nothing stored.
struct QuietGridHost : GridModelHost
{
    void wait (int) override {}
};

// Collects the panel's action messages: each is queued as it is sent, and delivered here.
struct MessageLog : juce::ActionListener
{
    juce::StringArray messages;
    void actionListenerCallback (const juce::String& m) override   { messages.add (m); }

    juce::StringArray take()
    {
        deliverQueuedMessages();
        auto taken = messages;
        messages.clear();
        return taken;
    }
};

/*  A grid panel over a document of the given model, the shared model singleton and a skin;
    everything it registered with goes away with it.                                         */
struct GridPanelFixture
{
    explicit GridPanelFixture (const juce::String& skinXml, int model = 1, bool loadShippedConfig = false)
        : skin (skinXml)
    {
        DefaultProfile = model;
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });

        // The document starts the firmware model afresh, so it comes first, as in the program.
        document = std::make_unique<KestrixFilter>();
        if (loadShippedConfig)
        {
            // As in the program: the loaded profile reaches the second-generation engine and the
            // configuration re-initialises it, so its blocks have their parameters and defaults.
            if (! ProgramWiring::isInstalled())
            {
                ProgramWiring::install();
                installedWiring = true;
            }
            configLoaded = ConfigManager::getInstance()->loadDefaultConfig (false);
        }
        ModalRunner::takeAskedQuestions();

        panel = std::make_unique<GridComponent> (*document, *PresetManager::getInstance(), *ConfigManager::getInstance(),
                                                 *skin.skins);
        panel->addActionListener (&log);
    }

    ~GridPanelFixture()
    {
        panel->removeActionListener (&log);
        auto& graph = panel->getModel();
        panel.reset();
        document->setGridModel (nullptr);
        document.reset();
        // The model is the program's one instance: the next panel finds it empty.
        graph.setHost (nullptr);
        graph.clearAll();
        graph.resetUndo();
        ModalRunner::setAnswerer ({});
        if (installedWiring)
        {
            ProgramWiring::uninstall();
            engine2_profile_clear();
        }
    }

    GridFilterGraph& model()   { return panel->getModel(); }

    DocumentGlobalsScope globals;
    GridSkinFixture skin;
    bool configLoaded = false;
    bool installedWiring = false;
    std::unique_ptr<KestrixFilter> document;
    std::unique_ptr<GridComponent> panel;
    MessageLog log;
};
