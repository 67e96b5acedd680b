#include "library/AssetDB.h"
#include "library/LibraryFiles.h"
#include "library/SysexCodec.h"

namespace
{
    // A package names its files by name alone: anything that could reach outside the package
    // folder (a separator, "." or "..", a drive or an empty name) names no file.
    bool isPlainFileName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".."
                && ! name.containsAnyOf ("/\\") && ! name.containsChar (':') && ! name.containsChar (0);
    }

    std::vector<int> parseIntegerList (const juce::String& text)
    {
        std::vector<int> values;
        if (text.trim().isEmpty())
            return values;

        for (const auto& item : juce::StringArray::fromTokens (text, ",", {}))
            values.push_back (item.trim().getIntValue());
        return values;
    }
}

void AssetDB::openPackage (std::unique_ptr<juce::XmlElement> root)
{
    kind = DB_PACKAGE;
    packageXml = std::move (root);
    readPackageXml();
}

void AssetDB::readPackageXml()
{
    {
        const juce::ScopedLock sl (assets.getLock());
        assets.clear();
    }

    const auto folder = juce::File::isAbsolutePath (packagePath) ? juce::File (packagePath).getParentDirectory() : juce::File();

    if (packageXml != nullptr && folder != juce::File())
    {
        int i = 0;

        for (auto* child : packageXml->getChildIterator())
        {
            auto record = std::make_unique<AssetRecord>();
            record->uid = i;
            record->format = SYX_UNKNOWN;
            record->type = ASSET_FILE;

            const auto fileNameValue = child->getStringAttribute ("file_name").substring (0, 256);
            juce::MemoryBlock data;

            if (isPlainFileName (fileNameValue))
            {
                const auto file = folder.getChildFile (fileNameValue);

                if (file.getFileExtension().contains ("syx"))
                {
                    LibraryFiles::readAssetFile (file, data);

                    const auto* bytes = static_cast<const uint8_t*> (data.getData());
                    record->type = SysexCodec::getAssetType (bytes, (int) data.getSize());
                    record->format = SysexCodec::getSysexFormat (bytes, (int) data.getSize());
                }
                else if (file.isDirectory())
                {
                    record->type = ASSET_FOLDER;
                }

                record->createdTime = file.getCreationTime();
                record->modifiedTime = file.getLastModificationTime();
                record->fileName = file.getFileName();
                record->fileTypeText = record->type == ASSET_FOLDER ? juce::String ("(Folder)")
                                                                    : file.getFileExtension() + " File";
                record->path = file.getFullPathName();
                record->isFolder = record->type == ASSET_FOLDER;
                record->hasFile = true;
            }
            else
            {
                // Kept for its metadata, pointing at nothing.
                record->fileName = juce::File::createLegalFileName (fileNameValue);
                record->hasFile = false;
            }

            record->fileSize = (juce::int64) data.getSize();
            record->isBank = record->type == ASSET_BANK;

            record->keeper = child->getIntAttribute ("keeper") != 0;
            record->userAssetName = child->getStringAttribute ("asset_name");
            record->dateUploaded = juce::Time (child->getStringAttribute ("date_uploaded").getLargeIntValue());
            record->clipUrl() = child->getStringAttribute ("clip_url");
            record->assetUrl = child->getStringAttribute ("asset_url");
            record->description = child->getStringAttribute ("description");
            record->rating = child->getIntAttribute ("rating");
            record->downloads = record->rating;
            record->userName = child->getStringAttribute ("user_name");
            record->userUploads = child->getIntAttribute ("user_uploads");
            record->userSetup = child->getStringAttribute ("user_setup");
            record->guitarUsed = child->getStringAttribute ("guitar_used");
            record->userCabs = parseIntegerList (child->getStringAttribute ("user_cabs"));
            record->gain = child->getIntAttribute ("gain");
            record->mix = child->getIntAttribute ("mix");
            record->genre = child->getStringAttribute ("genre");
            record->artist = child->getStringAttribute ("artist");
            record->song = child->getStringAttribute ("song");
            record->guitarist = child->getStringAttribute ("guitarist");
            record->userUrl() = child->getStringAttribute ("user_url");
            record->uid = child->getIntAttribute ("uid");

            if (record->type < ASSET_FILE)
            {
                record->setData (data.getData(), (int) data.getSize(), true, false);
                record->fileSize = (juce::int64) data.getSize();
            }

            insertAsset (record.release(), i);
            ++i;
        }
    }

    sendChangeMessage();
}
