#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "library/SysexCodec.h"
#include "config/ModalRunner.h"
#include "config/FileWriting.h"
#include "config/PresetImageUtilities.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include <atomic>
#include <cstring>
#include <mutex>

namespace
{
    // Whether a second-generation image stores an effect's block on its Y set: the flag its
    // block record's tag carries. The records start at word 130 with the modifier rows (tags
    // 1..23), then the blocks; the walk ends at a tag or count that cannot be one.
    bool storedOnYSet (const int32_t* image, int numWords, int effectId)
    {
        int pos = 130;
        bool blocks = false;
        while (pos >= 0 && pos + 1 < numWords)
        {
            const int32_t tag = image[pos];
            const int32_t count = image[pos + 1];
            if (tag == 0 || count < 0 || count > numWords - pos - 2)
                return false;
            const int low = tag & 0xFFF;
            if (! blocks && low >= 1 && low <= StructuredPreset::numModifierRecords - 1)
            {
                pos += 2 + count;
                continue;
            }
            blocks = true;
            const int id = low > 169 ? (tag & 0xFF) : low;
            if (id < 100 || id > 169)
                return false;
            if (id == effectId)
                return ((uint32_t) tag >> 15) == 1;
            pos += 2 + count;
        }
        return false;
    }

    // Converts under the service's lock when it is there (the tables are the firmware model's).
    void convert (const int32_t* words, StructuredPreset& out)
    {
        if (auto* utilities = AssetUtilities::getInstance())
            utilities->convertPresetImage (words, out);
        else
            StructuredPresetLayout::convertPresetImage (words, SysexSize::presetWords, out, nullptr);
    }

    void convertGen1 (const int32_t* words, int count, StructuredPresetGen1& out)
    {
        if (auto* utilities = AssetUtilities::getInstance())
            utilities->convertGen1PresetImage (words, count, out);
        else
            StructuredPresetLayout::convertGen1PresetImage (words, count, out, nullptr);
    }

    // Images left on their files are read one at a time: a record's first use can come from the
    // message thread and a transfer's thread at once, and reads are rare and short.
    std::mutex& imageReadLock()
    {
        static std::mutex lock;
        return lock;
    }
}

AssetRecord::AssetRecord()
{
    takeNewIdentity();
    reset();
}

AssetRecord::AssetRecord (const AssetRecord& other)
    : identity (other.identity)
{
    reset();
    copyFrom (other);
    // A copy holds its own image (a transfer's source may go once the copy is made), so a
    // waiting image is read here; one that could not be read leaves the copy without it, and
    // with the reason.
    setData (other.getRawData(), other.getDataSize(), true, false);
    if (other.imageState.load (std::memory_order_acquire) == imageUnreadable)
    {
        imageError = other.imageError;
        imageProblem = other.imageProblem;
        imageState = imageUnreadable;
    }
}

void AssetRecord::takeNewIdentity() noexcept
{
    static std::atomic<juce::int64> lastIdentity { 0 };
    identity = ++lastIdentity;
}

AssetRecord::~AssetRecord() = default;

void AssetRecord::reset()
{
    path = {}; name = {}; userName = {}; fileName = {}; fileTypeText = {};
    type = ASSET_FILE;
    format = SYX_UNKNOWN;
    uid = effectId = 0;
    fileSize = volumeSize = volumeFree = 0;
    modifiedTime = createdTime = dateUploaded = juce::Time();
    isFolder = isBank = isSelected = hasFile = isEdited = modified = keeper = false;
    for (auto& f : stateFlags) f = false;
    for (auto& f : highlight) f = false;
    model = 257;
    version = number = gain = mix = downloads = userUploads = rating = spare = 0;
    effectsUsed.clear(); ampsUsed.clear(); ampsInUse.clear(); cabsUsed.clear(); globalAmps.clear(); userCabs.clear();
    assetUrl = userAssetName = userSetup = description = guitarUsed = genre = artist = song = guitarist = {};
    for (auto& t : texts) t = {};
    nodeXml = nullptr;
    rawData.clear();
    rawData.shrink_to_fit();
    sharedOwner.reset();
    sharedImage = nullptr;
    rawSize = 0;
    imageFile = {};
    imageError = {};
    imageProblem = {};
    imageState = imageHeld;
    dropDerived();
}

void AssetRecord::copyFrom (const AssetRecord& o)
{
    path = o.path; type = o.type; format = o.format; name = o.name; userName = o.userName; uid = o.uid;
    effectId = o.effectId; fileName = o.fileName; fileSize = o.fileSize; fileTypeText = o.fileTypeText;
    modifiedTime = o.modifiedTime; createdTime = o.createdTime; volumeSize = o.volumeSize; volumeFree = o.volumeFree;
    isFolder = o.isFolder; isBank = o.isBank;
    for (int i = 0; i < 3; ++i) stateFlags[i] = o.stateFlags[i];
    for (int i = 0; i < 2; ++i) highlight[i] = o.highlight[i];
    isSelected = o.isSelected; hasFile = o.hasFile; isEdited = o.isEdited; modified = o.modified;
    model = o.model; version = o.version; number = o.number;
    effectsUsed = o.effectsUsed; ampsUsed = o.ampsUsed; ampsInUse = o.ampsInUse; cabsUsed = o.cabsUsed; globalAmps = o.globalAmps;
    gain = o.gain; mix = o.mix; userCabs = o.userCabs;
    assetUrl = o.assetUrl; userAssetName = o.userAssetName; userSetup = o.userSetup; description = o.description;
    guitarUsed = o.guitarUsed; genre = o.genre; artist = o.artist; song = o.song; guitarist = o.guitarist;
    downloads = o.downloads; userUploads = o.userUploads; rating = o.rating;
    for (int i = 0; i < 6; ++i) texts[i] = o.texts[i];
    keeper = o.keeper; dateUploaded = o.dateUploaded; nodeXml = o.nodeXml;
}

void AssetRecord::dropDerived() const
{
    decodedCache.clear();
    decodedCache.shrink_to_fit();
    decodedValid = false;
    structuredCache.reset();
    structuredGen1Cache.reset();
}

bool AssetRecord::setData (const void* data, int size, bool decodeFlag, bool saveFlag)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    size = (bytes == nullptr) ? 0 : juce::jmax (0, size);
    const int oldSize = getDataSize();

    if (oldSize == size && oldSize != 0 && getRawData() != nullptr && bytes != nullptr)
    {
        if (std::memcmp (getRawData(), bytes, (size_t) size) != 0)
            modified = true;
    }
    else if (oldSize != size && oldSize != 0)
    {
        modified = true;
    }

    if (modified || bytes != getRawData())
        adoptImage (std::vector<uint8_t> (bytes, bytes + size));

    if (decodeFlag && rawSize > 0 && (modified || oldSize == 0))
        decode();

    if (saveFlag && modified)
    {
        if (! writeToFile())
            return false;

        modified = false;
    }

    return true;
}

void AssetRecord::adoptImage (std::vector<uint8_t>&& image)
{
    rawData = std::move (image);
    sharedOwner.reset();
    sharedImage = nullptr;
    rawSize = (int) rawData.size();
    imageFile = {};
    imageError = {};
    imageProblem = {};
    imageState = imageHeld;
    fileSize = rawSize;
    type = SysexCodec::getAssetType (getRawData(), rawSize);
    format = SysexCodec::getSysexFormat (getRawData(), rawSize);
    dropDerived();
}

std::unique_ptr<AssetRecord> AssetRecord::fromImage (std::shared_ptr<const void> owner, const uint8_t* image, int size)
{
    if (image == nullptr || size <= 0 || SysexCodec::getAssetType (image, size) >= ASSET_FILE)
        return {};

    auto record = std::make_unique<AssetRecord>();
    record->sharedOwner = std::move (owner);
    record->sharedImage = image;
    record->rawSize = size;
    record->fileSize = size;
    record->type = SysexCodec::getAssetType (image, size);
    record->format = SysexCodec::getSysexFormat (image, size);
    record->decode();
    return record;
}

std::unique_ptr<AssetRecord> AssetRecord::fromListedFile (const juce::String& filePath, const uint8_t* image, int size)
{
    // Decoded where the image lies, as fromImage does, then left to its file.
    auto record = fromImage ({}, image, size);
    if (record != nullptr)
    {
        record->sharedImage = nullptr;
        record->dropDerived();
        record->imageFile = filePath;
        record->imageState = imageOnFile;
    }
    return record;
}

juce::Result AssetRecord::readImage() const
{
    ensureImage();
    if (imageState.load (std::memory_order_acquire) == imageUnreadable)
        return juce::Result::fail (imageError);
    return juce::Result::ok();
}

void AssetRecord::refuseImage (const juce::String& why, const juce::String& problem)
{
    const std::lock_guard<std::mutex> guard (imageReadLock());
    imageError = why;
    imageProblem = problem;
    imageState.store (imageUnreadable, std::memory_order_release);
}

bool AssetRecord::readImageOrWarn (const juce::String& title) const
{
    const auto readable = readImage();
    if (readable.failed())
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, title, readable.getErrorMessage());
    return readable.wasOk();
}

bool AssetRecord::showsSameAssetAs (const AssetRecord& fresh) const
{
    return fresh.rawSize == rawSize && fresh.type == type && fresh.format == format && fresh.model == model
            && fresh.version == version && fresh.number == number && fresh.name == name && fresh.effectId == effectId
            && fresh.effectsUsed == effectsUsed;
}

void AssetRecord::readImageFromFile() const
{
    const std::lock_guard<std::mutex> guard (imageReadLock());
    if (imageState.load (std::memory_order_relaxed) != imageOnFile)
        return;   // read (or refused) by another caller meanwhile

    const juce::File file (juce::File::isAbsolutePath (imageFile) ? juce::File (imageFile) : juce::File());
    juce::String problem;
    juce::MemoryBlock bytes;

    // A file of another length holds another image: no more of it is read than tells that. A
    // pipe or a device put in its place is never opened in a way that could wait.
    switch (platform::readRegularFile (file, rawSize, bytes).outcome)
    {
        case platform::BoundedRead::missing:     problem = "is no longer there"; break;
        case platform::BoundedRead::notRegular:
        case platform::BoundedRead::tooLarge:    problem = "has changed since the list was read"; break;
        case platform::BoundedRead::unreadable:  problem = "could not be read"; break;
        case platform::BoundedRead::read:
            if (bytes.getSize() != (size_t) rawSize)
                problem = "has changed since the list was read";
            break;
    }

    if (problem.isEmpty())
    {
        const auto fresh = fromImage ({}, static_cast<const uint8_t*> (bytes.getData()), (int) bytes.getSize());
        if (fresh == nullptr || ! showsSameAssetAs (*fresh))
            problem = "has changed since the list was read";
    }

    if (problem.isNotEmpty())
    {
        // Nothing is ever made of a file that no longer holds what the list shows.
        imageError = "The file \"" + file.getFullPathName() + "\" " + problem + ": refresh the list to use it.";
        imageProblem = "its file " + problem;
        rawSize = 0;
        imageState.store (imageUnreadable, std::memory_order_release);
        return;
    }

    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    rawData.assign (data, data + bytes.getSize());
    imageState.store (imageHeld, std::memory_order_release);
}

bool AssetRecord::writeToFile() const
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    const juce::File target (path);

    if (rawSize == 0)
        return target.deleteFile();

    return FileWriting::replaceWithBytes (target, getRawData(), (size_t) rawSize);
}

const int32_t* AssetRecord::getDecodedImage() const
{
    if (! decodedValid)
    {
        const auto* raw = getRawData();

        switch (format)
        {
            case SYX_PRESET_GEN2: decodedCache = SysexCodec::decodePresetSysex (raw, rawSize); break;
            case SYX_CAB_GEN2:    decodedCache = SysexCodec::decodeCabSysex (raw, rawSize); break;
            case SYX_BANK_GEN2:
            {
                decodedCache.assign ((size_t) SysexSize::presetsPerBank * SysexSize::presetWords, 0);
                for (int j = 0; j < SysexSize::presetsPerBank; ++j)
                {
                    const auto words = SysexCodec::decodePresetSysex (raw + j * SysexSize::presetGen2, SysexSize::presetGen2);
                    std::copy (words.begin(), words.end(), decodedCache.begin() + j * SysexSize::presetWords);
                }
                break;
            }
            default:              decodedCache = SysexCodec::unpackSysexValues (raw, rawSize); break;
        }

        decodedValid = true;
    }

    return decodedCache.empty() ? nullptr : decodedCache.data();
}

int AssetRecord::getDecodedSize() const
{
    getDecodedImage();
    return (int) decodedCache.size();
}

const StructuredPreset& AssetRecord::getStructured() const
{
    if (structuredCache == nullptr)
    {
        structuredCache = std::make_unique<StructuredPreset>();
        const auto* decoded = getDecodedImage();

        if (decoded != nullptr && getDecodedSize() >= SysexSize::presetWords)
        {
            convert (decoded, *structuredCache);
        }
        else
        {
            std::vector<int32_t> words ((size_t) SysexSize::presetWords, 0);
            if (decoded != nullptr)
                std::copy (decoded, decoded + getDecodedSize(), words.begin());
            convert (words.data(), *structuredCache);
        }
    }

    return *structuredCache;
}

const StructuredPresetGen1& AssetRecord::getStructuredGen1() const
{
    if (structuredGen1Cache == nullptr)
    {
        structuredGen1Cache = std::make_unique<StructuredPresetGen1>();
        const auto* decoded = getDecodedImage();
        static const int32_t nothing[1] = { 0 };
        convertGen1 (decoded != nullptr ? decoded : nothing, decoded != nullptr ? getDecodedSize() : 0, *structuredGen1Cache);
    }

    return *structuredGen1Cache;
}

void AssetRecord::decode()
{
    const auto* raw = getRawData();
    name = PresetImageUtilities::getPresetNameFromSysex (raw, (size_t) juce::jmax (0, rawSize));
    version = SysexCodec::getSysexVersion (raw, rawSize);
    number = SysexCodec::getSysexNumber (raw, rawSize);
    model = SysexCodec::getSysExModelByte (raw, rawSize);

    if (type == ASSET_EFFECT)
    {
        effectId = SysexCodec::getSysexEffectId (raw, rawSize);
        return;
    }

    if (type != ASSET_PRESET)
        return;

    effectsUsed.clear(); ampsUsed.clear(); ampsInUse.clear(); cabsUsed.clear(); globalAmps.clear();

    if (model == 3)
    {
        const auto field = SysexCodec::makeSysexName (name);
        name = juce::String (reinterpret_cast<const char*> (field.data()));
    }

    readUsage();

    // What the views need is read; the large derived images are made again when asked for.
    dropDerived();
}

void AssetRecord::readUsage()
{
    if (model != 3 && model != 0 && model != 1)
        return;

    // The grid stands in the structured preset exactly as in the image (words 34..129). Most
    // presets need nothing beyond it, so a second-generation dump is decoded only that far here.
    constexpr int gridEnd = 34 + 48 * 2;
    int32_t gridWords[gridEnd] {};
    const int32_t* decoded = nullptr;
    int numWords = 0;

    if (format == SYX_PRESET_GEN2)
    {
        SysexCodec::decodePresetWords (getRawData(), rawSize, gridWords, gridEnd);
        decoded = gridWords;
        numWords = gridEnd;
    }
    else
    {
        decoded = getDecodedImage();
        numWords = getDecodedSize();
    }

    if (decoded == nullptr)
        return;
    for (int cell = 0; cell < 48; ++cell)
    {
        const int word = 34 + cell * 2;
        const int id = word < numWords ? decoded[word] : 0;
        if (id > 0 && id < 200)
            effectsUsed.push_back (id);
    }

    auto uses = [this] (int id) { return std::find (effectsUsed.begin(), effectsUsed.end(), id) != effectsUsed.end(); };

    if (! (uses (106) || uses (107) || uses (108) || uses (109)))
        return;   // nothing else is read from the blocks

    const bool second = model == 3;

    auto parameter = [&] (int id, int instance, int k) -> int
    {
        if (second)
        {
            auto* block = StructuredPresetLayout::getEffectBlock (getStructured(), id, instance);
            return block != nullptr ? block[k] : 0;
        }

        auto* block = StructuredPresetLayout::getEffectBlock (getStructuredGen1(), id);
        return block != nullptr ? block[k] : 0;
    };

    const int instances = second ? 2 : 1;

    for (int amp : { 106, 107 })
        if (uses (amp))
        {
            // A Y set the amp is not on holds whatever was left there (a type of 0 reads as a
            // real amp): the list shows it only when the preset stores the amp on it.
            const bool onY = second && storedOnYSet (getDecodedImage(), getDecodedSize(), amp);
            for (int i = 0; i < instances; ++i)
            {
                ampsUsed.push_back (parameter (amp, i, 0));
                ampsInUse.push_back (i == 0 || onY);
                globalAmps.push_back (parameter (amp, i, 31));
            }
        }

    for (int cab : { 108, 109 })
        if (uses (cab))
            for (int i = 0; i < instances; ++i)
            {
                cabsUsed.push_back (parameter (cab, i, 0));

                if (parameter (cab, i, 12) != 0)
                    cabsUsed.push_back (parameter (cab, i, 2));
                else if (second)
                    cabsUsed.push_back (-1);
            }
}

const uint8_t* AssetRecord::getAssetData (juce::uint32& size, juce::MemoryBlock& fileBytes) const
{
    if (type == ASSET_FOLDER)
        return nullptr;

    if (type == ASSET_FILE)
    {
        fileBytes.reset();
        const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());
        if (! platform::readRegularFile (file, platform::ReadBound::workspaceFile, fileBytes).wasRead() || fileBytes.getSize() == 0)
        {
            size = 0;
            return nullptr;
        }
        size = (juce::uint32) fileBytes.getSize();
        return static_cast<const uint8_t*> (fileBytes.getData());
    }

    const auto* image = getRawData();
    size = (juce::uint32) rawSize;
    return image;
}
