// The look-and-feel's sections as they ship: its own reader finds every name it looks for in the
// skin and the view settings, and the title icon is a picture nothing else names.
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
#include "platform/SpecialFolders.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <gtest/gtest.h>

namespace
{
    int countAttributeValues (const juce::XmlElement& element, const juce::String& value)
    {
        int n = 0;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            n += element.getAttributeValue (i) == value ? 1 : 0;
        for (auto* child : element.getChildIterator())
            n += countAttributeValues (*child, value);
        return n;
    }
}

TEST (DefaultSkin, CarriesWhatTheLookAndFeelReads)
{
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    defaultSkinFile.set ("OE.sorvy");
    OMViewsPersistent = 0;
    SkinManager skins (platform::programFolder());
    ASSERT_TRUE (skins.loadDefaultSkin());
    ModalRunner::setAnswerer ({});

    Wyn_LookAndFeel lf (&skins);
    lf.readSkin();
    ASSERT_TRUE (lf.isSkinRead());

    // The manager's tree pictures come with the manager's own view settings.
    juce::StringArray missing;
    for (const auto& name : lf.getMissingSkinNames())
        if (! name.startsWith ("TREEVIEWS"))
            missing.add (name);
    EXPECT_TRUE (missing.isEmpty()) << missing.joinIntoString (", ");

    EXPECT_TRUE (lf.hasMenuFont());
    EXPECT_TRUE (lf.getMainTitleStyle().present);
    EXPECT_TRUE (lf.getWindowTitleStyle().present);
    EXPECT_TRUE (lf.getTabStyle().present);
    EXPECT_GT (lf.getMainTitleStyle().font.getHeight(), 0.0f);
    EXPECT_TRUE (lf.getTitleIcon().isValid());
    // The main title has its own base colour and shows the status in a colour of its own.
    EXPECT_TRUE (lf.getTitleBaseColour().isOpaque());
    EXPECT_NE (lf.getMainTitleStyle().fontColorActive, lf.getTitleBaseColour());

    // The icon is greyed where the skin keeps it: nothing else may name the same picture.
    auto* titlebar = skins.getEditorSkinRoot()->getChildByName ("TitlebarSkin");
    ASSERT_NE (titlebar, nullptr);
    const auto icon = titlebar->getStringAttribute ("iconImage");
    EXPECT_EQ (countAttributeValues (*skins.getEditorSkinRoot(), icon), 1) << icon;
    EXPECT_EQ (countAttributeValues (*skins.getSkinRoot(), icon), 0) << icon;

    // The docking panel still finds its tab style on the view itself.
    auto* view = skins.getSkinRoot()->getChildByName ("VIEWS")->getChildByName ("VIEW");
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getStringAttribute ("tab"), view->getChildByName ("TITLEBAR")->getStringAttribute ("tab"));
}

// The shipped skin loads whole: every picture, drawable and typeface of both its archives is
// taken, though the skin reads only what it can use (a picture only when a document names it or
// the program looks it up itself, SkinImageNames) and gives its drawables one budget of work and
// its pictures one of decoded bytes and one of the decoder's work, of which the shipped ones take
// a small part.
TEST (DefaultSkin, EveryResourceOfTheShippedArchivesIsTaken)
{
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    defaultSkinFile.set ("OE.sorvy");
    OMViewsPersistent = 0;
    SkinManager skins (platform::programFolder());
    ASSERT_TRUE (skins.loadDefaultSkin());
    ModalRunner::setAnswerer ({});
    ASSERT_FALSE (skins.isUsingBuiltInSkin());

    const auto folder = skins.getSkinsFolder().getChildFile (defaultSkinFile.get()).getParentDirectory();
    double svgWork = 0.0;
    int taken = 0;
    for (auto* root : { skins.getEditorSkinRoot(), skins.getSkinRoot() })
    {
        juce::ZipFile zip (folder.getChildFile (root->getStringAttribute ("skin")));
        ASSERT_GT (zip.getNumEntries(), 0);
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto name = zip.getEntry (i)->filename;
            if (name.endsWithIgnoreCase (".svg") && root == skins.getEditorSkinRoot())
            {
                EXPECT_NE (skins.findDrawable (name), nullptr) << name;
                juce::MemoryBlock text;
                std::unique_ptr<juce::InputStream> (zip.createStreamForEntry (i))->readIntoMemoryBlock (text);
                if (const auto xml = XmlReader::parse (text.getData(), text.getSize()))
                    svgWork += SvgDrawable::readerWork (*xml) + SvgDrawable::workPerTextByte * (double) text.getSize();
            }
            else if (name.endsWithIgnoreCase (".stf"))
                EXPECT_NE (skins.findTypeface (name), nullptr) << name;
            else if (name.endsWithIgnoreCase (".png"))
                EXPECT_TRUE (skins.findImage (name.hashCode64()).isValid()) << name;
            else
                continue;
            ++taken;
        }
    }
    EXPECT_GT (taken, 400);
    EXPECT_LT (svgWork, SvgDrawable::maxArchiveWork / 10) << svgWork;
    EXPECT_LT (skins.getPictureBytesCharged(), SkinManager::maxArchivePictureBytes / 10) << skins.getPictureBytesCharged();
    EXPECT_LT (skins.getDecodeWorkCharged(), SkinManager::maxArchiveDecodeWork / 10) << skins.getDecodeWorkCharged();
}
