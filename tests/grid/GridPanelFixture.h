#pragma once

#include "GridSkinFixture.h"
#include "app/ModalRunner.h"
#include "config/ConfigManager.h"
#include "config/PresetManager.h"
#include "document/KestrixFilterTestSupport.h"
#include "grid/GridComponent.h"

// Collects the panel's action messages once the message loop has delivered them.
struct MessageLog : juce::ActionListener
{
    juce::StringArray messages;
    void actionListenerCallback (const juce::String& m) override   { messages.add (m); }

    juce::StringArray take()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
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
        if (loadShippedConfig)
            configLoaded = ConfigManager::getInstance()->loadDefaultConfig (false);
        ModalRunner::takeAskedQuestions();

        document = std::make_unique<KestrixFilter>();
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
    }

    GridFilterGraph& model()   { return panel->getModel(); }

    DocumentGlobalsScope globals;
    GridSkinFixture skin;
    bool configLoaded = false;
    std::unique_ptr<KestrixFilter> document;
    std::unique_ptr<GridComponent> panel;
    MessageLog log;
};
