// The gallery of the shipped pages: every page of every type of the Quartz and Granite
// configurations built by the page factory from the shipped data and the default skin, drawn
// beside its selector bar into a PNG of its own under effect-pages/ in the test's working folder,
// and all of them small on one contact sheet (effect-pages/effect-pages.png).
#include "config/ConfigManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "editor/EffectsLayoutManager.h"
#include "widgets/KestrixDisplayMenu.h"
#include "platform/SpecialFolders.h"
#include "app/ModalRunner.h"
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
    gallery draws them as the menu would, from the widget style's menu look for the control's
    type.                                                                                      */
void drawMenuFields (juce::Graphics& g, const EffectsLayoutManager& panel, const juce::XmlElement& page)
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
            const auto origin = menu->getPosition() + menu->getFieldOrigin();
            g.drawImageAt (getSkinImageByHash (look->getStringAttribute ("fieldBackground" + size).hashCode64()), origin.x, origin.y);
            if (auto* face = getSkinTypeface (look->getStringAttribute ("fieldFont")))
                g.setFont (juce::Font (face).withHeight ((float) look->getDoubleAttribute ("fieldFontSize")));
            g.setColour (juce::Colour ((juce::uint32) look->getStringAttribute ("fieldFontColor").getHexValue64()));
            const auto r = juce::StringArray::fromTokens (look->getStringAttribute ("fieldTextRect" + size), ",", "");
            g.drawFittedText (menu->getShownText(), r[0].getIntValue() + origin.x, r[1].getIntValue() + origin.y, r[2].getIntValue(),
                              r[3].getIntValue(), juce::Justification (look->getIntAttribute ("fieldTextJustify")), 1);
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
