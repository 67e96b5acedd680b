#include "editor/EffectsLayoutManager.h"
#include "editor/EditorPageTab.h"
#include "editor/EffectTypeNames.h"
#include "config/LayoutXml.h"
#include "editor/PageLayoutSpec.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/ModelNumbers.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "device/link/MidiManager.h"
#include "engine/gen2/engine2.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "editor/EffectsComponent.h"
#include "document/ModifierCallback.h"
#include "document/KestrixFilter.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixGraph.h"
#include "widgets/KestrixToggleButton.h"
#include "widgets/iKestrixWidget.h"
#include "device/link/LiveProtocol.h"
#include "uiframe/NoKeyboard.h"

EffectsLayoutManager::EffectsLayoutManager (KestrixFilter* document, ConfigManager* configToUse, SkinManager* skinToUse)
    : configManager (configToUse), skinManager (skinToUse), filter (document)
{
    setName ("EffectsLayoutManager");
    // The panel and its pages take no keyboard: their controls are the skin's pictures, drawn
    // with no ring, and a panel holding the keyboard would show no ring either. A click on a tab
    // or a widget leaves the keyboard with the window, where no rebuild can hand it on to a
    // widget that then takes a Return.
    NoKeyboard::keepOff (*this);

    resetLastPageNames();
    takeSkinSections();

    if (filter != nullptr)
        midiControllerFunctor = std::make_unique<TMidiFunctor<KestrixFilter>> (*filter, &KestrixFilter::getLastController);

    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        protocol = midi->getCurrentProtocol (kestrixDeviceID.load());
    profileManager = ProfileManager::getInstance();

    if (protocol != nullptr)
        protocol->addChangeListener (this);
    if (filter != nullptr)
        filter->addChangeListener (this);
    if (configManager != nullptr)
        configManager->addChangeListener (this);
    if (auto* modifiers = ModifierCallback::getInstance())
        modifiers->addChangeListener (this);
}

EffectsLayoutManager::~EffectsLayoutManager()
{
    stopTimer (typeQueryTimer);
    stopTimer (delayedRefreshTimer);
    stopTimer (graphRedrawTimer);

    // The bar's widgets outlive the panel only for a moment; none may call back into it.
    for (auto* menu : { typeMenu, subtypeMenu })
        if (menu != nullptr)
            menu->removeChangeListener (this);
    if (xyToggle != nullptr)
        xyToggle->removeChangeListener (this);

    clearPage();

    if (filter != nullptr)
        filter->removeChangeListener (this);
    if (isLiveProtocol (protocol))
        protocol->removeChangeListener (this);
    if (configManager != nullptr)
        configManager->removeChangeListener (this);
    if (auto* modifiers = ModifierCallback::getInstanceWithoutCreating())
        modifiers->removeChangeListener (this);

    midiControllerFunctor.reset();
}

void EffectsLayoutManager::resetLastPageNames()
{
    lastPageNames.clear();
    for (int id = 0; id <= PresetManager::getLastEffectId(); ++id)
        lastPageNames.add ({});
}

void EffectsLayoutManager::getEffectTypeName (int id, juce::String& typeName)
{
    typeName = EffectTypeNames::getCurrentTypeName (id);
}

int EffectsLayoutManager::getEffectTypeId (int id)
{
    return EffectTypeNames::getCurrentTypeId (id);
}

void EffectsLayoutManager::takeSkinSections()
{
    auto* root = skinManager != nullptr ? skinManager->getEditorSkinRoot() : nullptr;
    effectLayouts = LayoutXml::firstChild (root, "EffectLayouts");
    pageLayouts = LayoutXml::firstChild (root, "PageLayouts");
    widgetStyles = LayoutXml::firstChild (root, "WidgetStyles");
}

void EffectsLayoutManager::setSelectorMenus (KestrixDisplayMenu* newTypeMenu, KestrixDisplayMenu* newSubtypeMenu)
{
    typeMenu = newTypeMenu;
    subtypeMenu = newSubtypeMenu;
}

void EffectsLayoutManager::setSelectorWidgets (KestrixDisplayMenu* newTypeMenu, KestrixDisplayMenu* newSubtypeMenu,
                                               KestrixToggleButton* newToggle)
{
    // Widgets being replaced may still be alive (the bar deletes them after handing over).
    for (auto* menu : { typeMenu, subtypeMenu })
        if (menu != nullptr && menu != newTypeMenu && menu != newSubtypeMenu)
            menu->removeChangeListener (this);
    if (xyToggle != nullptr && xyToggle != newToggle)
        xyToggle->removeChangeListener (this);

    setSelectorMenus (newTypeMenu, newSubtypeMenu);
    xyToggle = newToggle;
}

EffectsComponent* EffectsLayoutManager::getEffectsComponent()
{
    if (! effectsComponentLookedUp)
    {
        effectsComponent = dynamic_cast<EffectsComponent*> (getParentComponent());
        effectsComponentLookedUp = effectsComponent != nullptr;
    }
    return effectsComponent;
}

//==============================================================================
bool EffectsLayoutManager::loadEffect (int id)
{
    auto* config = configManager != nullptr ? configManager->getConfigXml() : nullptr;
    auto* editorLayouts = LayoutXml::firstChild (config, "EffectLayouts");
    if (editorLayouts == nullptr)
        return false;

    juce::String typeName;
    getEffectTypeName (id, typeName);

    auto* entry = LayoutXml::firstChildNamed (editorLayouts, "EditorControls", typeName);
    auto* layout = LayoutXml::firstChildNamed (effectLayouts, "EffectLayout", typeName);
    auto* style = layout != nullptr ? LayoutXml::firstChildNamed (widgetStyles, "WidgetStyle",
                                                                  LayoutXml::readText (*layout, "widgetStyle"))
                                    : nullptr;
    if (entry == nullptr || layout == nullptr || style == nullptr)
        return false;

    // Ids below the first effect id name no block; compared unsigned, so -1 stays -1.
    effectId = (unsigned int) id < (unsigned int) PresetManager::getFirstEffectId() ? 0 : id;
    layoutName = typeName;
    effectLayout = layout;
    widgetStyle = style;
    effectVariants = LayoutXml::firstChild (entry, "EffectVariants");
    currentVariant = LayoutXml::firstChild (effectVariants, "EffectVariant");
    firstVariantName = currentVariant != nullptr ? LayoutXml::readText (*currentVariant, "name") : juce::String();

    const auto subtypeName = EditorControlsSpec::read (*entry).subtypeParameter;
    subtypeParameterId = subtypeName.isNotEmpty() ? configManager->getEffectParameterId (subtypeName) : -1;
    subtypeValue = -1;
    pageBuilt = false;
    return true;
}

void EffectsLayoutManager::selectPage (int variantIndex)
{
    stopTimer (delayedRefreshTimer);
    if (effectVariants == nullptr)
        return;

    currentVariant = effectVariants->getChildElement (variantIndex);
    if (currentVariant == nullptr)
        currentVariant = effectVariants->getChildElement (0);

    showPageOfCurrentVariant();
}

void EffectsLayoutManager::showPageOfCurrentVariant()
{
    if (currentVariant == nullptr)
        return;

    auto* firstPage = LayoutXml::firstChild (currentVariant, "Page");
    auto pageName = firstPage != nullptr ? LayoutXml::readText (*firstPage, "name") : juce::String();

    // The page last chosen by a tab of this effect, when the variant has one of that name.
    if (effectId >= PresetManager::getFirstEffectId() && effectId < lastPageNames.size()
        && lastPageNames[effectId].isNotEmpty()
        && LayoutXml::firstChildNamed (currentVariant, "Page", lastPageNames[effectId]) != nullptr)
        pageName = lastPageNames[effectId];

    buildPage (pageName);
}

//==============================================================================
namespace
{
    // The menu items a profile Parameter lists: numVals texts written as item0, item1, ...
    // A parameter without texts is a knob, not a list: its steps make no menu. The count comes
    // from a file: a negative one adds nothing, a huge one no more than a menu could ever show.
    void addProfileItems (KestrixDisplayMenu& menu, const juce::XmlElement* parameter)
    {
        if (parameter == nullptr || LayoutXml::findAttribute (*parameter, "item0") == nullptr)
            return;

        constexpr int mostItems = 1024;
        const int count = juce::jlimit (0, mostItems, LayoutXml::readInteger (*parameter, "numVals"));
        for (int i = 0; i < count; ++i)
            menu.addItem (LayoutXml::readText (*parameter, "item" + juce::String (i)));
    }

    // The first child element of that tag whose attribute holds the text exactly.
    const juce::XmlElement* firstChildWith (const juce::XmlElement* parent, juce::StringRef tagName,
                                            juce::StringRef attributeName, const juce::String& value)
    {
        for (auto* child : LayoutXml::children (parent, tagName))
            if (LayoutXml::readText (*child, attributeName) == value)
                return child;
        return nullptr;
    }

    // The profile Parameter of that id under the first Effect of the type name (its first child).
    const juce::XmlElement* findEffectParameter (const juce::XmlElement* profileRoot,
                                                 const juce::String& typeName, int parameterId)
    {
        auto* effect = firstChildWith (profileRoot, "Effect", "effectType", typeName);
        auto* first = effect != nullptr ? effect->getFirstChildElement() : nullptr;
        return firstChildWith (first, "Parameter", "paramID", juce::String (parameterId));
    }
}

EffectsLayoutManager::PollingDecision EffectsLayoutManager::decidePolling (bool secondGeneration, bool hasProtocol,
                                                                          int kind, int id, int previousId)
{
    PollingDecision d;
    if (! secondGeneration || ! hasProtocol
        || ParamPolling.load() == 0 || ParamPollingUSB.load() == 0 || USBConnect.load() == 0)
        return d;

    d.enabled = true;

    const bool askOnPlace = kind == 1 && ParamPollingPlaceEffect.load() != 0;
    const bool askOnSelect = kind == 2 && ParamPollingSelectEffect.load() != 0;
    d.typeQuery = (askOnPlace || askOnSelect) && ! (kind == 2 && id == previousId);
    d.afterEdit = ParamPollingParamChange.load() != 0 || ParamPollingModelSelect.load() != 0;
    return d;
}

void EffectsLayoutManager::loadEffectEditor (int id, int kind)
{
    stopPolling();
    // A type query still waiting belongs to the effect shown before.
    stopTimer (typeQueryTimer);
    loadKind = kind;
    pageBuilt = false;
    pollingEnabled = false;
    typeQueryPending = false;
    pollAfterEdit = false;

    const bool secondGeneration = isSecondGeneration();
    const auto decision = decidePolling (secondGeneration, protocol != nullptr, kind, id, previousEffectId);
    pollingEnabled = decision.enabled;
    typeQueryPending = decision.typeQuery;
    pollAfterEdit = decision.afterEdit;

    stopTimer (delayedRefreshTimer);

    // Ids below the first effect id name no block; compared unsigned, so -1 stays -1.
    effectId = (unsigned int) id < (unsigned int) PresetManager::getFirstEffectId() ? 0 : id;

    auto* block = effectId != 0 && secondGeneration ? findEngineBlockById (effectId) : nullptr;
    effectType = block != nullptr ? (int) block->type : -1;
    if (effectId != 0 && effectType > 1)
        previousEffectId = effectId;

    juce::String typeName;
    getEffectTypeName (id, typeName);

    auto* config = configManager != nullptr ? configManager->getConfigXml() : nullptr;
    auto* editorLayouts = LayoutXml::firstChild (config, "EffectLayouts");
    auto* profileRoot = profileManager != nullptr ? profileManager->getProfileXml() : nullptr;
    // An effect without an editor (nothing selected, a deleted block) shows no page: the page of
    // the effect shown before must not stay behind as if it were this one's.
    auto* entry = editorLayouts != nullptr && profileRoot != nullptr
                ? LayoutXml::firstChildNamed (editorLayouts, "EditorControls", typeName) : nullptr;
    if (entry == nullptr)
    {
        clearPage();
        return;
    }

    auto controls = EditorControlsSpec::read (*entry);
    layoutName = controls.name;
    if (secondGeneration)
        controls.typeParameter = effectType >= 0 && profileManager != nullptr
                               ? profileManager->getTypeParameterName (effectType) : juce::String();

    auto* layout = LayoutXml::firstChildNamed (effectLayouts, "EffectLayout", layoutName);
    auto* style = layout != nullptr ? LayoutXml::firstChildNamed (widgetStyles, "WidgetStyle",
                                                                  LayoutXml::readText (*layout, "widgetStyle"))
                                    : nullptr;
    effectLayout = layout;
    widgetStyle = style;
    if (layout == nullptr || style == nullptr)
    {
        clearPage();
        return;
    }

    effectVariants = LayoutXml::firstChild (entry, "EffectVariants");
    currentVariant = LayoutXml::firstChild (effectVariants, "EffectVariant");
    firstVariantName = currentVariant != nullptr ? LayoutXml::readText (*currentVariant, "name") : juce::String();

    fillSelectorMenus (controls, typeName, profileRoot);

    // The X/Y switch is the bar's: it is no parameter and stays off the widget road.
    for (auto* menu : { typeMenu, subtypeMenu })
        if (menu != nullptr)
            menu->addChangeListener (this);

    showXYState();

    if (typeQueryPending)
        startTimer (typeQueryTimer, typeQueryDelayMs);
    else
        selectPage (typeMenu != nullptr ? typeMenu->getSelectedIndex() : 0);
}

void EffectsLayoutManager::fillSelectorMenus (const EditorControlsSpec& controls, const juce::String& typeName,
                                              const juce::XmlElement* profileRoot)
{
    const bool secondGeneration = isSecondGeneration();

    for (auto* menu : { typeMenu, subtypeMenu })
        if (menu != nullptr)
            menu->clearItems();

    int typeParameterId = 0;
    subtypeParameterId = -1;
    subtypeValue = -1;

    if (controls.syncVariantsToType)
    {
        typeParameterId = secondGeneration ? (profileManager != nullptr ? profileManager->getTypeParameterId (effectType) : -1)
                                           : configManager->getEffectParameterId (controls.typeParameter);
        if (typeMenu != nullptr)
        {
            typeMenu->setParameterId (typeParameterId);
            typeMenu->setEffectId (effectId);
            for (auto* variant : LayoutXml::children (effectVariants, "EffectVariant"))
                typeMenu->addItem (LayoutXml::readText (*variant, "name"));
        }
    }
    else if (secondGeneration)
    {
        typeParameterId = profileManager != nullptr ? profileManager->getCachedTypeParameterId (getEffectTypeId (effectId)) : 0;
        if (typeMenu != nullptr)
            addProfileItems (*typeMenu, findEffectParameter (profileRoot, typeName, typeParameterId));
    }
    else
    {
        // The type parameter's id as this effect's own parameter list names it.
        auto* lists = LayoutXml::firstChild (configManager->getConfigXml(), "EffectParameterLists");
        auto* parameters = LayoutXml::firstChildNamed (lists, "EffectParameters", typeName);
        auto* parameter = LayoutXml::firstChildNamed (parameters, "EffectParameter", controls.typeParameter);
        // An effect with no type parameter has no type list: parameter 0 of the profile would
        // otherwise fill the menu with that knob's steps.
        typeParameterId = parameter != nullptr ? LayoutXml::readInteger (*parameter, "id") : -1;

        if (typeMenu != nullptr)
            for (auto* candidate : LayoutXml::children (profileRoot, "Parameter"))
                if (LayoutXml::readText (*candidate, "effectType") == typeName
                    && LayoutXml::readText (*candidate, "paramID") == juce::String (typeParameterId))
                {
                    addProfileItems (*typeMenu, candidate);
                    break;
                }
    }

    if (controls.subtypeParameter.isNotEmpty())
    {
        subtypeParameterId = configManager->getEffectParameterId (controls.subtypeParameter);
        if (subtypeMenu != nullptr)
        {
            subtypeMenu->setParameterId (subtypeParameterId);
            subtypeMenu->setEffectId (effectId);
            addProfileItems (*subtypeMenu, findEffectParameter (profileRoot, typeName, subtypeParameterId));
        }
    }

    if (typeMenu != nullptr)
    {
        typeMenu->selectItemByText (firstVariantName);
        typeMenu->setParameterName (controls.typeParameter);
        typeMenu->setParameterId (typeParameterId);
        if (filter != nullptr && typeParameterId >= 0)
            typeMenu->setValue (filter->getParameter (typeParameterId), false);
    }

    if (subtypeMenu != nullptr)
    {
        subtypeMenu->setParameterName (controls.subtypeParameter);
        subtypeMenu->setParameterId (subtypeParameterId);
        if (filter != nullptr && subtypeParameterId >= 0)
            subtypeMenu->setValue (filter->getParameter (subtypeParameterId), false);
        subtypeValue = (int) subtypeMenu->getValue();
    }

    // The strip's two amp texts name the amp types: an amp's editor brings them up to date.
    if (typeMenu != nullptr && typeMenu->getParameterName() == "DISTORT_TYPE")
        refreshAmpNamesAfterLoad();
}

void EffectsLayoutManager::showXYState()
{
    if (xyToggle == nullptr)
        return;

    if (! isSecondGeneration())
    {
        xyToggle->setVisible (false);
        return;
    }

    auto* block = effectId != 0 ? findEngineBlockById (effectId) : nullptr;
    if (block == nullptr || effectId >= 200)
    {
        xyToggle->setVisible (false);
        return;
    }

    xyToggle->setValue (block->current_set != 0 ? 1.0 : 0.0, false);
    xyToggle->setVisible (block->common_param_index != 0);
}

void EffectsLayoutManager::onTempoChanged()
{
    if (! pageBuilt)
        return;

    pollingIdle = false;
    refreshWidgetValues (nullptr);
    pollingIdle = ! typeQueryPending && ! pollArmed;
}

//==============================================================================
void EffectsLayoutManager::applySkin()
{
    effectsComponentLookedUp = false;
    getEffectsComponent();
    takeSkinSections();
    resetLastPageNames();
}

void EffectsLayoutManager::connectToCurrentProtocol()
{
    auto* midi = MidiManager::getInstanceWithoutCreating();
    auto* current = midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;

    // The replaced protocol may live on with its host: it must not keep calling a panel that
    // no longer reads it.
    if (protocol != current && isLiveProtocol (protocol))
        protocol->removeChangeListener (this);

    protocol = current;
    if (protocol != nullptr)
        protocol->addChangeListener (this);

    resetLastPageNames();
}

//==============================================================================
void EffectsLayoutManager::buildVariantPages (const juce::String& variantName)
{
    stopTimer (delayedRefreshTimer);
    if (auto* variant = LayoutXml::firstChildNamed (effectVariants, "EffectVariant", variantName))
        currentVariant = variant;
    showPageOfCurrentVariant();
}

int EffectsLayoutManager::findEffectIdByType (const juce::String& typeName) const
{
    auto* config = configManager != nullptr ? configManager->getConfigXml() : nullptr;
    auto* pool = LayoutXml::firstChild (config, "EffectPool");
    auto* instance = firstChildWith (pool, "EffectPoolInstance", "type", typeName);
    return instance != nullptr ? LayoutXml::readInteger (*instance, "id") : -1;
}

void EffectsLayoutManager::loadEffectEditorByType (const juce::String& typeName)
{
    stopTimer (delayedRefreshTimer);
    loadEffectEditor (findEffectIdByType (typeName), 0);
}

int EffectsLayoutManager::noEffectId (const juce::String&)
{
    return juce::String ("-1").getIntValue();
}

//==============================================================================
std::vector<iKestrixWidget*> EffectsLayoutManager::getWidgets() const
{
    std::vector<iKestrixWidget*> widgets;
    for (auto* child : getChildren())
        if (auto* widget = dynamic_cast<iKestrixWidget*> (child))
            widgets.push_back (widget);
    return widgets;
}

std::vector<juce::Button*> EffectsLayoutManager::getTabs() const
{
    std::vector<juce::Button*> tabs;
    for (auto* child : getChildren())
        if (auto* tab = dynamic_cast<EditorPageTab*> (child))
            tabs.push_back (tab);

    // The stacking reorders the children; the tabs were made along the tab row.
    std::stable_sort (tabs.begin(), tabs.end(), [] (juce::Button* a, juce::Button* b)
    {
        return a->getX() != b->getX() ? a->getX() < b->getX() : a->getY() < b->getY();
    });
    return tabs;
}

void EffectsLayoutManager::clearPage()
{
    graphName = {};
    pageBuilt = false;
    graph = nullptr;

    // A focused child (the tab that asked for this page) would hand the focus to whatever the
    // framework finds next: the panel keeps it instead.
    if (hasKeyboardFocus (true) && isShowing())
        grabKeyboardFocus();

    // Children are deleted only after they have left the panel, so none is reached half-gone.
    juce::Array<juce::Component*> children (getChildren());
    removeAllChildren();
    for (auto* child : children)
        delete child;
}

//==============================================================================
void EffectsLayoutManager::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, backgroundX, backgroundY, false);
}

void EffectsLayoutManager::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();
    if (effectId >= 0 && effectId < lastPageNames.size())
        lastPageNames.set (effectId, name);

    // The tab is deleted by the build; JUCE's click dispatch checks for that before going on.
    buildPage (name);
}
