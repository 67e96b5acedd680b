#include "config/SkinManager.h"
#include "config/FileWriting.h"
#include "config/AppProperties.h"
#include "config/ImageDecoder.h"
#include "config/SettingsGlobals.h"
#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
#include "editor/LayoutXml.h"
#include "app/ModalRunner.h"
#include "app/SkinableComponentRegistry.h"
#include "platform/SpecialFolders.h"
#include <cstdio>

ORVO_IMPLEMENT_SINGLETON (SkinManager)

namespace
{
    constexpr const char* userViewSettingsName = "user.sorvy";
    constexpr const char* shippedViewSettingsName = "OM.sorvy";
    constexpr size_t skinFileSettingBytes = 256;

    // No resource of a skin comes near this; a larger entry is a damaged or hostile archive.
    constexpr juce::int64 maxEntryBytes = 64 * 1024 * 1024;

    // Up to nine significant digits, no trailing zeros: 2 reads "2", 2.5 reads "2.5".
    juce::String engineVersionText (double version)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "%.9g", version);
        return text;
    }

    juce::PropertiesFile* userSettingsIfSetUp()
    {
        auto* properties = AppProperties::getInstance();
        if (properties == nullptr || properties->getStorageParameters().applicationName.isEmpty())
            return nullptr;
        return properties->getUserSettings();
    }

    // A serialised typeface is read by the framework without any check of its counts; this walks
    // the same structure first and refuses counts that the data cannot hold.
    bool isSoundTypefaceData (const juce::MemoryBlock& compressed)
    {
        juce::MemoryInputStream raw (compressed, false);
        juce::GZIPDecompressorInputStream unzip (raw);
        juce::MemoryBlock data;
        unzip.readIntoMemoryBlock (data, maxEntryBytes);
        if (data.getSize() < 12)
            return false;

        juce::MemoryInputStream in (data, false);
        in.readString();
        in.readBool();
        in.readBool();
        in.readFloat();
        in.readShort();

        const auto numChars = in.readInt();
        if (numChars < 0 || numChars > in.getNumBytesRemaining() / 7)
            return false;

        for (int i = 0; i < numChars; ++i)
        {
            if (in.getNumBytesRemaining() < 6)
                return false;
            in.readShort();
            in.readFloat();
            juce::Path path;
            path.loadPathFromStream (in);
        }

        if (in.getNumBytesRemaining() < 4)
            return false;
        const auto numPairs = in.readInt();
        return numPairs >= 0 && numPairs <= in.getNumBytesRemaining() / 8;
    }

    // The archive named by a skin must lie in the skin's own folder.
    juce::File archiveInFolder (const juce::File& folder, const juce::String& name)
    {
        if (name.isEmpty() || juce::File::isAbsolutePath (name))
            return {};
        auto archive = folder.getChildFile (name);
        return archive.isAChildOf (folder) ? archive : juce::File();
    }

    // Skin values read as the page layouts read them: colours by their last eight hexadecimal
    // digits, numbers by their leading whole number.
    juce::Colour parseColourToken (const juce::String& token)
    {
        return LayoutXml::parseColour (token);
    }

    float parseNumberToken (const juce::String& token)
    {
        return (float) LayoutXml::parseInteger (token);
    }
}

SkinManager::SkinManager()
    : SkinManager (platform::programFolder())
{
}

SkinManager::SkinManager (const juce::File& programFolderToUse)
    : juce::FileBasedDocument (".orvoml", "*.orvoml", "Load Skin", "Save Skin"),
      programFolder (programFolderToUse)
{
    scanSkins();
}

SkinManager::~SkinManager()
{
    clearDocuments();
    clearSingletonInstance();
    clearResources();
}

juce::String SkinManager::getApplicationFolder() const
{
    return programFolder.getFullPathName();
}

juce::File SkinManager::getSkinsFolder() const
{
    return programFolder.getChildFile ("Skins");
}

void SkinManager::scanSkins()
{
    skinNames.clear();
    skinPaths.clear();

    const auto folder = getSkinsFolder();
    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.sorvy", juce::File::findFiles))
        files.add (entry.getFile());

    // The file system lists in no fixed order; sorted paths make the first skin the same everywhere.
    struct ByRelativePath
    {
        juce::File base;
        int compareElements (const juce::File& a, const juce::File& b) const
        {
            return a.getRelativePathFrom (base).compare (b.getRelativePathFrom (base));
        }
    } order { folder };
    files.sort (order);

    for (const auto& file : files)
    {
        auto xml = XmlReader::parse (file);
        if (xml == nullptr || ! xml->hasTagName ("SKIN"))
            continue;

        skinNames.add (xml->getStringAttribute ("name"));
        skinPaths.add (file.getRelativePathFrom (folder));
    }
}

bool SkinManager::loadDefaultSkin()
{
    auto name = defaultSkinFile.get();

    if (! skinPaths.contains (name) && ! skinPaths.isEmpty())
    {
        defaultSkinFile.set (SettingsText::cutToUtf8Bytes (skinPaths[0], skinFileSettingBytes - 1));
        name = defaultSkinFile.get();
    }

    const auto result = loadSkinFile (name);
    skinLoaded = true;
    return result;
}

bool SkinManager::loadSkinFile (const juce::String& relativePath)
{
    // The stored choice comes from the settings file: it names a file under "Skins" or nothing.
    auto file = getSkinsFolder().getChildFile (relativePath.substring (0, 256));
    if (! file.isAChildOf (getSkinsFolder()))
        file = getSkinsFolder().getChildFile ("<no skin>");
    return loadFromFileShowingFailure (file);
}

bool SkinManager::loadFromFileShowingFailure (const juce::File& file)
{
    const auto error = loadSkinDocument (file);
    if (error.isEmpty())
    {
        setFile (file);
        setChangedFlag (false);
        setLastDocumentOpened (file);
        return true;
    }

    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Failed to open file...",
                              "There was an error while trying to load the file: \n" + file.getFullPathName()
                                  + "\n\n" + error);
    return false;
}

bool SkinManager::loadSkin (const juce::String& relativePath)
{
    clearDocuments();
    clearResources();
    drawableNames.clear();
    fontNames.clear();

    if (! loadSkinFile (relativePath))
        return false;

    reloading = true;
    defaultSkinFile.set (SettingsText::cutToUtf8Bytes (relativePath, skinFileSettingBytes - 1));
    if (auto* registry = SkinableComponentRegistry::getInstanceWithoutCreating())
        registry->applySkinToAll();
    reloading = false;
    return true;
}

bool SkinManager::reloadCurrentSkinKeepingViews (bool useUserViews)
{
    const auto previous = OMViewsPersistent.load();
    OMViewsPersistent = useUserViews ? 1 : 0;
    const auto result = loadSkin (defaultSkinFile.get());
    OMViewsPersistent = previous;
    return result;
}

bool SkinManager::selectSkinByName (const juce::String& name)
{
    const auto index = skinNames.indexOf (name);
    return loadSkin (index >= 0 ? skinPaths[index] : juce::String());
}

juce::String SkinManager::getDocumentTitle()
{
    return getFile().existsAsFile() ? getFile().getFileNameWithoutExtension() : juce::String ("Unnamed");
}

juce::Result SkinManager::loadDocument (const juce::File& file)
{
    const auto error = loadSkinDocument (file);
    return error.isEmpty() ? juce::Result::ok() : juce::Result::fail (error);
}

juce::String SkinManager::loadSkinDocument (const juce::File& file)
{
    skinXml = XmlReader::parse (file);
    if (skinXml == nullptr || ! skinXml->hasTagName ("SKIN"))
    {
        skinXml.reset();
        return invalidSkinText;
    }

    skinArchiveName = skinXml->getStringAttribute ("skin");
    skinVersion = skinXml->getDoubleAttribute ("version", 0.0);
    skinEngineVersion = skinXml->getDoubleAttribute ("skinEngineVersion", 0.0);

    if (skinEngineVersion != requiredEngineVersion)
    {
        skinXml.reset();
        return "Wrong Skin Engine Version; " + engineVersionText (skinEngineVersion)
               + " != " + engineVersionText (requiredEngineVersion);
    }

    if (skinArchiveName.isEmpty())
    {
        skinXml.reset();
        return invalidSkinText;
    }

    const auto folder = file.getParentDirectory();
    if (! loadArchive (archiveInFolder (folder, skinArchiveName), true))
        return invalidSkinText;

    const auto userFile = folder.getChildFile (userViewSettingsName);
    const auto viewFile = (OMViewsPersistent.load() != 0 && userFile.existsAsFile())
                              ? userFile : folder.getChildFile (shippedViewSettingsName);

    viewSettingsXml = XmlReader::parse (viewFile);
    if (viewSettingsXml == nullptr || ! viewSettingsXml->hasTagName ("OMSKIN"))
    {
        viewSettingsXml.reset();
        return invalidSkinText;
    }

    viewArchiveName = viewSettingsXml->getStringAttribute ("skin");
    if (! loadArchive (archiveInFolder (folder, viewArchiveName), false))
        return invalidSkinText;

    return {};
}

bool SkinManager::loadArchive (const juce::File& archive, bool takeDrawables)
{
    if (archive == juce::File() || ! archive.existsAsFile())
        return false;

    juce::ZipFile zip (archive);
    if (zip.getNumEntries() == 0)
        return false;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || entry->isSymbolicLink || entry->uncompressedSize > maxEntryBytes)
            continue;

        std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i));
        if (stream == nullptr)
            continue;

        juce::MemoryBlock data;
        stream->readIntoMemoryBlock (data, maxEntryBytes);
        stream.reset();

        const auto name = entry->filename;

        if (ImageDecoder::kindOf (data.getData(), data.getSize()) != ImageDecoder::Kind::none)
        {
            auto image = ImageDecoder::decode (data.getData(), data.getSize());
            images.add (image);
            if (image.isValid())
            {
                const auto hash = name.hashCode64();
                imageIndex[hash] = image;
                juce::ImageCache::addImageToCache (image, hash);
            }
        }
        else if (takeDrawables && name.endsWithIgnoreCase (".svg"))
        {
            drawableNames.add (name);
            // Null for a text that is refused: the icon is then looked up as absent.
            drawables.add (SvgDrawable::create (data.getData(), data.getSize()).release());
        }
        else if (name.endsWithIgnoreCase (".stf"))
        {
            fontNames.add (name);
            if (isSoundTypefaceData (data))
            {
                juce::MemoryInputStream fontStream (data, false);
                typefaces.add (new juce::CustomTypeface (fontStream));
            }
            else
            {
                // Keeps the lists parallel; a damaged font is looked up as absent.
                typefaces.add (nullptr);
            }
        }
    }

    return true;
}

juce::Result SkinManager::saveDocument (const juce::File&)
{
    return juce::Result::fail ("Couldn't write Skin");
}

juce::File SkinManager::getLastDocumentOpened()
{
    juce::RecentlyOpenedFilesList recent;
    if (auto* settings = userSettingsIfSetUp())
        recent.restoreFromString (settings->getValue ("recentSkinFiles"));
    return recent.getFile (0);
}

void SkinManager::setLastDocumentOpened (const juce::File& file)
{
    auto* settings = userSettingsIfSetUp();
    if (settings == nullptr)
        return;

    juce::RecentlyOpenedFilesList recent;
    recent.restoreFromString (settings->getValue ("recentSkinFiles"));
    recent.addFile (file);
    settings->setValue ("recentSkinFiles", recent.toString());
}

void SkinManager::clearDocuments()
{
    skinXml.reset();
    viewSettingsXml.reset();
}

void SkinManager::clearResources()
{
    typefaces.clear();
    drawables.clear();
    images.clear();
    imageIndex.clear();

    // The cache answers the first entry under a hash: the old skin's images must leave it.
    juce::ImageCache::releaseUnusedImages();
}

juce::Image SkinManager::findImage (juce::int64 nameHash) const
{
    auto found = imageIndex.find (nameHash);
    return found != imageIndex.end() ? found->second : juce::Image();
}

juce::Drawable* SkinManager::findDrawable (const juce::String& name) const
{
    const auto index = drawableNames.indexOf (name);
    return index >= 0 ? drawables[index] : nullptr;
}

juce::Typeface* SkinManager::findTypeface (const juce::String& name) const
{
    const auto index = fontNames.indexOf (name);
    if (index < 0 || index >= typefaces.size())
        return nullptr;
    return typefaces.getObjectPointer (index);
}

juce::Image SkinManager::validImageOrMissing (const juce::Image& image)
{
    return image.isValid() ? image : getSkinImageByHash (juce::String (missingImageName).hashCode64());
}

juce::ColourGradient SkinManager::parseGradient (const juce::String& text)
{
    auto tokens = juce::StringArray::fromTokens (text.trim(), ",", {});
    while (tokens.size() < 6)
        tokens.add ({});

    return juce::ColourGradient (parseColourToken (tokens[0]), parseNumberToken (tokens[1]), parseNumberToken (tokens[2]),
                                 parseColourToken (tokens[3]), parseNumberToken (tokens[4]), parseNumberToken (tokens[5]),
                                 false);
}

juce::File SkinManager::currentSkinFile() const
{
    return getSkinsFolder().getChildFile (defaultSkinFile.get().substring (0, 256));
}

bool SkinManager::saveSkinSettings (const juce::XmlElement& settings, bool userFile)
{
    const auto folder = currentSkinFile().getParentDirectory();
    if (! folder.isAChildOf (getSkinsFolder()) && folder != getSkinsFolder())
        return false;

    const auto target = folder.getChildFile (userFile ? userViewSettingsName : shippedViewSettingsName);

    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    const auto text = settings.toString (format);
    return FileWriting::replaceWithBytes (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

//==============================================================================
juce::Image getSkinImageByHash (juce::int64 nameHash)
{
    auto lookup = [] (juce::int64 hash)
    {
        if (auto* skins = SkinManager::getInstanceWithoutCreating())
            if (auto image = skins->findImage (hash); image.isValid())
                return image;
        return juce::ImageCache::getFromHashCode (hash);
    };

    auto image = lookup (nameHash);
    return image.isValid() ? image : lookup (juce::String (SkinManager::missingImageName).hashCode64());
}

juce::Typeface* getSkinTypeface (const SkinManager& skins, const juce::String& fontName)
{
    auto name = fontName;
    if (skins.findTypeface (name) == nullptr)
        name = SkinManager::missingFontName;
    return skins.findTypeface (name);
}

juce::Typeface* getSkinTypeface (const juce::String& fontName)
{
    auto* skins = SkinManager::getInstanceWithoutCreating();
    return skins != nullptr ? getSkinTypeface (*skins, fontName) : nullptr;
}
