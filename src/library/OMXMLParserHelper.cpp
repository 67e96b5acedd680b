#include "library/OMXMLParserHelper.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/ClipboardFolder.h"
#include "platform/SpecialFolders.h"
#include "platform/Volumes.h"
#include "config/SkinManager.h"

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
}

namespace
{
    OMXMLParserHelper::VolumeSource& volumeSource()
    {
        static OMXMLParserHelper::VolumeSource source;
        return source;
    }
}

void OMXMLParserHelper::setVolumeSource (VolumeSource source)
{
    volumeSource() = std::move (source);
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
    const auto* root = getSkinDocument();
    const auto* list = root != nullptr ? root->getChildByName ("FILETYPES") : nullptr;
    if (list == nullptr)
        return {};

    // Effects have one entry per effect id (200 serves every id from 200 on), and a skin may
    // spread them over several EFFECT lists: a match in a later list stands over an earlier one.
    const bool effect = typeString == "EFFECT";
    const int id = effectId > 199 ? 200 : effectId;
    const juce::XmlElement* entry = nullptr;
    for (auto* type : list->getChildWithTagNameIterator ("TYPE"))
    {
        if (type->getStringAttribute ("name") != typeString)
            continue;
        if (! effect)
        {
            entry = type;
            break;
        }
        for (auto* byId : type->getChildWithTagNameIterator ("TYPE"))
            if (byId->getIntAttribute ("id", 0) == id)
            {
                entry = byId;
                break;
            }
    }

    if (entry == nullptr)
        return {};

    if (edited && entry->getStringAttribute ("iconEdited").isNotEmpty())
        return entry->getStringAttribute ("iconEdited");
    if (unknown && entry->getStringAttribute ("iconUnknown").isNotEmpty())
        return entry->getStringAttribute ("iconUnknown");
    return entry->getStringAttribute ("icon");
}

juce::String OMXMLParserHelper::getTypeIcon (int assetType, int effectId, bool edited, bool unknown) const
{
    return getIconForAssetType (getTypeName (assetType), effectId, edited, unknown);
}

void OMXMLParserHelper::getDriveDisplayName (juce::StringArray& names, juce::StringArray& paths, juce::Array<int>& kinds) const
{
    paths.clear();

    for (const auto& volume : volumeSource() ? volumeSource()() : platform::listVolumes())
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

    // A copy killed half way left the clipboard aside or its folders beside it: put right before
    // a missing clipboard would be made anew, empty.
    if (const auto clipboard = getLocationSubPath (CNP); juce::File::isAbsolutePath (clipboard))
        ClipboardFolder::recover (juce::File (clipboard));

    for (int id = 1; id <= 27; ++id)
        juce::File (getLocationSubPath (id)).createDirectory();
}

//==============================================================================
const juce::XmlElement* OMXMLParserHelper::getSkinDocument() const
{
    if (skinRoot != nullptr)
        return skinRoot;
    auto* skins = SkinManager::getInstanceWithoutCreating();
    return skins != nullptr ? skins->getSkinRoot() : nullptr;
}

juce::Image OMXMLParserHelper::getIconOverlayImage (int assetType, int effectId, bool edited, bool unknown, bool withOverlay) const
{
    auto icon = getSkinImageByHash (getTypeIcon (assetType, effectId, edited, unknown).hashCode64());
    if (! withOverlay || ! icon.isValid())
        return icon;

    juce::String overlayName;
    if (auto* root = getSkinDocument())
        if (auto* overlays = root->getChildByName ("ICONOVERLAYS"))
            if (auto* noop = overlays->getChildByName ("NOOP"))
                overlayName = noop->getStringAttribute ("image");
    if (overlayName.isEmpty())
        return icon;

    // The cached image is shared: the overlay goes onto a copy of its own.
    icon.duplicateIfShared();
    juce::Graphics g (icon);
    g.setOpacity (1.0f);
    g.drawImageAt (getSkinImageByHash (overlayName.hashCode64()), 0, 0);
    return icon;
}

juce::String OMXMLParserHelper::getLocationNodeKey (int locationId)
{
    switch (locationId)
    {
        case ORVOEDIT_BANKS:       case ORVOEDIT_PRESETS:   case ORVOEDIT_EFFECTS:  case ORVOEDIT_CABS:
        case UTILITIES_CACHE:      case UTILITIES_BACKUPS:  case UTILITIES_LIMBO:   case UTILITIES_SNAPSHOTS:
        case ORVOCHANGE_PRESETS:   case ORVOCHANGE_CABS:
        case KEEPERS_ROOT:         case KEEPERS_PRESETS:    case KEEPERS_CABS:      case KEEPERS_EFFECTS:
        case KESTRIX_BANKA:        case KESTRIX_BANKB:      case KESTRIX_BANKC:     case KESTRIX_CABS:
            for (const auto& entry : locations)
                if (entry.id == locationId && entry.key != nullptr)
                    return entry.key;
            return {};
        default:
            return {};
    }
}

juce::String OMXMLParserHelper::getNodeKeyForPath (const juce::String& path) const
{
    for (int id = 0; id <= CNP; ++id)
        if (path == getLocationSubPath (id))
            return getLocationNodeKey (id);
    return {};
}

juce::XmlElement* OMXMLParserHelper::findElementWithAttribute (juce::XmlElement* start, const juce::String& tag,
                                                               const juce::String& attribute, const juce::String& value)
{
    if (start == nullptr)
        return nullptr;
    if (start->hasTagName (tag) && start->getStringAttribute (attribute) == value)
        return start;
    for (auto* child : start->getChildIterator())
        if (auto* found = findElementWithAttribute (child, tag, attribute, value))
            return found;
    return nullptr;
}

juce::XmlElement* OMXMLParserHelper::findNodeByFunction (juce::XmlElement* start, const juce::String& path,
                                                         const juce::String& function) const
{
    juce::ignoreUnused (path);
    auto key = function;
    if (getLocationPath (key).isEmpty())
        key = getNodeKeyForPath (function);
    return key.isEmpty() ? start : findElementWithAttribute (start, "NODE", "function", key);
}

juce::XmlElement* OMXMLParserHelper::findNodeForFunction (juce::XmlElement* start, const juce::String& path) const
{
    if (start == nullptr)
        return nullptr;
    if (start->hasTagName ("NODE"))
    {
        const auto location = getLocationPath (start->getStringAttribute ("function"));
        if (location.isNotEmpty() && (location == path || (start->getNumChildElements() == 0 && path.contains (location))))
            return start;
    }
    for (auto* child : start->getChildIterator())
        if (auto* found = findNodeForFunction (child, path))
            return found;
    return nullptr;
}

juce::XmlElement* OMXMLParserHelper::getViewByName (juce::XmlElement* document, const juce::String& name)
{
    auto* views = document != nullptr ? document->getChildByName ("VIEWS") : nullptr;
    return views != nullptr ? views->getChildByAttribute ("name", name) : nullptr;
}

juce::XmlElement* OMXMLParserHelper::getTreeViewByName (juce::XmlElement* document, const juce::String& name)
{
    auto* trees = document != nullptr ? document->getChildByName ("TREEVIEWS") : nullptr;
    return trees != nullptr ? trees->getChildByAttribute ("name", name) : nullptr;
}

juce::XmlElement* OMXMLParserHelper::getTreeViewForView (juce::XmlElement* document, juce::XmlElement* view)
{
    auto* panel = view != nullptr ? view->getChildByName ("TREEPANEL") : nullptr;
    return panel != nullptr ? getTreeViewByName (document, panel->getStringAttribute ("treeview")) : nullptr;
}

juce::String OMXMLParserHelper::resolveViewPath (const juce::String& text) const
{
    const auto location = getLocationPath (text);
    if (location.isNotEmpty())
        return location;

    if (juce::File::isAbsolutePath (text) && juce::File (text).isDirectory()
        && ! text.endsWithChar (juce::File::getSeparatorChar()))
        return text + juce::File::getSeparatorString();
    return text;
}

//==============================================================================
namespace
{
    void copyNodeMenus (juce::XmlElement& node, const juce::XmlElement& from)
    {
        for (auto* name : { "viewport", "bankEditViewport", "fileFilter", "defaultViewportMode", "nodeContextMenu", "assetContextMenu" })
            node.setAttribute (name, from.getStringAttribute (name));
    }
}

std::unique_ptr<juce::XmlElement> OMXMLParserHelper::createDriveNode (const juce::XmlElement& parent, const juce::String& name,
                                                                      const juce::String& rootPath, const juce::String& icon)
{
    auto node = std::make_unique<juce::XmlElement> ("NODE");
    node->setAttribute ("name", name);
    node->setAttribute ("type", "xmlNode");
    node->setAttribute ("openByDefault", parent.getStringAttribute ("openByDefault"));
    node->setAttribute ("function", rootPath);
    node->setAttribute ("icon", icon);
    copyNodeMenus (*node, parent);
    return node;
}

std::unique_ptr<juce::XmlElement> OMXMLParserHelper::createFavoriteNode (const juce::XmlElement& templateNode, const juce::String& name,
                                                                         const juce::String& favoriteFile, const juce::String& viewPath,
                                                                         const juce::String& icon)
{
    auto node = std::make_unique<juce::XmlElement> ("NODE");
    node->setAttribute ("name", name);
    node->setAttribute ("favoriteFilePath", favoriteFile);
    node->setAttribute ("type", "xmlNode");
    node->setAttribute ("openByDefault", "false");
    node->setAttribute ("function", viewPath);
    node->setAttribute ("icon", icon);
    copyNodeMenus (*node, templateNode);
    return node;
}

void OMXMLParserHelper::addDriveNodes (juce::XmlElement& drivesNode) const
{
    juce::StringArray names, paths;
    juce::Array<int> kinds;
    getDriveDisplayName (names, paths, kinds);
    for (int i = 0; i < paths.size(); ++i)
        drivesNode.addChildElement (createDriveNode (drivesNode, names[i], paths[i], getTypeIcon (kinds[i], -1, false, false)).release());
}
