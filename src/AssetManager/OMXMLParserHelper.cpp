#include "AssetManager/OMXMLParserHelper.h"
#include "AssetManager/AssetLibraryEnvironment.h"
#include "platform/SpecialFolders.h"
#include "platform/Volumes.h"

ORVO_IMPLEMENT_SINGLETON (OMXMLParserHelper)

namespace
{
    struct LocationEntry { int id; const char* key; const char* folder; };

    // Folders are relative to the workspace, written with "/" and turned into juce::File steps.
    const LocationEntry locations[] =
    {
        { 1,  nullptr,               "" },
        { 2,  "ORVOEDIT_ROOT",       "OrvoEdit" },
        { 3,  "ORVOEDIT_BANKS",      "OrvoEdit/Banks" },
        { 4,  "ORVOEDIT_PRESETS",    "OrvoEdit/Presets" },
        { 5,  "ORVOEDIT_EFFECTS",    "OrvoEdit/Effects" },
        { 6,  "ORVOEDIT_CABS",       "OrvoEdit/Cabs" },
        { 7,  "UTILITIES_ROOT",      "Utilities" },
        { 8,  "UTILITIES_CACHE",     "Utilities/Cache" },
        { 9,  "UTILITIES_BACKUPS",   "Utilities/Backups" },
        { 10, "UTILITIES_LIMBO",     "Utilities/Limbo" },
        { 11, "UTILITIES_SNAPSHOTS", "Utilities/Snapshots" },
        { 12, "UTILITIES_FAVORITES", "Utilities/Favorites" },
        { 13, "ORVOCHANGE_ROOT",     "OrvoChange" },
        { 14, "ORVOCHANGE_PRESETS",  "OrvoChange/Presets" },
        { 15, "ORVOCHANGE_CABS",     "OrvoChange/Cabs" },
        { 16, "ORVOCHANGE_EFFECTS",  "OrvoChange/Effects" },
        { 17, "KEEPERS_ROOT",        "OrvoChange/Keepers" },
        { 18, "KEEPERS_PRESETS",     "OrvoChange/Keepers/Presets" },
        { 19, "KEEPERS_CABS",        "OrvoChange/Keepers/Cabs" },
        { 20, "KEEPERS_EFFECTS",     "OrvoChange/Keepers/Effects" },
        { 21, "KESTRIX_ROOT",        "Kestrix" },
        { 22, "KESTRIX_BANKA",       "Kestrix/BankA" },
        { 23, "KESTRIX_BANKB",       "Kestrix/BankB" },
        { 24, "KESTRIX_BANKC",       "Kestrix/BankC" },
        { 25, "KESTRIX_CABS",        "Kestrix/Cabs" },
        { 26, nullptr,               "Temp" },
        { 27, nullptr,               "CnP" }
    };

    const char* const typeNames[] = { "BANK", "PRESET", "EFFECT", "CAB", "FILE", "FOLDER", "FAVORITE",
                                      "DRIVE", "CDROM", "REMOVABLE", "ANY" };

    juce::File childPath (juce::File base, const juce::String& relative)
    {
        for (const auto& part : juce::StringArray::fromTokens (relative, "/", {}))
            if (part.isNotEmpty())
                base = base.getChildFile (part);
        return base;
    }

    const juce::XmlElement* findElement (const juce::XmlElement* root, const juce::String& name)
    {
        if (root == nullptr)
            return nullptr;
        if (root->hasTagName (name))
            return root;
        for (auto* child : root->getChildIterator())
            if (auto* found = findElement (child, name))
                return found;
        return nullptr;
    }
}

OMXMLParserHelper::OMXMLParserHelper() = default;

OMXMLParserHelper::~OMXMLParserHelper()
{
    clearSingletonInstance();
}

juce::String OMXMLParserHelper::normaliseLocationPath (const juce::String& path)
{
    const auto trimmed = path.trim();
    if (trimmed.isEmpty() || ! juce::File::isAbsolutePath (trimmed))
        return trimmed;

    const juce::File file (trimmed);
    auto full = file.getFullPathName();

    if (trimmed.endsWithChar (juce::File::getSeparatorChar()) || file.isDirectory())
        if (! full.endsWithChar (juce::File::getSeparatorChar()))
            full << juce::File::getSeparatorChar();

    return full;
}

bool OMXMLParserHelper::isSameLocation (const juce::String& a, const juce::String& b)
{
    return normaliseLocationPath (a) == normaliseLocationPath (b);
}

juce::String OMXMLParserHelper::getWorkspaceFolderPath() const
{
    return AssetLibraryEnvironment::getWorkspaceFolder().getFullPathName();
}

juce::String OMXMLParserHelper::getLocationFolder (int locationId)
{
    for (const auto& entry : locations)
        if (entry.id == locationId)
            return entry.folder;
    return {};
}

juce::String OMXMLParserHelper::getLocationSubPath (int locationId) const
{
    if (locationId == DESKTOP)
        return platform::userDesktopFolder().getFullPathName();
    if (locationId == DOCUMENTS)
        return platform::userDocumentsFolder().getFullPathName();

    const auto folder = childPath (AssetLibraryEnvironment::getWorkspaceFolder(), getLocationFolder (locationId));
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

juce::String OMXMLParserHelper::getLocationPath (const juce::String& key) const
{
    const auto k = key.trim();
    if (k.isEmpty())
        return {};

    for (const auto& entry : locations)
        if (entry.key != nullptr && k == entry.key)
            return getLocationSubPath (entry.id);

    if (k == "COMPUTER_WORKSPACE")   return getWorkspaceFolderPath();
    if (k == "COMPUTER_DESKTOP")     return platform::userDesktopFolder().getFullPathName();
    if (k == "COMPUTER_DOCUMENTS")   return platform::userDocumentsFolder().getFullPathName();
    if (k == "COMPUTER_ROOT" || k == "COMPUTER_ROOT_DRIVES")
        return k;

    return {};
}

juce::String OMXMLParserHelper::getTypeName (int assetType)
{
    for (int bit = 0; bit < 11; ++bit)
        if (assetType == (1 << bit))
            return typeNames[bit];
    return {};
}

int OMXMLParserHelper::getAssetTypeFlag (const juce::String& typeText)
{
    const auto t = typeText.trim();
    if (t.isEmpty() || t == "*.*" || t == "ANY")
        return ASSET_ANY;

    for (int bit = 0; bit < 10; ++bit)
        if (t == typeNames[bit])
            return 1 << bit;
    return 0;
}

juce::String OMXMLParserHelper::getIconForAssetType (const juce::String& typeString, int effectId, bool edited, bool unknown) const
{
    const auto* list = findElement (skinRoot, "FILETYPES");
    if (list == nullptr)
        return {};

    const juce::XmlElement* type = nullptr;
    for (auto* child : list->getChildWithTagNameIterator ("TYPE"))
        if (child->getStringAttribute ("name") == typeString)
        {
            type = child;
            break;
        }

    if (type != nullptr && typeString == "EFFECT")
    {
        const int id = effectId > 199 ? 200 : effectId;
        const juce::XmlElement* nested = nullptr;
        for (auto* child : type->getChildWithTagNameIterator ("TYPE"))
            if (child->getIntAttribute ("id", -1) == id)
            {
                nested = child;
                break;
            }
        type = nested;
    }

    if (type == nullptr)
        return {};

    if (edited && type->getStringAttribute ("iconEdited").isNotEmpty())
        return type->getStringAttribute ("iconEdited");
    if (unknown && type->getStringAttribute ("iconUnknown").isNotEmpty())
        return type->getStringAttribute ("iconUnknown");
    return type->getStringAttribute ("icon");
}

juce::String OMXMLParserHelper::getTypeIcon (int assetType, int effectId, bool edited, bool unknown) const
{
    return getIconForAssetType (getTypeName (assetType), effectId, edited, unknown);
}

void OMXMLParserHelper::getDriveDisplayName (juce::StringArray& names, juce::StringArray& paths, juce::Array<int>& kinds) const
{
    paths.clear();

    for (const auto& volume : platform::listVolumes())
    {
        const auto path = volume.root.getFullPathName();
        juce::String name;
        int kind = ASSET_FILE;

        switch (volume.kind)
        {
            case platform::VolumeInfo::fixed:
                name = path + " [" + (volume.label.isEmpty() ? juce::String ("Hard Drive") : volume.label) + "]";
                kind = ASSET_DRIVE;
                break;
            case platform::VolumeInfo::optical:
                name = path + " [CD/DVD drive]";
                kind = ASSET_CDROM;
                break;
            case platform::VolumeInfo::removable:
                name = path + " [" + (volume.label.isEmpty() ? juce::String ("Removable Drive") : volume.label) + "]";
                kind = ASSET_REMOVABLE;
                break;
            case platform::VolumeInfo::other:
                name = path;
                break;
        }

        paths.add (path);
        names.add (name);
        kinds.add (kind);
    }
}

void OMXMLParserHelper::createLibraryFolders() const
{
    AssetLibraryEnvironment::getWorkspaceFolder().createDirectory();

    for (int id = 1; id <= 27; ++id)
        juce::File (getLocationSubPath (id)).createDirectory();
}
