#include "config/FileWriting.h"

namespace FileWriting
{

bool replaceWithBytes (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || (data == nullptr && size > 0))
        return false;

    juce::TemporaryFile temp (target);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.write (data, size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A short write of what the stream held back can pass without an error: the size tells.
    if (temp.getFile().getSize() != (juce::int64) size)
        return false;

    return temp.overwriteTargetFileWithTemporary();
}

} // namespace FileWriting
