/*  Writes the default skin of Orvo-Edit: the skin file, the manager's view settings "OM.sorvy"
    and their two ZIP archives of PNG images and .stf typefaces.

    usage: orvo_skingen <Skins folder to write into> <folder holding the DejaVu fonts>
                        [<the configuration generator's input, for the effect type names>]

    Everything is drawn or serialised here, so the skin can be rebuilt and reviewed from source.
    Sections read by later parts of the program are added to SkinDocuments.cpp.                  */

#include "ControlSkin.h"
#include "EditorSkin.h"
#include "GridSkin.h"
#include "LookAndFeelSkin.h"
#include "ManagerSkin.h"
#include "ListSkin.h"
#include "ToolbarSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"
#include "TunerSkin.h"
#include "WidgetArt.h"
#include <iostream>

namespace
{
    juce::Typeface::Ptr loadFont (const juce::File& file)
    {
        juce::MemoryBlock data;
        if (! file.loadFileAsData (data) || data.getSize() == 0)
            return nullptr;
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    // The typeface serialised in the program's own typeface format: Latin-1 printable characters.
    juce::MemoryBlock serialiseTypeface (juce::Typeface& source, const juce::String& family, const juce::String& style)
    {
        juce::CustomTypeface face;
        face.setCharacteristics (family, style, source.getAscent(), L' ');
        face.addGlyphsFromOtherTypeface (source, 32, 95);
        face.addGlyphsFromOtherTypeface (source, 160, 96);

        juce::MemoryOutputStream out;
        face.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock png (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    struct Archive
    {
        juce::ZipFile::Builder builder;

        void add (const juce::String& name, const juce::MemoryBlock& data)
        {
            // A fixed time stamp keeps the archive the same from build to build.
            builder.addEntry (new juce::MemoryInputStream (data, true), 9, name, juce::Time (2026, 0, 1, 0, 0));
        }

        bool write (const juce::File& target) const
        {
            target.deleteFile();
            juce::FileOutputStream out (target);
            return out.openedOk() && builder.writeToStream (out, nullptr) && (out.flush(), out.getStatus().wasOk());
        }
    };

    bool writeXml (const juce::XmlElement& xml, const juce::File& target)
    {
        return xml.writeTo (target, juce::XmlElement::TextFormat());
    }

    int fail (const juce::String& message)
    {
        std::cerr << "orvo_skingen: " << message << std::endl;
        return 1;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return fail ("usage: orvo_skingen <Skins folder> <DejaVu font folder> [<model input>]");

    juce::ScopedJuceInitialiser_GUI juceRunning;

    const juce::File skinsFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File fontFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    auto sans = loadFont (fontFolder.getChildFile ("DejaVuSans.ttf"));
    auto sansBold = loadFont (fontFolder.getChildFile ("DejaVuSans-Bold.ttf"));
    auto mono = loadFont (fontFolder.getChildFile ("DejaVuSansMono.ttf"));
    auto light = loadFont (fontFolder.getChildFile ("DejaVuSans-ExtraLight.ttf"));
    auto condensed = loadFont (fontFolder.getChildFile ("DejaVuSansCondensed.ttf"));
    auto condensedBold = loadFont (fontFolder.getChildFile ("DejaVuSansCondensed-Bold.ttf"));
    if (sans == nullptr || sansBold == nullptr || mono == nullptr || light == nullptr || condensed == nullptr
        || condensedBold == nullptr)
        return fail ("cannot read the DejaVu fonts in " + fontFolder.getFullPathName());

    skinart::setTypefaces (sans, sansBold);

    const auto& names = skindocs::names();
    const auto folder = skinsFolder.getChildFile (names.folder);
    if (! folder.createDirectory())
        return fail ("cannot create " + folder.getFullPathName());

    // The editor's archive: the splash, the fallbacks and the fonts.
    Archive skinArchive;
    skinArchive.add (names.splash, png (skinart::drawSplash (314, 150)));
    skinArchive.add (names.about, png (skinart::drawAbout (314, 412)));
    skinArchive.add (names.missingImage, png (skinart::drawMissingImage (32)));
    skinArchive.add (names.missingFont, serialiseTypeface (*sans, "Orvo Sans", "Regular"));
    skinArchive.add (names.fontRegular, serialiseTypeface (*sans, "Orvo Sans", "Regular"));
    skinArchive.add (names.fontBold, serialiseTypeface (*sansBold, "Orvo Sans", "Bold"));
    skinArchive.add (names.fontMono, serialiseTypeface (*mono, "Orvo Mono", "Regular"));

    // The widgets' kit: their typefaces and every image the widget styles and dialogs name.
    skinArchive.add (names.fontWidgetLight, serialiseTypeface (*light, "Orvo Sans Light", "Regular"));
    skinArchive.add (names.fontLcd, serialiseTypeface (*mono, "Orvo LCD", "Regular"));
    skinArchive.add (names.fontSsb, serialiseTypeface (*condensedBold, "Orvo Sans Condensed", "Bold"));
    skinArchive.add (names.fontS, serialiseTypeface (*condensed, "Orvo Sans Condensed", "Regular"));
    for (auto& [name, image] : widgetart::drawWidgetKit (names.widget))
        skinArchive.add (name, png (image));
    for (auto& [name, image] : gridskin::drawPictures())
        skinArchive.add (name, png (image));
    controlskin::setLabelTypeface (sansBold);
    for (auto& [name, image] : controlskin::drawPictures())
        skinArchive.add (name, png (image));

    // The look-and-feel's title icon, a picture of its own.
    for (auto& [name, image] : lafskin::drawPictures())
        skinArchive.add (name, png (image));

    // The tuner panel's pictures.
    tunerskin::setLabelTypeface (sansBold);
    for (auto& [name, image] : tunerskin::drawPictures())
        skinArchive.add (name, png (image));

    // The effect editor's pages and selector bar, one look per effect type.
    juce::StringArray effectTypes;
    if (argc == 4)
    {
        effectTypes = editorskin::readTypeNames (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
        if (effectTypes.isEmpty())
            return fail ("no effect types in " + juce::String (argv[3]));
    }
    for (auto& [name, image] : editorskin::drawEditorArt (effectTypes, sansBold))
        skinArchive.add (name, png (image));

    // The view settings' archive: the drag cursors and the fallback image once more, so a
    // lookup made while only the view settings are loaded still finds it.
    Archive viewArchive;
    using K = skinart::CursorKind;
    const std::pair<K, juce::String> cursors[] = { { K::normal, names.cursorNormal }, { K::copy, names.cursorCopy },
                                                   { K::move, names.cursorMove }, { K::swap, names.cursorSwap },
                                                   { K::noop, names.cursorNoop } };
    for (auto& [kind, name] : cursors)
        viewArchive.add (name, png (skinart::drawCursor (kind, 32)));
    viewArchive.add (names.missingImage, png (skinart::drawMissingImage (32)));
    // The asset manager's icons, tree buttons, overlays and fixed pictures.
    for (auto& [name, image] : managerskin::drawPictures())
        viewArchive.add (name, png (image));
    // The asset lists' stars and clip mark, the footer's cancel and colour-picker buttons.
    for (auto& [name, image] : listskin::drawPictures())
        viewArchive.add (name, png (image));
    // The asset views' toolbar buttons.
    toolbarskin::setLabelTypeface (sans);
    for (auto& [name, image] : toolbarskin::drawPictures())
        viewArchive.add (name, png (image));

    if (! skinArchive.write (folder.getChildFile (names.skinArchive)))
        return fail ("cannot write " + names.skinArchive);
    if (! viewArchive.write (folder.getChildFile (names.viewArchive)))
        return fail ("cannot write " + names.viewArchive);
    auto skinXml = skindocs::createSkinXml();
    editorskin::addEditorSections (*skinXml, effectTypes);
    if (! writeXml (*skinXml, folder.getChildFile (names.skinFile)))
        return fail ("cannot write " + names.skinFile);
    if (! writeXml (*skindocs::createViewSettingsXml(), folder.getChildFile ("OM.sorvy")))
        return fail ("cannot write OM.sorvy");

    std::cout << "orvo_skingen: wrote " << folder.getFullPathName() << std::endl;
    return 0;
}
