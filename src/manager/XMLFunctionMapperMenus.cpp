#include "manager/XMLFunctionMapper.h"
#include "library/AssetDB.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "library/OMXMLParserHelper.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "config/ModalRunner.h"
#include "config/ProfileManager.h"
#include <set>

namespace
{
    // The items of the menu built last; a menu's result id finds its entry here.
    std::vector<XMLFunctionMapper::Entry> registry;
    int nextItemId = 1;
    int menuDepth = 1;
    std::unique_ptr<juce::XmlElement> fieldsMenu, sendToCabMenu;
    // The menus being built, outermost first: a menu that reaches itself again is skipped.
    std::set<const juce::XmlElement*> menusBeingBuilt;

    const juce::String builderSource ("XMLFunctionMapper::createMenuFromXML");

    juce::String arrows (int depth)
    {
        return juce::String::repeatedString ("->", juce::jmax (0, depth));
    }

    // The MENU of that name in the view's settings (or those of the list the menu is for).
    juce::XmlElement* findMenu (AssetManagerComponent* view, iDBHost* host, const juce::String& name)
    {
        auto* document = view != nullptr ? view->getViewConfig() : nullptr;
        auto* list = XMLFunctionMapper::listViewOf (view);
        if (list == nullptr)
            list = dynamic_cast<Wyn_ListViewComponent*> (host);
        if (document == nullptr && list != nullptr)
            document = list->getSettingsDocument();
        auto* menus = document != nullptr ? document->getChildByName ("MENUS") : nullptr;
        if (menus == nullptr)
            return nullptr;
        for (auto* menu : menus->getChildWithTagNameIterator ("MENU"))
            if (menu->getStringAttribute ("name") == name)
                return menu;
        return nullptr;
    }

    int showAndRun (const juce::PopupMenu& menu, iDBHost* host, AssetManagerComponent* view, juce::Component* target)
    {
        if (menu.getNumItems() == 0)
            return 0;
        auto options = juce::PopupMenu::Options();
        if (target != nullptr)
            options = options.withTargetComponent (target);
        else
            // Opened at the pointer, the menu would lie with its first item under it, and a
            // right button released there after a moment's hold would choose that item (a
            // row's "Audition"): it opens beside the pixel at the pointer instead.
            options = options.withTargetScreenArea (juce::Rectangle<int> (1, 1).withPosition (juce::Desktop::getMousePosition()));
        const XMLFunctionMapper::SelectionByIdentity selection (host);
        const int chosen = ModalRunner::showPopupMenu (menu, options);
        if (chosen == 0)
            return 0;
        selection.restore();
        const auto* entry = XMLFunctionMapper::getCommandIdForComponent (chosen);
        if (entry == nullptr)
            return 0;
        const auto copy = *entry;   // the command may build the next menu
        XMLFunctionMapper::executeFunction (copy.commandId, copy.arguments, host, view, nullptr);
        return copy.commandId;
    }
}

//==============================================================================
const XMLFunctionMapper::Entry* XMLFunctionMapper::getCommandIdForComponent (int itemId)
{
    for (auto& entry : registry)
        if (entry.itemId == itemId)
            return &entry;
    return nullptr;
}

int XMLFunctionMapper::getNumRegistryEntries()   { return (int) registry.size(); }

bool XMLFunctionMapper::isItemTicked (juce::XmlElement* item, AssetManagerComponent* view)
{
    if (view == nullptr || item == nullptr)
        return false;
    return isCommandTicked (view, XMLFunctionMapper::listViewOf (view), item->getStringAttribute ("function"), item->getStringAttribute ("arguments"));
}

bool XMLFunctionMapper::isCommandTicked (AssetManagerComponent* view, Wyn_ListViewComponent* list,
                                         const juce::String& functionName, const juce::String& arguments)
{
    if (list == nullptr)
        list = XMLFunctionMapper::listViewOf (view);
    switch (getFunctionId (functionName))
    {
        case 55: return list != nullptr && list->getViewMode() == 0;
        case 56: return list != nullptr && list->getViewMode() == 1;
        case 57: return list != nullptr && list->getViewMode() == 0;
        case 58: return view != nullptr && ! view->isTreePanelCollapsed();
        case 59: return view != nullptr && ! view->isInfoPanelCollapsed();
        case 65: return list != nullptr && list->isShowingHiddenFiles();
        case 66: return list != nullptr && list->getDB() != nullptr && list->getDB()->ignoresHiddenFiles();
        case 85:
            if (list != nullptr)
                for (auto& field : juce::StringArray::fromTokens (arguments, ",", {}))
                    if (list->getSearchFields().contains (field))
                        return true;
            return false;
        case 86: return list != nullptr && list->getVisibleFieldsOnly();
        case 87: return list != nullptr && list->getCaseSensitive();
        case 88: return list != nullptr && list->getUseWildcards();
        case 89: return list != nullptr && list->getFriendlyEffectNames();
        case 90: return list != nullptr && ! list->getEffectIconsShown();
        case 91: return list != nullptr && ! list->isGridSnapshotShown();
        default: return false;
    }
}

//==============================================================================
juce::PopupMenu XMLFunctionMapper::createMenuFromXML (juce::XmlElement* menuXml, iDBHost* host,
                                                      AssetManagerComponent* view, int firstItemId, int depth)
{
    juce::PopupMenu menu;
    if (menuXml == nullptr)
        return menu;
    const auto name = menuXml->getStringAttribute ("name");
    // The conditions and ticks read the view's list, or the list the menu is for.
    auto* list = XMLFunctionMapper::listViewOf (view);
    if (list == nullptr)
        list = dynamic_cast<Wyn_ListViewComponent*> (host);
    // A sub-menu that comes first in its menu also starts at id 1; only a top-level build
    // forgets the menus being built.
    if (depth <= 1)
        menusBeingBuilt.clear();
    if (firstItemId <= 1)
    {
        registry.clear();
        logMessage (builderSource, menuXml->getTagName() + "========================= " + name + " =========================");
    }
    // A menu that contains itself, directly or through others, would never end: skip the repeat.
    if (! menusBeingBuilt.insert (menuXml).second)
        return menu;

    nextItemId = firstItemId;
    menuDepth = depth;
    logMessage (builderSource, arrows (depth) + name);

    for (auto* child : menuXml->getChildIterator())
    {
        const auto tag = child->getTagName();
        if (tag == "ITEM")
        {
            const auto function = child->getStringAttribute ("function");
            const auto text = child->getStringAttribute ("text");
            if (function.isEmpty() || function == "SUB_MENU")
            {
                const auto arguments = child->getStringAttribute ("arguments");
                juce::XmlElement* source = nullptr;
                // Generated before visibility is decided: a hidden item still regenerates.
                if (arguments == "SHOW_VISIBLE_FIELDS_MENU")    source = createFieldsMenu (view, true);
                else if (arguments == "SHOW_ALL_FIELDS_MENU")   source = createFieldsMenu (view, false);
                else if (arguments == "SHOW_SEND_TO_CAB_MENU")  source = createSendToCabMenu();
                else if (arguments.isNotEmpty())                source = findMenu (view, host, arguments);
                else                                            source = child;
                if (source == nullptr || menusBeingBuilt.count (source) != 0)
                    continue;
                logMessage (builderSource, tag + arrows (depth) + name + "_ " + text + "-> : function = " + function);
                if (getItemMatchesConditionFromXML (child, "visible", host, view, list))
                {
                    const int outerDepth = depth;
                    auto sub = createMenuFromXML (source, host, view, nextItemId, depth + 1);
                    menuDepth = outerDepth;
                    const bool enabled = getItemMatchesConditionFromXML (child, "enabled", host, view, list) && sub.containsAnyActiveItems();
                    menu.addSubMenu (text, sub, enabled);
                }
            }
            else
            {
                logMessage (builderSource, tag + arrows (depth) + name + " |_ " + text + " : function = " + function);
                if (getItemMatchesConditionFromXML (child, "visible", host, view, list))
                {
                    const auto iconName = child->getStringAttribute ("icon");
                    auto icon = iconName.isNotEmpty() ? juce::ImageCache::getFromHashCode (iconName.hashCode64()) : juce::Image();
                    std::unique_ptr<juce::Drawable> drawable;
                    if (icon.isValid())
                    {
                        auto image = std::make_unique<juce::DrawableImage>();
                        image->setImage (icon);
                        drawable = std::move (image);
                    }
                    juce::PopupMenu::Item item (text);
                    item.itemID = nextItemId;
                    item.isEnabled = getItemMatchesConditionFromXML (child, "enabled", host, view, list);
                    item.isTicked = view != nullptr && isCommandTicked (view, list, function, child->getStringAttribute ("arguments"));
                    item.image = std::move (drawable);
                    menu.addItem (std::move (item));
                    registry.push_back ({ nextItemId, getFunctionId (function), child->getStringAttribute ("arguments") });
                    ++nextItemId;
                }
            }
        }
        else if (tag == "SEPARATOR")
        {
            logMessage (builderSource, tag + arrows (depth) + "-------------------------");
            menu.addSeparator();
        }
    }
    menusBeingBuilt.erase (menuXml);
    return menu;
}

juce::PopupMenu XMLFunctionMapper::getMenuForAttribute (const juce::String& attributeName, juce::XmlElement* element,
                                                        iDBHost* host, AssetManagerComponent* view)
{
    if (element == nullptr)
        return {};
    return getMenuByName (element->getStringAttribute (attributeName), host, view);
}

juce::PopupMenu XMLFunctionMapper::getMenuByName (const juce::String& menuName, iDBHost* host, AssetManagerComponent* view)
{
    registry.clear();
    auto* menu = findMenu (view, host, menuName);
    return menu != nullptr ? createMenuFromXML (menu, host, view, 1, 1) : juce::PopupMenu();
}

int XMLFunctionMapper::showMenuForComponent (int kind, juce::XmlElement* element, iDBHost* host,
                                             AssetManagerComponent* view, juce::Component* target)
{
    juce::String attribute;
    if (kind == 5 || kind == 7)
        attribute = element != nullptr && element->getStringAttribute ("type") == "xmlNode" ? "nodeContextMenu" : "assetContextMenu";
    else if (kind == 6)
        attribute = "viewportContextMenu";
    else
        return 0;
    return showAndRun (getMenuForAttribute (attribute, element, host, view), host, view, target);
}

int XMLFunctionMapper::showMenu (const juce::String& menuName, iDBHost* host, AssetManagerComponent* view, juce::Component* target)
{
    return showAndRun (getMenuByName (menuName, host, view), host, view, target);
}

//==============================================================================
juce::XmlElement* XMLFunctionMapper::createFieldsMenu (AssetManagerComponent* view, bool visibleOnly)
{
    fieldsMenu = std::make_unique<juce::XmlElement> ("MENU");
    fieldsMenu->setAttribute ("name", "SORT_BY_MENU");
    if (auto* list = XMLFunctionMapper::listViewOf (view))
    {
        auto& header = list->getHeader();
        const int count = header.getNumColumns (visibleOnly);
        for (int i = 0; i < count; ++i)
        {
            const int field = list->getFieldIdForColumn (header.getColumnIdOfIndex (i, visibleOnly));
            auto* item = fieldsMenu->createNewChildElement ("ITEM");
            item->setAttribute ("text", header.getColumnName (field));
            item->setAttribute ("function", "SET_SORT_FIELD");
            item->setAttribute ("arguments", OMXMLParserHelper::getColumnIdName (field));
        }
    }
    return fieldsMenu.get();
}

juce::XmlElement* XMLFunctionMapper::createSendToCabMenu()
{
    const bool quartz = AssetLibraryEnvironment::getModelIndex() == 3;
    const int count = quartz ? AssetLibraryEnvironment::getNumUserCabs() : 10;
    sendToCabMenu = std::make_unique<juce::XmlElement> ("MENU");
    sendToCabMenu->setAttribute ("name", "SEND_TO_CAB_MENU");
    auto* manager = AssetDB::getLibrary();
    auto cabs = manager != nullptr ? manager->getDeviceCabDB() : AssetDB::Ptr();
    for (int i = 0; i < count; ++i)
    {
        auto* record = cabs != nullptr ? cabs->getAssetUnchecked (i) : nullptr;
        juce::String label = "(" + (record != nullptr ? record->name : juce::String()) + ")";
        if (quartz)
            if (auto* profiles = ProfileManager::getInstanceWithoutCreating())
                if (auto own = profiles->getUserCabName (i, false); own.isNotEmpty())
                    label = own;
        auto* item = sendToCabMenu->createNewChildElement ("ITEM");
        juce::String icon;
        if (auto* skin = OMXMLParserHelper::getInstanceWithoutCreating())
            icon = skin->getTypeIcon (ASSET_CAB, 0, record != nullptr && record->modified,
                                      record == nullptr || ! record->stateFlags[AssetRecord::syncedFlag]);
        item->setAttribute ("icon", icon);
        item->setAttribute ("text", juce::String (i + 1) + ") " + label);
        item->setAttribute ("function", "SEND_CAB_TO_SLOT");
        item->setAttribute ("arguments", juce::String (i + 1));
    }
    return sendToCabMenu.get();
}
