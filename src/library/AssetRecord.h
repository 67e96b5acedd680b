#pragma once

#include "library/AssetTypes.h"
#include "library/StructuredPreset.h"
#include <juce_core/juce_core.h>
#include <atomic>
#include <memory>
#include <vector>

class AssetUtilities;

/*  One entry of an asset database: a preset, bank, cabinet or effect file, a folder, a device
    slot or an entry of a sharing-service package. It owns the asset's raw .syx image and
    carries what the views show, sort and search: the classification, the name and number read
    from the image, the blocks, amps and cabinets a preset uses, file facts and the metadata a
    sharing-service package supplies.

    The decoded words and the structured preset are derived from the raw image: they are made
    when asked for and dropped with the image. A record a folder's listing made holds only what
    the views show: its image stays in its file until something uses it (see readImage), so that
    a folder of a hundred thousand presets costs its list, not its files.                      */
class AssetRecord
{
public:
    AssetRecord();
    AssetRecord (const AssetRecord& other);
    AssetRecord& operator= (const AssetRecord&) = delete;
    ~AssetRecord();

    // Every field to its empty state.
    void reset();

    // Every field but the image and what derives from it.
    void copyFrom (const AssetRecord& other);

    /*  Takes a copy of the bytes. A change of content against a held image marks the record
        modified; decode reads name, number and usage lists again when the content changed (or
        on the first assignment); save writes a modified image to the file at path.
        Returns false only when a save was asked for and the file could not be written; the
        record then stays modified.                                                            */
    bool setData (const void* data, int size, bool decodeFlag, bool saveFlag);

    // Reads name, version, number, model and the usage lists from the image.
    void decode();

    /*  A new record of the image and what decode reads from it, as setData with decode gives a
        fresh record; null when the image is no SysEx asset. The record reads the image where it
        lies and keeps its owner (a block of images read together) alive while it does; a later
        setData gives the record its own copy.                                                 */
    static std::unique_ptr<AssetRecord> fromImage (std::shared_ptr<const void> owner, const uint8_t* image, int size);

    /*  The same record for an image read from a file, keeping the file's path instead of the
        image: the image is read again from there when first used. Null when the image is no
        SysEx asset.                                                                            */
    static std::unique_ptr<AssetRecord> fromListedFile (const juce::String& filePath, const uint8_t* image, int size);

    /*  Makes sure the image is in memory. A record whose image was left on its file reads it on
        first use, from any thread (one read at a time), and keeps it from then on. The file is
        taken only while it still holds the asset the record shows (its form, name, number and
        what it uses; other content is read as the file holds it now): a file that has gone,
        cannot be read or now holds another asset leaves the record without an image for good
        (getRawData null, getDataSize 0), and the result says which file and why. Ok for a record
        whose image is held or that has none.                                                   */
    juce::Result readImage() const;
    // readImage, and when it fails a warning under the title that says why; true when the image can be used.
    bool readImageOrWarn (const juce::String& title) const;

    // The image can never be had (why says so): readImage fails with it from now on. problem
    // says the same in a few words about the file, as a preset's name can carry them.
    void refuseImage (const juce::String& why, const juce::String& problem = {});
    // Why the image cannot be had, in a few words about the file ("its file is no longer
    // there"); empty while it can be, or when no words were given.
    juce::String getImageProblem() const   { return isImageRefused() ? imageProblem : juce::String(); }
    bool isImageRefused() const noexcept   { return imageState.load (std::memory_order_acquire) == imageUnreadable; }

    // True while the image (when the record has one) is in memory, false while it waits on its file.
    bool isImageHeld() const noexcept   { return imageState.load (std::memory_order_acquire) != imageOnFile; }

    // Whether the record has an image, in memory or waiting on its file; nothing is read to tell.
    bool hasImage() const noexcept
    {
        const auto state = imageState.load (std::memory_order_acquire);
        return state == imageOnFile || (state == imageHeld && rawSize > 0);
    }

    // Both read a waiting image first (see readImage).
    const uint8_t* getRawData() const     { ensureImage(); return sharedImage != nullptr ? sharedImage : rawData.empty() ? nullptr : rawData.data(); }
    int getDataSize() const               { ensureImage(); return rawSize; }

    // The decoded words (2,048 per preset or cabinet dump, 128 x 2,048 for a second-generation
    // bank, the unpacked values otherwise); null when the image has none.
    const int32_t* getDecodedImage() const;
    int getDecodedSize() const;

    // The structured preset of a second- or first-generation preset image.
    const StructuredPreset& getStructured() const;
    const StructuredPresetGen1& getStructuredGen1() const;

    const AssetRecord& getInfo() const noexcept  { return *this; }

    /*  Which asset this record is, whatever slot or number it has now: a copy (an undo snapshot
        and its restore) is the same asset, a new record is another. The pending cut follows its
        records by it through renumbering. takeNewIdentity makes a copy another asset.          */
    juce::int64 getIdentity() const noexcept   { return identity; }
    void takeNewIdentity() noexcept;

    /*  The asset's bytes by its type: a folder has none (size left as it was); a file is read
        whole from path into fileBytes, which the caller keeps (null and size 0 when it cannot
        be read); anything else gives the record's own image, owned by the record.             */
    const uint8_t* getAssetData (juce::uint32& size, juce::MemoryBlock& fileBytes) const;

    // What each of the three state flags marks.
    enum StateFlag { syncedFlag = 0, movedFlag = 1 };
    // A change of the container's own that is not stored yet (pasted, moved, renamed or edited
    // in a bank not saved or sent): what the list marks unsaved and what the sync and quit
    // questions count. The editor's edits of its loaded preset are not among them.
    bool hasUnsavedChange() const noexcept   { return modified || stateFlags[movedFlag]; }

    // Fields, in the order the list views know them.
    juce::String path;
    int type = ASSET_FILE;
    int format = SYX_UNKNOWN;
    juce::String name;
    juce::String userName;
    int uid = 0;
    int effectId = 0;
    juce::String fileName;
    juce::int64 fileSize = 0;
    juce::String fileTypeText;
    juce::Time modifiedTime;
    juce::Time createdTime;
    juce::int64 volumeSize = 0;
    juce::int64 volumeFree = 0;
    bool isFolder = false;
    bool isBank = false;
    bool stateFlags[3] {};
    bool highlight[2] {};
    bool isSelected = false;
    bool hasFile = false;
    bool isEdited = false;
    bool modified = false;
    int model = 257;
    int version = 0;
    int number = 0;
    std::vector<int> effectsUsed;
    std::vector<int> ampsUsed;
    // Per entry of ampsUsed, whether the preset plays it: only amps in the grid are listed, and
    // of a second-generation amp's two sets (X, then Y) the Y set counts when the amp is on it.
    std::vector<bool> ampsInUse;
    std::vector<int> cabsUsed;
    std::vector<int> globalAmps;
    int gain = 0;
    int mix = 0;
    std::vector<int> userCabs;
    juce::String assetUrl;
    juce::String userAssetName;
    juce::String userSetup;
    juce::String description;
    juce::String guitarUsed;
    juce::String genre;
    juce::String artist;
    juce::String song;
    juce::String guitarist;
    int downloads = 0;
    int userUploads = 0;
    int rating = 0;
    juce::String texts[6];          // [1] clipUrl, [5] userUrl
    bool keeper = false;
    juce::Time dateUploaded;
    int spare = 0;
    juce::XmlElement* nodeXml = nullptr;

    juce::String& clipUrl() noexcept   { return texts[1]; }
    juce::String& userUrl() noexcept   { return texts[5]; }
    const juce::String& clipUrl() const noexcept   { return texts[1]; }
    const juce::String& userUrl() const noexcept   { return texts[5]; }

private:
    juce::int64 identity = 0;
    mutable std::vector<uint8_t> rawData;
    std::shared_ptr<const void> sharedOwner;     // the image read in place, when not rawData
    const uint8_t* sharedImage = nullptr;
    mutable int rawSize = 0;

    // Where an image not held lies (imageOnFile), and why it could not be read (imageUnreadable).
    enum ImageState { imageHeld = 0, imageOnFile = 1, imageUnreadable = 2 };
    juce::String imageFile;
    mutable juce::String imageError;
    mutable juce::String imageProblem;
    mutable std::atomic<int> imageState { imageHeld };

    void ensureImage() const   { if (imageState.load (std::memory_order_acquire) == imageOnFile) readImageFromFile(); }
    void readImageFromFile() const;
    bool showsSameAssetAs (const AssetRecord& fresh) const;

    // Derived from rawData on demand; cleared whenever rawData changes.
    mutable std::vector<int32_t> decodedCache;
    mutable bool decodedValid = false;
    mutable std::unique_ptr<StructuredPreset> structuredCache;
    mutable std::unique_ptr<StructuredPresetGen1> structuredGen1Cache;

    void dropDerived() const;
    void adoptImage (std::vector<uint8_t>&& image);
    bool writeToFile() const;
    void readUsage();

    JUCE_LEAK_DETECTOR (AssetRecord)
};
