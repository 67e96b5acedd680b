#include "library/LibraryFiles.h"
#include "library/AssetTypes.h"
#include "config/FileWriting.h"
#include "config/ModalRunner.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include "platform/ReadRefusal.h"
#include <cstring>

namespace LibraryFiles
{

juce::String makeLegalName (const juce::String& name)
{
    auto legal = juce::File::createLegalFileName (name).trim();

    // A leading dot would hide the file from every listing on this system.
    while (legal.startsWithChar ('.') || legal.startsWithChar (' '))
        legal = legal.substring (1);

    return legal.isEmpty() ? juce::String ("Untitled") : legal;
}

bool readAssetFile (const juce::File& file, juce::MemoryBlock& data)
{
    return platform::readRegularFile (file, SysexSize::bankGen2, data).wasRead();
}

bool readAssetFileForImport (const juce::File& file, const juce::String& kind, juce::MemoryBlock& data)
{
    const auto read = platform::readRegularFile (file, SysexSize::bankGen2, data);
    if (read.wasRead() && ! data.isEmpty())
        return true;

    sayNotRead (file.getFullPathName(), read.wasRead() ? platform::emptyFileSentence (kind)
                                     : platform::refusedReadSentence (read, file, kind, SysexSize::bankGen2));
    return false;
}

void sayNotRead (const juce::String& path, const juce::String& why)
{
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst loading",
                              "Couldn't read from the specified file!\n" + path + "\n" + why);
}

juce::File freeFile (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    const auto base = makeLegalName (name);
    const auto ext = extension.isEmpty() || extension.startsWithChar ('.') ? extension : "." + extension;

    auto candidate = folder.getChildFile (base + ext);

    if (candidate.exists())
    {
        // A name that already carries a number counts on from it rather than growing "(2)(2)".
        auto stem = base;
        int n = 2;
        const auto trimmed = base.trimEnd();

        if (trimmed.endsWithChar (')'))
        {
            const int open = trimmed.lastIndexOfChar ('(');
            const auto digits = trimmed.substring (open + 1, trimmed.length() - 1);

            if (open > 0 && digits.isNotEmpty() && digits.length() < 9 && digits.containsOnly ("0123456789"))
            {
                stem = trimmed.substring (0, open);
                n = digits.getIntValue() + 1;
            }
        }

        for (; candidate.exists(); ++n)
            candidate = folder.getChildFile (stem + "(" + juce::String (n) + ")" + ext);
    }

    jassert (candidate.getParentDirectory() == folder);
    return candidate;
}

bool writeVerified (const juce::File& target, const void* data, size_t size)
{
    if (data == nullptr || size == 0 || ! target.getParentDirectory().createDirectory().wasOk())
        return false;

    const bool existed = target.exists();

    if (! FileWriting::replaceWithBytes (target, data, size))
        return false;

    // No more than was written is read back: anything longer is no faithful copy.
    juce::MemoryBlock back;
    if (platform::readRegularFile (target, (std::int64_t) size, back).wasRead() && back.getSize() == size && std::memcmp (back.getData(), data, size) == 0)
        return true;

    // A new file that does not hold what was asked is no copy: nothing may count on it.
    if (! existed)
        target.deleteFile();

    return false;
}

namespace
{
    bool copyTree (const juce::File& source, const juce::File& target)
    {
        if (source.isDirectory())
        {
            if (! target.createDirectory().wasOk())
                return false;

            for (const auto& entry : juce::RangedDirectoryIterator (source, false, "*", juce::File::findFilesAndDirectories))
                if (! copyTree (entry.getFile(), target.getChildFile (entry.getFile().getFileName())))
                    return false;

            return true;
        }

        // A pipe or a device is never copied (it could wait or run on for ever), nor a file
        // longer than any the library keeps.
        juce::MemoryBlock data;
        if (! platform::readRegularFile (source, platform::ReadBound::workspaceFile, data).wasRead())
            return false;

        if (data.isEmpty())
            return target.create().wasOk() && target.existsAsFile() && target.getSize() == 0;

        return writeVerified (target, data.getData(), data.getSize());
    }
}

bool copyVerified (const juce::File& source, const juce::File& target)
{
    if (! source.exists() || target.exists() || isSameOrInside (source, target))
        return false;

    if (copyTree (source, target))
        return true;

    target.deleteRecursively();
    return false;
}

bool isSameOrInside (const juce::File& folder, const juce::File& candidate)
{
    return candidate == folder || candidate.isAChildOf (folder);
}

juce::File getTrashFolder()
{
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = (dataHome.isNotEmpty() && juce::File::isAbsolutePath (dataHome))
                          ? juce::File (dataHome)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return base.getChildFile ("Trash");
}

juce::Result moveToTrash (const juce::File& file)
{
    if (! file.exists())
        return juce::Result::ok();

    const auto trash = getTrashFolder();
    const auto files = trash.getChildFile ("files");
    const auto info = trash.getChildFile ("info");

    if (! files.createDirectory().wasOk() || ! info.createDirectory().wasOk())
        return juce::Result::fail ("Could not create the trash folder " + trash.getFullPathName());

    // The trashed name and its info file must both be free.
    auto target = files.getChildFile (file.getFileName());
    for (int n = 2; target.exists() || info.getChildFile (target.getFileName() + ".trashinfo").exists(); ++n)
        target = files.getChildFile (file.getFileNameWithoutExtension() + "." + juce::String (n) + file.getFileExtension());

    const auto infoFile = info.getChildFile (target.getFileName() + ".trashinfo");
    const auto encodedPath = juce::URL::addEscapeChars (file.getFullPathName(), false).replace ("%2F", "/").replace ("%2f", "/");
    const auto content = "[Trash Info]\nPath=" + encodedPath + "\nDeletionDate="
                         + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";

    if (! infoFile.replaceWithText (content))
        return juce::Result::fail ("Could not write " + infoFile.getFullPathName());

    if (! file.moveFileTo (target) || file.exists())
    {
        infoFile.deleteFile();
        return juce::Result::fail ("Could not move " + file.getFullPathName() + " to the trash");
    }

    return juce::Result::ok();
}

namespace
{
    // Beside the folder rather than in it: the clipboard folder holds the copied files alone.
    juce::File copyOrderFile (const juce::File& clipboardFolder)
    {
        return clipboardFolder.getSiblingFile ("." + clipboardFolder.getFileName() + ".order");
    }
    // Far above the names of the largest paste: a file longer than this is not ours.
    constexpr juce::int64 copyOrderMaxBytes = 4 * 1024 * 1024;
}

bool writeCopyOrder (const juce::File& clipboardFolder, const juce::StringArray& fileNames)
{
    const auto text = fileNames.joinIntoString ("\n");
    const auto file = copyOrderFile (clipboardFolder);
    if (writeVerified (file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return true;
    // An order of an earlier copy would name files of this one only by chance.
    file.deleteFile();
    return false;
}

juce::StringArray readCopyOrder (const juce::File& clipboardFolder)
{
    juce::StringArray names;
    juce::MemoryBlock data;
    if (platform::readRegularFile (copyOrderFile (clipboardFolder), copyOrderMaxBytes, data).wasRead())
        names.addLines (data.toString());
    names.removeEmptyStrings();
    return names;
}

} // namespace LibraryFiles
