#pragma once

#include "controlstrip/PresetDisplayComponent.h"
#include "controlstrip/PresetDisplayHost.h"
#include "config/SkinManager.h"
#include "skin/SkinTestFolder.h"

/*  A small skin holding one presetDisplay widget (the attributes given) and its pictures: a
    300 x 40 background and a 20 x 40 menu image.                                               */
struct PresetDisplaySkin
{
    SkinTestFolder folder;
    std::unique_ptr<SkinManager> skins;

    explicit PresetDisplaySkin (const juce::String& widgetsXml)
    {
        const auto file = folder.addSectionsSkin ("P", "<ControlUnitSkin>" + widgetsXml + "</ControlUnitSkin>",
                                                  { { "bg.png", SkinTestFolder::png (300, 40, juce::Colours::green) },
                                                    { "menu.png", SkinTestFolder::png (20, 40, juce::Colours::blue) } });
        skins = std::make_unique<SkinManager> (folder.programFolder());
        loadError = skins->loadSkinDocument (file);
    }

    static juce::String widget (const juce::String& attributes)
    {
        return "<Widget name=\"presetDisplay\" background=\"bg.png\" font=\"face.stf\" presetMenuImageUp=\"menu.png\" "
               "presetMenuImageOver=\"menu.png\" presetMenuImageDown=\"menu.png\" " + attributes + "/>";
    }

    juce::String loadError;
};

// The control strip as the display sees it, recording what the display asks of it.
struct TestStrip : juce::Component, PresetDisplayHost
{
    int shown = 1;
    juce::String name = "Clean";
    juce::Array<int> syncs;
    int refreshes = 0;
    AssetDB* db = nullptr;
    AssetRecord* current = nullptr;

    int getShownPresetNumber() const override            { return shown; }
    juce::String getShownPresetName() const override     { return name; }
    void setShownPresetNumber (int number) override      { shown = number; }
    void startBankSync (int bank) override               { syncs.add (bank); }
    void refreshPresetInfo() override                    { ++refreshes; }
    AssetDB* getDisplaySourceDB() override               { return db; }
    AssetRecord* getDisplayCurrentRecord() override       { return current; }
};
