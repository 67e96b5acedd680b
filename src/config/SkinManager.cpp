#include "config/SkinManager.h"
#include "config/BuiltInSkin.h"
#include "config/FileWriting.h"
#include "config/AppProperties.h"
#include "config/ImageDecoder.h"
#include "config/SettingsGlobals.h"
#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
#include "config/LayoutXml.h"
#include "config/ModalRunner.h"
#include "platform/FolderScan.h"
#include "platform/SpecialFolders.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

ORVO_IMPLEMENT_SINGLETON (SkinManager)

namespace
{
    constexpr const char* userViewSettingsName = "user.sorvy";
    constexpr const char* shippedViewSettingsName = "OM.sorvy";
    constexpr size_t skinFileSettingBytes = 256;

    // What a start says when the user's own view layout ("user.sorvy", at that place) is damaged.
    juce::String damagedUserViewsText (const juce::String& place)
    {
        return "There was an error while trying to load the file: \n" + place + "\n\n" + SkinManager::invalidSkinText
             + "\n\nThis file holds your own layout of the manager's views, kept because \"Persist View Settings "
               "Accross Sessions\" is on; it is not part of the skin, which is whole and is used with its own view "
               "settings instead. To reset your view settings, delete this file: the manager then starts from the "
               "skin's own layout.";
    }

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

    // A skin document read through the bounded reader: a pipe, a device, a folder or a file
    // beyond the bound reads as no document, as a damaged one does, without waiting or reading it.
    std::unique_ptr<juce::XmlElement> readSkinDocument (const juce::File& file)
    {
        juce::MemoryBlock data;
        if (! platform::readRegularFile (file, SkinManager::maxDocumentBytes, data).wasRead())
            return {};
        return XmlReader::parse (data.getData(), data.getSize());
    }

    // An archive's bytes, owned by the stream that reads them.
    struct ArchiveBytes
    {
        juce::MemoryBlock bytes;
    };
    struct ArchiveStream : private ArchiveBytes, public juce::MemoryInputStream
    {
        explicit ArchiveStream (juce::MemoryBlock&& data)
            : ArchiveBytes { std::move (data) }, juce::MemoryInputStream (bytes, false) {}
    };

    /*  The names a skin's documents give its archive entries: every attribute value, whole and
        split at the separators of a list, and every word of a text.                            */
    void collectNames (const juce::XmlElement& element, std::set<juce::String>& names)
    {
        auto addList = [&names] (const juce::String& text, const char* separators)
        {
            const auto whole = text.trim();
            if (whole.isEmpty())
                return;
            names.insert (whole);
            for (const auto& token : juce::StringArray::fromTokens (whole, separators, "\"'"))
                if (token.trim().isNotEmpty())
                    names.insert (token.trim());
        };

        if (element.isTextElement())
        {
            addList (element.getText(), " \t\r\n,;|");
            return;
        }
        for (int i = 0; i < element.getNumAttributes(); ++i)
            addList (element.getAttributeValue (i), ",;|");
        for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            collectNames (*child, names);
    }

    /*  Drawables and typefaces are taken by their suffix: the program looks up typefaces under
        names of its own that no skin document spells out. A picture is read only when a
        document names it or the program looks it up by a name of its own (SkinImageNames);
        any other entry is read only when a document names it.                               */
    bool takenBySuffix (const juce::String& name)
    {
        return name.endsWithIgnoreCase (".svg") || name.endsWithIgnoreCase (".stf");
    }

    bool isProgramImageName (const juce::String& name)
    {
        for (auto* programName : SkinImageNames::programNames)
            if (name == programName)
                return true;
        return false;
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

/*  Where a skin's files are read from: the skin's folder on disk, or the skin the program
    carries inside it. Names are the ones the skin files give each other.                     */
struct SkinManager::SkinSource
{
    virtual ~SkinSource() = default;
    // The place a name stands for, as a message shows it.
    virtual juce::String placeOf (const juce::String& name) const = 0;
    virtual bool exists (const juce::String& name) const = 0;
    virtual std::unique_ptr<juce::XmlElement> readXml (const juce::String& name) const = 0;
    // The file's bytes as a stream, or null when it is absent or lies outside the skin.
    virtual std::unique_ptr<juce::InputStream> open (const juce::String& name) const = 0;
};

namespace
{
    struct FolderSource : SkinManager::SkinSource
    {
        explicit FolderSource (juce::File f) : folder (std::move (f)) {}

        juce::String placeOf (const juce::String& name) const override
        {
            const auto file = archiveInFolder (folder, name);
            return (file != juce::File() ? file : folder.getChildFile (name.substring (0, 256))).getFullPathName();
        }
        bool exists (const juce::String& name) const override   { return archiveInFolder (folder, name).existsAsFile(); }
        std::unique_ptr<juce::XmlElement> readXml (const juce::String& name) const override
        {
            const auto file = archiveInFolder (folder, name);
            return file != juce::File() ? readSkinDocument (file) : nullptr;
        }
        std::unique_ptr<juce::InputStream> open (const juce::String& name) const override
        {
            const auto file = archiveInFolder (folder, name);
            if (file == juce::File())
                return {};
            // Read whole, within the archive's bound, before the zip reader looks at it: it
            // seeks about the file and would wait on a pipe or read a device for ever.
            juce::MemoryBlock bytes;
            if (! platform::readRegularFile (file, SkinManager::maxArchiveFileBytes, bytes).wasRead())
                return {};
            return std::make_unique<ArchiveStream> (std::move (bytes));
        }

        juce::File folder;
    };

    struct BuiltInSource : SkinManager::SkinSource
    {
        juce::String placeOf (const juce::String& name) const override   { return "(built-in) " + name; }
        bool exists (const juce::String& name) const override            { return BuiltInSkin::find (name.toStdString()) != nullptr; }
        std::unique_ptr<juce::XmlElement> readXml (const juce::String& name) const override
        {
            const auto* file = BuiltInSkin::find (name.toStdString());
            return file != nullptr ? XmlReader::parse (file->data, file->size) : nullptr;
        }
        std::unique_ptr<juce::InputStream> open (const juce::String& name) const override
        {
            const auto* file = BuiltInSkin::find (name.toStdString());
            if (file == nullptr)
                return {};
            return std::make_unique<juce::MemoryInputStream> (file->data, file->size, false);
        }
    };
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
    // A link that leads back up the tree is not followed: each skin is listed and read once.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.sorvy", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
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

    unreadableSkinPaths.clear();
    for (const auto& file : files)
    {
        auto xml = readSkinDocument (file);
        // A file that is neither a skin nor view settings may be a damaged skin: a start with no
        // other skin names it when the built-in one stands in.
        if (xml == nullptr || ! (xml->hasTagName ("SKIN") || xml->hasTagName ("OMSKIN")))
            unreadableSkinPaths.add (file.getRelativePathFrom (folder));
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
    else if (! skinPaths.contains (name) && ! unreadableSkinPaths.isEmpty() && ! unreadableSkinPaths.contains (name))
    {
        // No skin can be read: the load fails on the damaged one, and says which file it was.
        name = unreadableSkinPaths[0];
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
    usingBuiltInSkin = false;
    const auto error = loadSkinDocument (file);
    if (error.isEmpty())
    {
        setFile (file);
        setChangedFlag (false);
        setLastDocumentOpened (file);
        // Whole, with the skin's own view settings in place of the user's damaged layout.
        if (failedSkinFile.isNotEmpty())
            ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Failed to open file...",
                                      damagedUserViewsText (failedSkinFile));
        return true;
    }

    const auto failed = failedSkinFile.isNotEmpty() ? failedSkinFile : file.getFullPathName();
    auto message = "There was an error while trying to load the file: \n" + failed + "\n\n" + error;

    // Without a skin the editor cannot be drawn: the skin the program carries takes its place,
    // and the damaged file is left as it is for the user to mend or replace.
    if (loadBuiltInSkin())
        message << "\n\nThe file is left where it is, unchanged and unused: the editor uses its built-in skin "
                   "instead. Installing the program again brings the shipped skin back.";

    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Failed to open file...", message);
    return usingBuiltInSkin;
}

bool SkinManager::loadBuiltInSkin()
{
    const auto name = juce::String (BuiltInSkin::getSkinFileName());
    if (name.isEmpty())
        return false;

    clearDocuments();
    clearResources();
    drawableNames.clear();
    fontNames.clear();

    const BuiltInSource source;
    if (loadSkinFrom (source, name, false).isNotEmpty())
    {
        clearDocuments();
        clearResources();
        drawableNames.clear();
        fontNames.clear();
        return false;
    }
    usingBuiltInSkin = true;
    return true;
}

juce::ListenerList<SkinManager::Listener>& SkinManager::skinListeners()
{
    // Not the instance's: a listener may come before the manager and outlive it.
    static juce::ListenerList<Listener> listeners;
    return listeners;
}

void SkinManager::addSkinListener (Listener* listener)      { skinListeners().add (listener); }
void SkinManager::removeSkinListener (Listener* listener)   { skinListeners().remove (listener); }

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
    skinListeners().call ([] (Listener& l) { l.skinChanged(); });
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
    const FolderSource source (file.getParentDirectory());
    return loadSkinFrom (source, file.getFileName(), true);
}

juce::String SkinManager::loadSkinFrom (const SkinSource& source, const juce::String& skinFileName, bool userViewsAllowed)
{
    failedSkinFile = source.placeOf (skinFileName);
    skinXml = source.readXml (skinFileName);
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

    // The view settings are read first, for the names they give the skin's archive entries too;
    // whether they can be used is looked at after the archive, in the order a failure is told.
    const bool userViewsWanted = userViewsAllowed && OMViewsPersistent.load() != 0 && source.exists (userViewSettingsName);
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> viewDocuments;
    std::set<juce::String> named;
    collectNames (*skinXml, named);
    for (auto* viewName : { userViewSettingsName, shippedViewSettingsName })
    {
        if (viewName == userViewSettingsName && ! userViewsWanted)
            continue;
        auto document = source.readXml (viewName);
        if (document != nullptr)
            collectNames (*document, named);
        viewDocuments[viewName] = std::move (document);
    }

    entryBytesRead = pictureBytesCharged = decodeWorkCharged = 0;
    failedSkinFile = source.placeOf (skinArchiveName);
    if (! loadArchive (source.open (skinArchiveName), true, named))
        return invalidSkinText;

    // The user's own view layout is the user's file, not the skin's: one that cannot be read
    // gives way to the skin's shipped layout. The load then succeeds with the user's file left
    // named as the one it failed on, so that the start can say which file that was.
    auto loadViews = [this, &source, &viewDocuments, &named] (const char* viewName)
    {
        failedSkinFile = source.placeOf (viewName);
        viewSettingsXml = std::move (viewDocuments[viewName]);
        if (viewSettingsXml == nullptr || ! viewSettingsXml->hasTagName ("OMSKIN"))
        {
            viewSettingsXml.reset();
            return false;
        }
        viewArchiveName = viewSettingsXml->getStringAttribute ("skin");
        failedSkinFile = source.placeOf (viewArchiveName);
        if (! loadArchive (source.open (viewArchiveName), false, named))
        {
            viewSettingsXml.reset();
            return false;
        }
        failedSkinFile.clear();
        return true;
    };

    if (userViewsWanted)
    {
        if (loadViews (userViewSettingsName))
            return {};
        const auto damagedUserViews = source.placeOf (userViewSettingsName);
        if (! loadViews (shippedViewSettingsName))
            return invalidSkinText;
        failedSkinFile = damagedUserViews;
        return {};
    }

    if (! loadViews (shippedViewSettingsName))
        return invalidSkinText;
    return {};
}

namespace
{
    /*  Decodes the entries' images (the larger part of the skin's load, before the first paint)
        on a few threads beside this one. The decoder keeps no state between images and an image
        is made in memory only; the caller files them, in the archive's order, on its own thread. */
    template <typename Entries>
    void decodeImages (Entries& entries)
    {
        std::atomic<size_t> next { 0 };
        auto work = [&entries, &next]
        {
            for (size_t i = next++; i < entries.size(); i = next++)
                if (entries[i].isImage)
                {
                    try
                    {
                        entries[i].image = ImageDecoder::decode (entries[i].data.getData(), entries[i].data.getSize());
                    }
                    catch (const std::bad_alloc&)
                    {
                        entries[i].image = {};   // taken as an image that cannot be read
                    }
                }
        };

        const auto imageCount = (size_t) std::count_if (entries.begin(), entries.end(), [] (const auto& e) { return e.isImage; });
        const auto helpers = (size_t) juce::jlimit (0, 3, juce::jmin (juce::SystemStats::getNumCpus() - 1, (int) imageCount / 4));
        std::vector<std::thread> threads;
        for (size_t t = 0; t < helpers; ++t)
        {
            try
            {
                threads.emplace_back (work);
            }
            catch (const std::system_error&)
            {
                break;   // no thread to be had: this one decodes the rest
            }
        }
        work();
        for (auto& thread : threads)
            thread.join();
    }
}

bool SkinManager::loadArchive (std::unique_ptr<juce::InputStream> archive, bool takeDrawables,
                               const std::set<juce::String>& namedEntries)
{
    if (archive == nullptr)
        return false;

    juce::ZipFile zip (archive.release(), true);
    if (zip.getNumEntries() == 0 || zip.getNumEntries() > maxArchiveEntries)
        return false;

    // The archive as a whole, by what its directory says, before any entry is read: one that
    // holds more than a skin could use is refused whatever entries a skin file names.
    juce::int64 declaredBytes = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto* entry = zip.getEntry (i))
        {
            declaredBytes += juce::jmax ((juce::int64) 0, entry->uncompressedSize);
            if (declaredBytes > maxArchiveBytes)
                return false;
        }

    struct Entry
    {
        juce::String name;
        juce::MemoryBlock data;
        bool isImage = false;
        juce::Image image;
    };
    std::vector<Entry> entries;
    // What is read stays within the archive's bound even where an entry's data runs past its
    // stated size.
    juce::int64 bytesLeft = maxArchiveBytes, pictureBytesLeft = maxArchivePictureBytes, workLeft = maxArchiveDecodeWork;
    bool tooManyScans = false;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || entry->isSymbolicLink || entry->uncompressedSize > maxEntryBytes)
            continue;

        // Only what this load can use is read: a drawable of the skin's own archive or a typeface
        // by its suffix, a picture the program looks up itself, or an entry a skin document
        // names; fonts of other kinds (".ttf") and drawables of the view settings' archive never are.
        const auto& name = entry->filename;
        const bool wanted = (takenBySuffix (name) || isProgramImageName (name) || namedEntries.count (name) > 0)
                            && ! name.endsWithIgnoreCase (".ttf")
                            && (takeDrawables || ! name.endsWithIgnoreCase (".svg"));
        if (! wanted)
            continue;

        std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i));
        if (stream == nullptr)
            continue;

        Entry read;
        stream->readIntoMemoryBlock (read.data, juce::jmin (maxEntryBytes, bytesLeft + 1));
        bytesLeft -= (juce::int64) read.data.getSize();
        entryBytesRead += (juce::int64) read.data.getSize();
        read.name = name;
        read.isImage = ImageDecoder::kindOf (read.data.getData(), read.data.getSize()) != ImageDecoder::Kind::none;
        if (read.isImage)
        {
            // Charged at its decoded size and the decoder's work on it before any picture is
            // decoded: an archive of pictures small on disk but huge in memory, or slow to
            // decode, is refused whole, none of it decoded.
            const auto size = ImageDecoder::sizeOf (read.data.getData(), read.data.getSize());
            pictureBytesCharged += size.decodedBytes();
            pictureBytesLeft -= size.decodedBytes();
            decodeWorkCharged += size.decodeWork();
            workLeft -= size.decodeWork();
            tooManyScans = size.scans > ImageDecoder::maxScans;
        }
        entries.push_back (std::move (read));
        if (bytesLeft < 0 || pictureBytesLeft < 0 || workLeft < 0 || tooManyScans)
            return false;
    }

    decodeImages (entries);

    double svgBudget = SvgDrawable::maxArchiveWork;

    for (auto& entry : entries)
    {
        const auto& name = entry.name;
        const auto& data = entry.data;

        if (entry.isImage)
        {
            const auto& image = entry.image;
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
            // Null for a text that is refused, or that the archive's budget no longer pays
            // for: the icon is then looked up as absent.
            drawables.add (SvgDrawable::create (data.getData(), data.getSize(), svgBudget).release());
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
    // The built-in skin stands in for a damaged one: its folder is not written.
    if (usingBuiltInSkin)
        return false;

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
