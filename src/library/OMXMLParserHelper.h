#pragma once

#include "library/AssetTypes.h"
#include "config/iResourceManager.h"
#include "config/Singleton.h"
#include "platform/Volumes.h"
#include <functional>
#include <juce_graphics/juce_graphics.h>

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

    // The list's fields by name (the COLUMN ids, sort and search field names): -1 for a name
    // that is no field, and the empty name for an id that has none.
    static int getColumnIdForName (const juce::String& name);
    static juce::String getColumnIdName (int id);

    // Icons from the skin's FILETYPES list.
    void setSkinRoot (const juce::XmlElement* root) noexcept   { skinRoot = root; }
    juce::String getIconForAssetType (const juce::String& typeString, int effectId, bool edited, bool unknown) const;
    juce::String getTypeIcon (int assetType, int effectId, bool edited, bool unknown) const;

    // The icon of an asset kind as an image from the skin's cache (the missing-image picture
    // when the skin names none); with overlay, ICONOVERLAYS/NOOP's image is drawn over a copy.
    juce::Image getIconOverlayImage (int assetType, int effectId, bool edited, bool unknown, bool withOverlay) const;

    // The tree NODE key of a library location number, empty for a number that has none.
    static juce::String getLocationNodeKey (int locationId);
    // The NODE key of the library location whose folder is exactly this path, else empty.
    juce::String getNodeKeyForPath (const juce::String& path) const;

    // Depth first, parents before children: the first element of that tag whose attribute
    // equals the value exactly; null when none (or no start).
    static juce::XmlElement* findElementWithAttribute (juce::XmlElement* start, const juce::String& tag,
                                                       const juce::String& attribute, const juce::String& value);
    // The NODE at or below start whose "function" names the location of function (a key, or a
    // folder path turned into its key); start itself when the key comes out empty.
    juce::XmlElement* findNodeByFunction (juce::XmlElement* start, const juce::String& path, const juce::String& function) const;
    // The NODE that shows the folder of path: its location equals path, or a leaf NODE's
    // location lies inside path (a plain substring test); null when none.
    juce::XmlElement* findNodeForFunction (juce::XmlElement* start, const juce::String& path) const;

    // The view settings document's VIEW and TREEVIEW elements by name (first match), and the
    // TREEVIEW a VIEW's TREEPANEL names.
    static juce::XmlElement* getViewByName (juce::XmlElement* document, const juce::String& name);
    static juce::XmlElement* getTreeViewByName (juce::XmlElement* document, const juce::String& name);
    static juce::XmlElement* getTreeViewForView (juce::XmlElement* document, juce::XmlElement* view);
    // A location key's path; any other text itself, with a separator added when it names an
    // existing folder.
    juce::String resolveViewPath (const juce::String& text) const;

    // NODE elements the tree makes: a drive under a drives node, a favourite view file under a
    // folder's node. The values are attributes, so any text (an apostrophe in a volume label, a
    // quote in a favourite's name) stays the value it is. The menus and viewports come from the
    // template node.
    static std::unique_ptr<juce::XmlElement> createDriveNode (const juce::XmlElement& parent, const juce::String& name,
                                                              const juce::String& rootPath, const juce::String& icon);
    static std::unique_ptr<juce::XmlElement> createFavoriteNode (const juce::XmlElement& templateNode, const juce::String& name,
                                                                 const juce::String& favoriteFile, const juce::String& viewPath,
                                                                 const juce::String& icon);
    // Appends one drive NODE per volume to a drives node.
    void addDriveNodes (juce::XmlElement& drivesNode) const;

    // The skin document the lookups read: the one set here, else the skin manager's.
    const juce::XmlElement* getSkinDocument() const;

    // Where the drives come from: the system's volumes unless a test gives its own (empty resets).
    using VolumeSource = std::function<std::vector<platform::VolumeInfo>()>;
    static void setVolumeSource (VolumeSource source);

    // The drives node: names, paths and kinds, parallel. Paths is cleared; the others appended to.
    void getDriveDisplayName (juce::StringArray& names, juce::StringArray& paths, juce::Array<int>& kinds) const;

    // Creates the workspace folder and every location from 1 to 27 that is missing.
    void createLibraryFolders() const;

private:
    const juce::XmlElement* skinRoot = nullptr;

    ORVO_DECLARE_SINGLETON (OMXMLParserHelper)
};
