#pragma once

#include "AssetManager/AssetTypes.h"
#include "config/iResourceManager.h"
#include "config/Singleton.h"

/*  The asset manager's lookups: the library's locations under the workspace folder and the keys
    the source tree names them by, the type strings of asset kinds and their icons in the skin,
    and the computer's drives for the drives node.

    Every location path is built with juce::File and ends in one separator, so that callers
    append file names directly. Paths that are compared go through normaliseLocationPath
    first, wherever they came from.                                                           */
class OMXMLParserHelper : public iResourceManager
{
public:
    OMXMLParserHelper();
    ~OMXMLParserHelper() override;

    juce::String getResourceName() const override   { return "OMXMLParserHelper"; }

    // The one form in which location paths are compared: an absolute path made canonical by
    // juce::File, followed by one separator when it names a folder (or was given with one).
    static juce::String normaliseLocationPath (const juce::String& path);

    // True when both name the same location after normalising.
    static bool isSameLocation (const juce::String& a, const juce::String& b);

    juce::String getWorkspaceFolderPath() const;

    // A location by its key (trimmed, case-sensitive); empty for an unknown key.
    juce::String getLocationPath (const juce::String& key) const;

    // A location by number; unknown numbers give the workspace folder.
    juce::String getLocationSubPath (int locationId) const;

    // The folder relative to the workspace of a location number, empty for none.
    static juce::String getLocationFolder (int locationId);

    // "BANK" .. "ANY" for exactly one flag, else empty.
    static juce::String getTypeName (int assetType);

    // The flag of a type string (trimmed, case-sensitive); "ANY", "" and "*.*" give ANY, else 0.
    static int getAssetTypeFlag (const juce::String& typeText);

    // Icons from the skin's FILETYPES list.
    void setSkinRoot (const juce::XmlElement* root) noexcept   { skinRoot = root; }
    juce::String getIconForAssetType (const juce::String& typeString, int effectId, bool edited, bool unknown) const;
    juce::String getTypeIcon (int assetType, int effectId, bool edited, bool unknown) const;

    // The drives node: names, paths and kinds, parallel. Paths is cleared; the others appended to.
    void getDriveDisplayName (juce::StringArray& names, juce::StringArray& paths, juce::Array<int>& kinds) const;

    // Creates the workspace folder and every location from 1 to 27 that is missing.
    void createLibraryFolders() const;

private:
    const juce::XmlElement* skinRoot = nullptr;

    ORVO_DECLARE_SINGLETON (OMXMLParserHelper)
};
