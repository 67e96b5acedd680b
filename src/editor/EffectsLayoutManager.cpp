#include "editor/EffectsLayoutManager.h"
#include "editor/EditorPageTab.h"
#include "editor/EffectTypeNames.h"
#include "editor/LayoutXml.h"
#include "editor/PageLayoutSpec.h"
#include "config/ConfigManager.h"
#include "config/PresetManager.h"
#include "config/SkinManager.h"
#include "document/KestrixFilter.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixGraph.h"
#include "widgets/iKestrixWidget.h"

EffectsLayoutManager::EffectsLayoutManager (KestrixFilter* document, ConfigManager* configToUse, SkinManager* skinToUse)
    : configManager (configToUse), skinManager (skinToUse), filter (document)
{
    setName ("EffectsLayoutManager");

    for (int id = 0; id <= PresetManager::getLastEffectId(); ++id)
        lastPageNames.add ({});

    takeSkinSections();

    if (filter != nullptr)
        midiControllerFunctor = std::make_unique<TMidiFunctor<KestrixFilter>> (*filter, &KestrixFilter::getLastController);
}

EffectsLayoutManager::~EffectsLayoutManager()
{
    stopTimer (delayedRefreshTimer);
    stopTimer (graphRedrawTimer);
    clearPage();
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

    // Children are deleted only after they have left the panel, so none is reached half-gone.
    juce::Array<juce::Component*> children (getChildren());
    removeAllChildren();
    for (auto* child : children)
        delete child;
}

//==============================================================================
void EffectsLayoutManager::refreshWidgetValues (juce::ChangeBroadcaster*)
{
    if (filter == nullptr)
        return;

    struct Read { iKestrixWidget* widget; float value, secondary, lock; };
    std::vector<Read> reads;

    {
        const juce::ScopedLock sl (filter->getCallbackLock());
        for (auto* widget : getWidgets())
        {
            Read r { widget, 0.0f, 0.0f, 0.0f };
            r.value = filter->getParameter (widget->getParameterId());
            if (widget->getSecondaryParameterId() >= 0)
                r.secondary = filter->getParameter (widget->getSecondaryParameterId());
            if (widget->getLockParameter().isNotEmpty())
                r.lock = filter->getParameter (widget->getLockParameter().getIntValue());
            reads.push_back (r);
        }
    }

    const bool secondGeneration = iKestrixWidget::isSecondGenerationModel();
    for (auto& r : reads)
    {
        auto* widget = r.widget;
        if (widget->isBeingDragged() || widget->getWidgetType() == "Meter")
            continue;

        if (widget->getLockParameter().isNotEmpty())
            widget->setLocked (r.lock > 0.0f);

        if (iKestrixWidget::truncateToInt (r.value) == widget->getIntValue() && pollingIdle)
            continue;

        widget->setValue (r.value, false);
        if (! secondGeneration && widget->getSecondaryParameterId() >= 0)
            widget->setValueLowByte (r.secondary);
    }

    for (auto* menu : { typeMenu, subtypeMenu })
        if (menu != nullptr && menu->isVisible() && menu->getParameterId() >= 0)
            menu->setValue (filter->getParameter (menu->getParameterId()), false);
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
