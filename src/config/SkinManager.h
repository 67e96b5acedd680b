#pragma once

#include "config/iResourceManager.h"
#include "config/SkinImageNames.h"
#include <juce_gui_extra/juce_gui_extra.h>
#include <map>
#include <set>

/*  The skin document: finds the installed skins under the program's "Skins" folder, loads the
    current one (the SKIN file, its archive of images and typefaces, and the manager's OMSKIN
    view settings with their own archive) and keeps the parsed trees for the section readers.
    Images go into the framework's image cache under the 64-bit hash of their entry name;
    typefaces stay in the manager's own list.                                                     */
class SkinManager : public juce::FileBasedDocument,
                    public iResourceManager
{
public:
    SkinManager();
    // A manager for the skins beside another program folder (tests).
    explicit SkinManager (const juce::File& programFolderToUse);
    ~SkinManager() override;

    juce::String getResourceName() const override   { return "SkinManager"; }

    // The installed skins, in a fixed order (sorted by relative path), so the first is the same
    // on every machine.
    void scanSkins();
    const juce::StringArray& getSkinNames() const noexcept   { return skinNames; }
    const juce::StringArray& getSkinPaths() const noexcept   { return skinPaths; }

    // Chooses and loads the skin at start-up; a stored choice that names no installed skin is
    // replaced by the first one found.
    bool loadDefaultSkin();
    bool loadSkinFile (const juce::String& relativePath);

    // Switches to another skin at run time and tells the skin listeners, so that every
    // skinnable component re-reads it.
    bool loadSkin (const juce::String& relativePath);
    bool selectSkinByName (const juce::String& name);

    /*  Told once a skin switched to at run time is the current one (message thread), while
        isReloading() is true. The registry of skinnable components listens while it lives and
        hands the new skin to each of them.                                                    */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void skinChanged() = 0;
    };
    static void addSkinListener (Listener* listener);
    static void removeSkinListener (Listener* listener);

    // Loads the current skin again with the user's view layout ("user.sorvy") when the flag is
    // set, else with the shipped one; the stored preference is left as it was.
    bool reloadCurrentSkinKeepingViews (bool useUserViews);

    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

    // The same load as loadDocument, with the error text as the result (empty on success).
    juce::String loadSkinDocument (const juce::File& file);

    // True while the skin the program carries stands in for a skin file that could not be read
    // (the start, or a switch of skins, said which file that was).
    bool isUsingBuiltInSkin() const noexcept   { return usingBuiltInSkin; }

    struct SkinSource;

    juce::String getApplicationFolder() const;
    juce::File getSkinsFolder() const;

    void clearDocuments();
    void clearResources();

    bool isSkinChanged() const noexcept                { return skinLoaded; }
    bool isReloading() const noexcept                  { return reloading; }
    juce::XmlElement* getEditorSkinRoot() const noexcept   { return skinXml.get(); }
    juce::XmlElement* getSkinRoot() const noexcept         { return viewSettingsXml.get(); }
    double getSkinVersion() const noexcept             { return skinVersion; }
    double getSkinEngineVersion() const noexcept       { return skinEngineVersion; }

    const juce::StringArray& getFontNames() const noexcept       { return fontNames; }
    const juce::StringArray& getDrawableNames() const noexcept   { return drawableNames; }
    juce::Drawable* findDrawable (const juce::String& name) const;

    // The image this skin loaded under a name hash (the latest load wins), or an invalid image.
    juce::Image findImage (juce::int64 nameHash) const;

    // The typeface loaded under exactly that archive entry name, or null.
    juce::Typeface* findTypeface (const juce::String& name) const;

    // The image when valid, else the skin's fallback image.
    static juce::Image validImageOrMissing (const juce::Image& image);

    // "colour1,x1,y1,colour2,x2,y2" as a linear gradient; malformed parts read as 0.
    static juce::ColourGradient parseGradient (const juce::String& text);

    // Writes the manager's view settings beside the current skin file ("user.sorvy" or "OM.sorvy"),
    // through a new file renamed over the old one. False when nothing was written: the skin's
    // folder lies outside "Skins", or a byte could not be written (the old file is kept).
    bool saveSkinSettings (const juce::XmlElement& settings, bool userFile);

    /*  Bounds on what a skin's files may hold, many times what the shipped skin needs (its skin
        file and view settings are about 130 KB each; its archives hold 407 and 163 entries and
        about 600 KB between them): a file or an archive beyond them is damaged or hostile and is
        refused as a damaged skin is, before any of it is read.                                  */
    static constexpr juce::int64 maxDocumentBytes = 16 * 1024 * 1024;     // a skin file, "OM.sorvy", "user.sorvy"
    static constexpr int maxArchiveEntries = 8192;
    static constexpr juce::int64 maxArchiveBytes = 64 * 1024 * 1024;       // all entries, uncompressed
    static constexpr juce::int64 maxArchiveFileBytes = maxArchiveBytes + 16 * 1024 * 1024;   // with its headers

    /*  The pictures of one archive decoded, four bytes a pixel by the sizes their headers give,
        charged before any is decoded: the shipped skin's pictures take 10 MB, both archives
        together, and one picture at its own bound (ImageDecoder::maxPixels) 64 MB. An archive
        whose pictures would take more is refused as a damaged skin, none of them decoded.     */
    static constexpr juce::int64 maxArchivePictureBytes = 128 * 1024 * 1024;

    /*  The decoder's work on the pictures of one archive, in pixels passed over (a picture once
        each of its scans, ImageDecoder::Size::decodeWork), charged with the bytes: pictures at
        the bound of decoded bytes with sixteen scans each on average, a fraction of a second.
        A progressive JPEG is decoded again in each of its scans, and one of hundreds of scans
        within every byte bound held the start for a minute; an archive with a picture beyond
        ImageDecoder::maxScans, or whose pictures would take more work, is refused as a damaged
        skin, none of them decoded. The shipped skin's pictures take a small part of it.      */
    static constexpr juce::int64 maxArchiveDecodeWork = maxArchivePictureBytes / 4 * 16;

    // The bytes the last load read out of its archives' entries (entries it does not use cost nothing).
    juce::int64 getEntryBytesRead() const noexcept   { return entryBytesRead; }
    // The bytes the last load's pictures were charged decoded, both archives together.
    juce::int64 getPictureBytesCharged() const noexcept   { return pictureBytesCharged; }
    // The decoder's work the last load's pictures were charged, both archives together.
    juce::int64 getDecodeWorkCharged() const noexcept   { return decodeWorkCharged; }

    static constexpr double requiredEngineVersion = 2.0;
    static constexpr const char* invalidSkinText = "Not a valid Skin file";
    static constexpr const char* missingImageName = SkinImageNames::missingImage;
    static constexpr const char* missingFontName = "_missing_font.stf";

    ORVO_DECLARE_SINGLETON (SkinManager)

private:
    static juce::ListenerList<Listener>& skinListeners();
    bool loadArchive (std::unique_ptr<juce::InputStream> archive, bool takeDrawables, const std::set<juce::String>& namedEntries);
    bool loadFromFileShowingFailure (const juce::File& file);
    juce::String loadSkinFrom (const SkinSource& source, const juce::String& skinFileName, bool userViewsAllowed);
    bool loadBuiltInSkin();
    juce::File currentSkinFile() const;

    juce::File programFolder;

    std::unique_ptr<juce::XmlElement> skinXml, viewSettingsXml;
    juce::String skinArchiveName, viewArchiveName;
    double skinVersion = 0.0, skinEngineVersion = 0.0;
    bool skinLoaded = false, usingBuiltInSkin = false;
    juce::String failedSkinFile;   // the file a load failed on

    juce::StringArray drawableNames;
    juce::OwnedArray<juce::Drawable> drawables;
    juce::Array<juce::Image> images;
    std::map<juce::int64, juce::Image> imageIndex;
    juce::StringArray fontNames;
    juce::ReferenceCountedArray<juce::Typeface> typefaces;

    juce::StringArray skinNames, skinPaths, unreadableSkinPaths;
    bool reloading = false;
    juce::int64 entryBytesRead = 0, pictureBytesCharged = 0, decodeWorkCharged = 0;

    JUCE_DECLARE_NON_COPYABLE (SkinManager)
};

/*  The skin lookups every skinned class uses. */

// The image whose archive entry name has this 64-bit hash (juce::String::hashCode64), else the
// fallback image "missing_image_release.png", else an invalid image.
juce::Image getSkinImageByHash (juce::int64 nameHash);

// The typeface of that entry name, else the fallback "_missing_font.stf", else null. No
// reference is taken: a caller that keeps it wraps it in a juce::Typeface::Ptr.
juce::Typeface* getSkinTypeface (const juce::String& fontName);
juce::Typeface* getSkinTypeface (const SkinManager& skins, const juce::String& fontName);
