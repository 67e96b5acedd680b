// The gallery of the shipped pages: every page of every type of the Quartz and Granite
// configurations built by the page factory from the shipped data and the default skin, drawn
// beside its selector bar into a PNG of its own under effect-pages/ in the test's working folder,
// and all of them small on one contact sheet (effect-pages/effect-pages.png). And one Quartz
// delay page as the editor shows it, its selector bar with the type menu, drawn to
// quartz-delay-page.png in the same folder.
#include "EffectRoadTestSupport.h"
#include "config/ConfigManager.h"
#include "config/ProfileEngineSource.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "editor/EffectsComponent.h"
#include "editor/EffectsLayoutManager.h"
#include "widgets/KestrixDisplayMenu.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "platform/SpecialFolders.h"
#include "config/ModalRunner.h"
#include <gtest/gtest.h>
#include <map>

namespace
{
struct Shot
{
    juce::String caption;
    juce::Image image;
};

juce::String fileNameOf (const juce::String& text)
{
    return text.toLowerCase().replaceCharacters (" /", "__").retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789_-.");
}

// The selector bar's look as its EffectLayout gives it: background, icon and the type's name.
void drawBar (juce::Graphics& g, const juce::XmlElement& layout, const juce::String& title)
{
    g.drawImageAt (getSkinImageByHash (layout.getStringAttribute ("background").hashCode64()), 0, 0);
    const auto icon = getSkinImageByHash (layout.getStringAttribute ("icon").hashCode64());
    g.drawImageAt (icon, layout.getIntAttribute ("iconPositionX"), layout.getIntAttribute ("iconPositionY"));
    if (auto* face = getSkinTypeface (layout.getStringAttribute ("textFont")))
        g.setFont (juce::Font (face).withHeight ((float) layout.getDoubleAttribute ("textSize")));
    g.setColour (juce::Colour ((juce::uint32) layout.getStringAttribute ("textColor").getHexValue64()));
    const auto r = juce::StringArray::fromTokens (layout.getStringAttribute ("textRect"), ",", "");
    g.drawFittedText (title, r[0].getIntValue(), r[1].getIntValue(), r[2].getIntValue(), r[3].getIntValue(),
                      juce::Justification (layout.getIntAttribute ("textJustify")), 2, 1.0f);
}

/*  A display menu draws its field and value only inside the editor window; outside it (here) the
    gallery draws them as the menu would, from the widget style's menu look for the field's size
    ("", "Small", "Large", "Huge"), at the menu's place within the picture.                    */
void drawMenuField (juce::Graphics& g, const juce::XmlElement& look, const KestrixDisplayMenu& menu, const juce::String& size,
                    juce::Point<int> menuOrigin)
{
    const auto origin = menuOrigin + menu.getFieldOrigin();
    g.drawImageAt (getSkinImageByHash (look.getStringAttribute ("fieldBackground" + size).hashCode64()), origin.x, origin.y);
    if (auto* face = getSkinTypeface (look.getStringAttribute ("fieldFont")))
        g.setFont (juce::Font (face).withHeight ((float) look.getDoubleAttribute ("fieldFontSize")));
    g.setColour (juce::Colour ((juce::uint32) look.getStringAttribute ("fieldFontColor").getHexValue64()));
    const auto r = juce::StringArray::fromTokens (look.getStringAttribute ("fieldTextRect" + size), ",", "");
    g.drawFittedText (menu.getShownText(), r[0].getIntValue() + origin.x, r[1].getIntValue() + origin.y, r[2].getIntValue(),
                      r[3].getIntValue(), juce::Justification (look.getIntAttribute ("fieldTextJustify")), 1);
}

void drawMenuFields (juce::Graphics& g, const EffectsLayoutManager& panel, const juce::XmlElement& page, juce::Point<int> panelOrigin = {})
{
    const auto* look = panel.getWidgetStyle() != nullptr ? panel.getWidgetStyle()->getChildByAttribute ("name", "menu") : nullptr;
    if (look == nullptr)
        return;
    std::map<juce::String, juce::String> typeOf;
    for (auto* section : page.getChildIterator())
        for (auto* row : section->getChildIterator())
            for (auto* control : row->getChildIterator())
                typeOf[control->getStringAttribute ("parameterName")] = control->getStringAttribute ("type");

    for (auto* widget : panel.getWidgets())
        if (auto* menu = dynamic_cast<KestrixDisplayMenu*> (widget))
        {
            const auto type = typeOf[menu->getParameterName()];
            const juce::String size = type == "dropdownsmall" ? "Small" : type == "dropdownlarge" ? "Large"
                                    : type == "dropdownhuge" ? "Huge" : "";
            drawMenuField (g, *look, *menu, size, panelOrigin + menu->getPosition());
        }
}

juce::Image contactSheet (const std::vector<Shot>& shots)
{
    constexpr int columns = 5, thumbWidth = 256, thumbHeight = 64, caption = 14, gap = 6;
    const int rows = ((int) shots.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, columns * (thumbWidth + gap) + gap, rows * (thumbHeight + caption + gap) + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff101215));
    g.setFont (11.0f);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        const int x = gap + (int) (i % columns) * (thumbWidth + gap), y = gap + (int) (i / columns) * (thumbHeight + caption + gap);
        g.setColour (juce::Colour (0xffc8ccd2));
        g.drawText (shots[i].caption, x, y, thumbWidth, caption, juce::Justification::centredLeft, true);
        g.drawImage (shots[i].image, x, y + caption, thumbWidth, thumbHeight, 0, 0, shots[i].image.getWidth(), shots[i].image.getHeight());
    }
    return sheet;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
}

TEST (ShippedPagesGallery, EveryPageOfQuartzAndGraniteDrawn)
{
    const int savedModel = DefaultProfile.load();
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("effect-pages");
    ASSERT_TRUE (folder.createDirectory());

    const auto program = platform::programFolder();
    SkinManager skin (program);
    ASSERT_EQ (skin.loadSkinDocument (program.getChildFile ("Skins/Obsidian/Obsidian.sorvy")), juce::String());
    auto* effectLayouts = skin.getEditorSkinRoot()->getChildByName ("EffectLayouts");
    ASSERT_NE (effectLayouts, nullptr);

    std::vector<Shot> shots;
    for (auto [model, index] : { std::pair<const char*, int> { "Quartz", 3 }, { "Granite", 1 } })
    {
        DefaultProfile = index;
        ASSERT_TRUE (ConfigManager::getInstance()->loadDefaultConfig (false));
        ModalRunner::takeAskedQuestions();
        auto* config = ConfigManager::getInstance()->getConfigXml();
        ASSERT_NE (config, nullptr);

        std::map<juce::String, int> firstInstances;
        for (auto* instance : config->getChildByName ("EffectPool")->getChildWithTagNameIterator ("EffectPoolInstance"))
            firstInstances.emplace (instance->getStringAttribute ("type"), instance->getIntAttribute ("id"));

        EffectsLayoutManager panel (nullptr, ConfigManager::getInstance(), &skin);
        panel.setSize (1024, 256);
        for (auto& [type, id] : firstInstances)
        {
            if (! panel.loadEffect (id))
                continue;   // a type without pages (the walk checks which)
            juce::XmlElement* layout = nullptr;
            for (auto* l : effectLayouts->getChildWithTagNameIterator ("EffectLayout"))
                if (l->getStringAttribute ("name") == type)
                    layout = l;
            ASSERT_NE (layout, nullptr) << type;

            for (int v = 0; v < panel.getEffectVariants()->getNumChildElements(); ++v)
            {
                panel.selectPage (v);
                const auto variantName = panel.getCurrentVariant()->getStringAttribute ("name");
                juce::StringArray pages;
                for (auto* page : panel.getCurrentVariant()->getChildWithTagNameIterator ("Page"))
                    pages.addIfNotAlreadyThere (page->getStringAttribute ("name"));
                for (auto& page : pages)
                {
                    panel.buildPage (page);
                    juce::Image shot (juce::Image::ARGB, 1024, 256, true);
                    {
                        juce::Graphics g (shot);
                        drawBar (g, *layout, variantName == type ? type : type + "\n" + variantName);
                        g.drawImageAt (panel.createComponentSnapshot (panel.getLocalBounds()), 0, 0);
                        drawMenuFields (g, panel, *panel.getCurrentVariant()->getChildByAttribute ("name", page));
                    }
                    const auto caption = juce::String (model) + " " + type + (variantName == type ? "" : " " + variantName) + " / " + page;
                    EXPECT_TRUE (writePng (shot, folder.getChildFile (fileNameOf (caption) + ".png"))) << caption;
                    shots.push_back ({ caption, shot });
                }
            }
        }
    }
    DefaultProfile = savedModel;

    ASSERT_FALSE (shots.empty());
    EXPECT_TRUE (writePng (contactSheet (shots), folder.getChildFile ("effect-pages.png")));
}

/*  The Quartz delay as the editor shows it: the selector bar of the real editor (its name, icon,
    type menu and the page built for the block's type) over the delay's first page, with the
    menus' fields drawn as the window draws them.                                              */
TEST (ShippedPagesGallery, QuartzDelayPageWithItsTypeMenu)
{
    const int savedModel = DefaultProfile.load();
    DefaultProfile = 3;
    ASSERT_TRUE (ConfigManager::getInstance()->loadDefaultConfig (false));
    ModalRunner::takeAskedQuestions();
    const auto program = platform::programFolder();
    ASSERT_TRUE (ProfileManager::getInstance()->loadDocument (program.getChildFile ("Profiles/Quartz/default.profile")).wasOk());
    auto* skin = SkinManager::getInstance();
    ASSERT_EQ (skin->loadSkinDocument (program.getChildFile ("Skins/Obsidian/Obsidian.sorvy")), juce::String());
    {
        KestrixFilter document;
        // The block stands at the profile's defaults, as the program sets its engine up.
        juce::String error;
        ASSERT_TRUE (ProfileEngineSource::installInto (*ProfileManager::getInstance(), error)) << error;
        engine2_reinit();
        // DELAY 1 alone in the grid, selected: the document's parameters are its.
        constexpr int delay = 112;
        GridFilterGraph grid;
        placeAloneAndSelect (grid, delay);
        document.setGridModel (&grid);
        juce::ActionBroadcaster strip;
        EffectsComponent bar (&document, nullptr, ConfigManager::getInstance(), skin, nullptr, &strip);
        strip.sendActionMessage ("Message_GridFilterSelected_SELECTED_" + juce::String (delay));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        auto* panel = bar.getLayoutManager();
        ASSERT_NE (panel, nullptr);
        ASSERT_TRUE (panel->isPageBuilt());
        ASSERT_NE (bar.getTypeMenu(), nullptr);
        ASSERT_TRUE (bar.getTypeMenu()->isVisible()) << "the delay's types are listed";
        EXPECT_GT (bar.getTypeMenu()->getNumItems(), 1);

        juce::Image shot (juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
        {
            juce::Graphics g (shot);
            g.drawImageAt (bar.createComponentSnapshot (bar.getLocalBounds()), 0, 0);
            // The bar names the block from the grid, which this picture has not: the block's name
            // is drawn where the bar draws it, as the gallery's bars are.
            auto* layout = skin->getEditorSkinRoot()->getChildByName ("EffectLayouts")->getChildByAttribute ("name", "Delay");
            ASSERT_NE (layout, nullptr);
            const auto r = juce::StringArray::fromTokens (layout->getStringAttribute ("textRect"), ",", "");
            const juce::Rectangle<int> textArea (r[0].getIntValue(), r[1].getIntValue(), r[2].getIntValue(), r[3].getIntValue());
            g.saveState();
            g.reduceClipRegion (textArea);
            g.drawImageAt (getSkinImageByHash (layout->getStringAttribute ("background").hashCode64()), 0, 0);
            g.restoreState();
            if (auto* face = getSkinTypeface (layout->getStringAttribute ("textFont")))
                g.setFont (juce::Font (face).withHeight ((float) layout->getDoubleAttribute ("textSize")));
            g.setColour (juce::Colour ((juce::uint32) layout->getStringAttribute ("textColor").getHexValue64()));
            g.drawFittedText ("DELAY 1", textArea, juce::Justification (layout->getIntAttribute ("textJustify")), 2, 1.0f);
            const auto* look = panel->getWidgetStyle() != nullptr ? panel->getWidgetStyle()->getChildByAttribute ("name", "menu") : nullptr;
            ASSERT_NE (look, nullptr);
            drawMenuField (g, *look, *bar.getTypeMenu(), "Large", bar.getTypeMenu()->getPosition());
            juce::String shown;
            for (auto* tab : panel->getTabs())
                if (tab->getToggleState())
                    shown = tab->getName();
            if (auto* page = panel->getCurrentVariant()->getChildByAttribute ("name", shown))
                drawMenuFields (g, *panel, *page, panel->getPosition());
        }
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("quartz-delay-page.png");
        EXPECT_TRUE (writePng (shot, file)) << file.getFullPathName();
        document.setGridModel (nullptr);
    }
    engine2_profile_clear();
    engine2_reset_for_tests();
    DefaultProfile = savedModel;
}
