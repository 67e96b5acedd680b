#include "library/AssetDB.h"
#include "library/LibraryFiles.h"
#include "library/SysexCodec.h"

bool AssetDB::renameAsset (int index, const juce::String& newName)
{
    auto* record = getAssetUnchecked (index, ASSET_ANY);
    if (record == nullptr || record->getRawData() == nullptr || record->getDataSize() <= 0)
        return false;

    std::vector<uint8_t> image (record->getRawData(), record->getRawData() + record->getDataSize());
    SysexCodec::setSysexName (newName, image.data(), (int) image.size());
    const bool written = record->setData (image.data(), (int) image.size(), true, kind == DB_FOLDER);
    refresh (true);
    return written;
}

juce::Result AssetDB::renameFile (int index, const juce::String& newName)
{
    auto* record = getAssetUnchecked (index, ASSET_ANY);
    if (record == nullptr)
        return juce::Result::fail ("There is no such asset.");

    const juce::File oldFile (record->path);
    const juce::File location (locationPath);
    const auto folder = location.isDirectory() ? location : location.getParentDirectory();

    // The prompt's text is only ever a name inside the asset's own folder.
    auto name = LibraryFiles::makeLegalName (newName);
    if (oldFile.hasFileExtension (".syx") && ! name.containsChar ('.'))
        name += ".syx";
    const auto target = folder.getChildFile (name);

    if (kind == DB_DEVICE_CABS)
    {
        record->fileName = target.getFileName();
        applySlotNumbers (false, false);
        refresh (true);
        return juce::Result::ok();
    }

    // Each failure says why; what the command did and did not do around it is the command's to say.
    auto outcome = juce::Result::ok();
    if (! juce::File::isAbsolutePath (locationPath) || ! target.isAChildOf (folder))
        outcome = juce::Result::fail ("\"" + newName + "\" is not a name for a file in this folder.");
    else if (target == oldFile)
        outcome = juce::Result::ok();
    // A preset of a bank file has no file of its own: its file is the bank, which the view
    // holds open and saves to by its name.
    else if (kind == DB_BANK_FILE)
        outcome = juce::Result::fail ("\"" + record->name.trimEnd() + "\" is a preset inside the bank file \""
                                      + oldFile.getFileName() + "\"; the bank file keeps its name.");
    // The editor's copy of a processor bank finds each slot's preset by its file's name.
    else if (kind == DB_DEVICE_BANK)
        outcome = juce::Result::fail ("\"" + oldFile.getFileName() + "\" is a slot of the processor's " + describeRowsPlace()
                                      + ": the editor names the files of the processor's banks by their slots.");
    else if (target.exists())
        outcome = juce::Result::fail ("A file named \"" + target.getFileName() + "\" already exists in that folder.");
    else if (! record->hasFile)
        outcome = juce::Result::fail ("\"" + record->name.trimEnd() + "\" has no file of its own.");
    else if (! oldFile.existsAsFile())
        outcome = juce::Result::fail ("The file \"" + oldFile.getFileName() + "\" is no longer in \"" + folder.getFullPathName() + "\".");
    else if (! oldFile.moveFileTo (target))
        outcome = juce::Result::fail (folder.hasWriteAccess()
                                          ? "The system did not move \"" + oldFile.getFileName() + "\" to \"" + target.getFileName() + "\"."
                                          : "The folder \"" + folder.getFullPathName() + "\" cannot be written.");

    refresh (true);
    return outcome;
}
