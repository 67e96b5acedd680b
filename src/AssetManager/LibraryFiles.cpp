#include "AssetManager/LibraryFiles.h"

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

juce::File freeFile (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    const auto base = makeLegalName (name);
    const auto ext = extension.isEmpty() || extension.startsWithChar ('.') ? extension : "." + extension;

    auto candidate = folder.getChildFile (base + ext);
    for (int n = 2; candidate.exists(); ++n)
        candidate = folder.getChildFile (base + "(" + juce::String (n) + ")" + ext);

    jassert (candidate.getParentDirectory() == folder);
    return candidate;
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

} // namespace LibraryFiles
