/*  The page factory: one page of the loaded effect, built from the configuration's Page and the
    skin's EffectLayout, PageLayout and WidgetStyle.                                              */

#include "editor/EffectsLayoutManager.h"
#include "editor/EditorControlSpec.h"
#include "editor/EditorPageTab.h"
#include "editor/EffectDefinitions.h"
#include "config/LayoutXml.h"
#include "editor/PageLayoutSpec.h"
#include "editor/ParameterSymbolTable.h"
#include "editor/WidgetStyleSpec.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "document/KestrixFilter.h"
#include "widgets/EnvelopeGraphPoints.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixGraph.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixMeter.h"
#include "widgets/KestrixSlider.h"
#include "widgets/KestrixToggleButton.h"
#include "widgets/OrvoMidiControllerListener.h"
#include "config/ModelNumbers.h"

namespace
{
    juce::Image skinImage (const juce::String& name)
    {
        return getSkinImageByHash (name.hashCode64());
    }

    // The index of the modifier attached to a parameter; the second generation finds a block's
    // bypass (modifier id 255) under 255 rather than under its parameter id.
    int lookUpModifier (int effectId, const ParameterInfo& info)
    {
        auto* presets = PresetManager::getInstanceWithoutCreating();
        if (presets == nullptr)
            return -1;

        const int secondGenerationId = info.modifierID == 255 ? 255 : info.paramID;
        return presets->getModifierForParameter (effectId, info.modifierID, secondGenerationId);
    }

    // The modifier form's binding: the effect, the modifier and the modifier now attached.
    void bindToModifier (iKestrixWidget& widget, int effectId, const ParameterInfo& info)
    {
        widget.setEffectId (effectId);
        widget.setModifierParameterId (info.modifierID);
        widget.setModifierIndex (lookUpModifier (effectId, info));
    }

    bool isModifierForm (bool found, const ParameterInfo& info)
    {
        return found && info.modifierID != ParameterInfo::unsetInt && info.modifierID >= 1;
    }

    // The looper switches: the first generation's two delay loopers and the second generation's
    // looper block send the controller of their setting instead of a parameter change.
    const std::atomic<int>* looperSetting (int effectId, int parameterId)
    {
        if (isSecondGeneration())
        {
            static const std::atomic<int>* const settings[] { &looperrec, &looperplay, &looperonce, &looperdub, &looperrev };
            if (effectId >= 169 && parameterId >= 6 && parameterId <= 10)
                return settings[parameterId - 6];
            return nullptr;
        }

        static const std::atomic<int>* const looper1[] { &looper1rec, &looper1play, &looper1once, &looper1dub, &looper1rev };
        static const std::atomic<int>* const looper2[] { &looper2rec, &looper2play, &looper2once, &looper2dub, &looper2rev };
        if ((effectId == 112 || effectId == 113) && parameterId >= 54 && parameterId <= 58)
            return (effectId == 112 ? looper1 : looper2)[parameterId - 54];
        return nullptr;
    }
}

//==============================================================================
const juce::XmlElement* EffectsLayoutManager::choosePage (const juce::String& pageName) const
{
    if (currentVariant == nullptr)
        return nullptr;

    const auto pages = LayoutXml::children (currentVariant, "Page");
    auto firstPage = [&pages] (auto&& isWanted) -> const juce::XmlElement*
    {
        for (auto* page : pages)
            if (isWanted (PageSpec::read (*page)))
                return page;
        return nullptr;
    };

    auto* chosen = firstPage ([&] (const PageSpec& p) { return p.name == pageName && p.subType.isEmpty(); });

    if (subtypeParameterId >= 0)
        if (auto* forSubtype = firstPage ([&] (const PageSpec& p) { return p.name == pageName && p.matchesSubtype (subtypeValue); }))
            chosen = forSubtype;

    if (chosen == nullptr)
        chosen = firstPage ([&] (const PageSpec& p) { return p.subType.isEmpty() || p.matchesSubtype (subtypeValue); });

    return chosen;
}

void EffectsLayoutManager::buildPage (const juce::String& pageName)
{
    stopTimer (delayedRefreshTimer);
    clearPage();
    if (subtypeMenu != nullptr)
        subtypeValue = iKestrixWidget::truncateToInt (subtypeMenu->getValue());

    auto* page = choosePage (pageName);
    if (page == nullptr)
        return;

    auto* layoutElement = findPageLayout (effectLayout, pageLayouts, PageSpec::read (*page).layout);
    if (layoutElement == nullptr)
        return;

    const auto pageLayout = PageLayoutSpec::read (*layoutElement);

    background = skinImage (pageLayout.background);
    backgroundX = pageLayout.backgroundX;
    backgroundY = pageLayout.backgroundY;
    repaint (backgroundX, backgroundY, background.getWidth(), background.getHeight());

    juce::String graphKind;
    if (! buildTabs (pageName, graphKind))
        return;

    juce::String typeName;
    getEffectTypeName (effectId, typeName);

    buildSection (*page, "Parameters", *layoutElement, typeName);
    buildSection (*page, "Mixer", *layoutElement, typeName);

    if (graphKind.isNotEmpty())
    {
        addGraph (*layoutElement);
        chooseGraphDescriptor (graphKind);
    }

    pageBuilt = true;
    pollingIdle = false;
    refreshWidgetValues (nullptr);
    // A pass armed before the rebuild (the type menu arms one, then shows its page) still runs.
    pollingIdle = ! typeQueryPending && ! pollArmed;

    graphName = graphKind;
    if (graphName.isNotEmpty())
    {
        graph->setGraphDescriptor (graphDescriptor);
        startTimer (graphRedrawTimer, graphRedrawPeriodMs);
    }
}

//==============================================================================
bool EffectsLayoutManager::buildTabs (const juce::String& pageName, juce::String& graphKind)
{
    if (effectLayout == nullptr)
        return false;

    const auto placement = EffectLayoutTabs::read (*effectLayout);
    auto* tabElement = findWidget (widgetStyle, "tab");
    if (tabElement == nullptr)
        return false;

    const auto tabStyle = WidgetStyleSpec::read (*tabElement, false);
    const auto pages = LayoutXml::children (currentVariant, "Page");

    juce::Point<int> position (placement.tabPositionX, placement.tabPositionY);
    juce::StringArray namesGiven;
    bool selectedStillToCome = true;

    for (auto* page : pages)
    {
        const auto spec = PageSpec::read (*page);
        if (namesGiven.contains (spec.name))
            continue;

        // With a subtype parameter one tab stands for every page of a name: the page of the
        // current subtype, else one that stands for every subtype.
        const juce::XmlElement* standing = page;
        if (subtypeParameterId >= 0)
        {
            const juce::XmlElement* matching = nullptr;
            for (auto* other : pages)
            {
                const auto otherSpec = PageSpec::read (*other);
                if (otherSpec.name == spec.name && otherSpec.matchesSubtype (subtypeValue))
                {
                    matching = other;
                    break;
                }
            }

            if (matching != nullptr)
                standing = matching;
            else if (spec.subType.isNotEmpty())
                continue;

            namesGiven.add (spec.name);
        }

        if (spec.name.isEmpty())
            return false;

        const bool selected = spec.name == pageName;
        if (selected)
            graphKind = PageSpec::read (*standing).graphKind();

        EditorPageTab::Looks looks;
        if (selected)
        {
            looks.normal = looks.over = skinImage (tabStyle.imageActive);
            looks.down = skinImage (tabStyle.imageDown);
            looks.normalText = looks.overText = tabStyle.labelFontColorActive;
            looks.downText = tabStyle.labelFontColorDown;
        }
        else
        {
            looks.normal = skinImage (tabStyle.image);
            looks.over = skinImage (tabStyle.imageOver);
            looks.down = looks.disabled = skinImage (tabStyle.imageDown);
            looks.normalText = tabStyle.labelFontColor;
            looks.overText = tabStyle.labelFontColorOver;
            looks.downText = looks.disabledText = tabStyle.labelFontColorDown;
        }

        auto* typeface = skinManager != nullptr ? getSkinTypeface (*skinManager, tabStyle.labelFont)
                                                : getSkinTypeface (tabStyle.labelFont);
        auto* tab = new EditorPageTab (spec.name, looks, typeface,
                                       (float) (int) tabStyle.labelFontSize,
                                       { tabStyle.labelOffsetX, tabStyle.labelOffsetY });

        // Overlapping tabs show the selected one above its right-hand neighbours and its
        // left-hand neighbours below it.
        addAndMakeVisible (tab, (selectedStillToCome || selected) ? -1 : 0);
        if (selected)
        {
            tab->setToggleState (true, juce::dontSendNotification);
            selectedStillToCome = false;
        }

        const auto size = skinImage (tabStyle.image);
        tab->setBounds (position.x + tabStyle.positionX, position.y + tabStyle.positionY,
                        size.getWidth(), size.getHeight());
        tab->addListener (this);

        position += { placement.tabSpacingX, placement.tabSpacingY };
    }

    return true;
}

//==============================================================================
void EffectsLayoutManager::buildSection (const juce::XmlElement& page, const juce::String& sectionName,
                                         const juce::XmlElement& pageLayout, const juce::String& typeName)
{
    const auto prefix = sectionName == "Mixer" ? juce::String ("mixer") : juce::String ("parameters");
    const int spacingX = LayoutXml::readInteger (pageLayout, prefix + "SpacingX");
    const int spacingY = LayoutXml::readInteger (pageLayout, prefix + "SpacingY");
    const int originX = LayoutXml::readInteger (pageLayout, prefix + "X");
    int rowY = LayoutXml::readInteger (pageLayout, prefix + "Y");

    for (auto* section : LayoutXml::children (&page, sectionName))
        for (auto* row : LayoutXml::children (section, "Row"))
        {
            int runningX = originX;

            for (auto* control : LayoutXml::children (row, "EditorControl"))
            {
                const auto spec = EditorControlSpec::read (*control);
                if (! spec.existsOnSubtype (subtypeValue))
                    continue;

                runningX += spec.offsetX;
                buildControl (spec, { runningX, rowY + spec.offsetY }, typeName);

                // A menu's wider field takes part of the next column; the sum is cut to whole pixels.
                runningX = (int) (runningX + getExtraWidth (spec.getKind()) * spacingX);
                runningX += spacingX;
            }

            rowY += spacingY;
        }
}

//==============================================================================
void EffectsLayoutManager::buildControl (const EditorControlSpec& spec, juce::Point<int> place,
                                         const juce::String& typeName)
{
    const auto kind = spec.getKind();
    auto* styleElement = findWidget (widgetStyle, getWidgetStyleName (kind));
    if (styleElement == nullptr)
        return;

    const EffectDefinitions definitions;
    const bool secondGeneration = isSecondGeneration();

    ParameterInfo info;
    bool found = definitions.getParameterInfo (typeName, spec.parameterName, info);

    // A widget joins the panel in front of everything so far, placed by its style's offset.
    auto add = [this, place] (juce::Component* widget, int offsetX, int offsetY)
    {
        addAndMakeVisible (widget);
        widget->setTopLeftPosition (place.x + offsetX, place.y + offsetY);
    };

    switch (kind)
    {
        case EditorControlKind::knob:
        {
            if (! found)
                return;

            const bool modifierForm = isModifierForm (found, info);
            const auto style = WidgetStyleSpec::read (*styleElement, modifierForm);
            auto* knob = new KestrixKnob (spec.parameterName, spec.name, style.labelFont, style.labelFontColor,
                                          style.labelFontSize, style.labelTextJustify, style.labelTextRect,
                                          style.knob, style.knobCenterOffsetX, style.knobCenterOffsetY,
                                          style.background, style.fieldBackground,
                                          style.fieldBackgroundOffsetX, style.fieldBackgroundOffsetY,
                                          style.fieldFont, style.fieldFontColor, style.fieldFontSize,
                                          style.fieldTextJustify, style.fieldTextRect.toString(),
                                          style.unitFont, style.unitFontColor, style.unitFontSize,
                                          style.unitTextOffsetX, style.unitTextOffsetY,
                                          style.knobModifierOn, style.backgroundModifierOn);
            add (knob, style.positionX, style.positionY);

            double minimum = info.minimum, maximum = info.maximum;
            if (info.paramType == "INT")
            {
                // An integer knob runs over its value texts, whatever range the profile states.
                minimum = info.items.isEmpty() ? 0 : info.items[0].getIntValue();
                maximum = info.items.isEmpty() ? 0 : info.items[info.items.size() - 1].getIntValue();

                const int firstTruncated = secondGeneration ? 4 : 3;
                if ((effectId == 130 || effectId == 153)
                    && (info.paramID == firstTruncated || info.paramID == firstTruncated + 1))
                    knob->setTruncateIntegerValue (true);
            }

            knob->setScaleType (info.paramType);
            knob->setRange (minimum, maximum, info.interval, info.displayMinimum, info.displayMaximum, info.factor);
            knob->setUnitText (info.unit);

            knob->setParameterId (info.paramID);
            if (modifierForm)
                bindToModifier (*knob, effectId, info);

            knob->setZeroText (info.zeroText);

            if (spec.is16BitKnob())
            {
                ParameterInfo secondary;
                if (definitions.getParameterInfo (typeName, spec.secondaryParameterName, secondary))
                    knob->setSecondaryParameterId (secondary.paramID);
            }

            if (spec.lock.isNotEmpty())
            {
                ParameterInfo lock;
                if (definitions.getParameterInfo (typeName, spec.lock, lock))
                    knob->setLockParameter (juce::String (lock.paramID));
            }

            knob->addChangeListener (this);
            break;
        }

        case EditorControlKind::slider:
        {
            if (! found)
                return;

            const bool modifierForm = isModifierForm (found, info);
            const auto style = WidgetStyleSpec::read (*styleElement, modifierForm);
            auto* slider = new KestrixSlider (spec.parameterName, spec.name, style.labelFont, style.labelFontColor,
                                              style.labelFontSize, style.labelTextJustify, style.labelTextRect,
                                              style.knobRect, style.knob, style.knob, style.knob, style.background,
                                              style.fieldBackground, style.fieldBackgroundOffsetX,
                                              style.fieldBackgroundOffsetY, style.fieldFont, style.fieldFontColor,
                                              style.fieldFontSize, style.fieldTextJustify, style.fieldTextRect, false,
                                              style.unitFont, style.unitFontColor, style.unitFontSize,
                                              style.unitTextOffsetX, style.unitTextOffsetY,
                                              style.knobModifierOn, style.backgroundModifierOn);
            add (slider, style.positionX, style.positionY);

            slider->setRange (info.minimum, info.maximum, info.interval, info.displayMinimum, info.displayMaximum, info.factor);
            slider->setUnitText (info.unit);
            slider->setScaleType (info.paramType);
            slider->setParameterId (info.paramID);

            if (modifierForm)
                bindToModifier (*slider, effectId, info);

            slider->setZeroText (info.zeroText);
            slider->addChangeListener (this);
            break;
        }

        case EditorControlKind::toggle:
        {
            // A toggle stands even without metadata: it then takes the plain form and, on the
            // second generation, no parameter id.
            const bool modifierForm = isModifierForm (found, info);
            const auto style = WidgetStyleSpec::read (*styleElement, modifierForm);
            auto* toggle = new KestrixToggleButton (spec.parameterName, spec.name, style.labelFont, style.labelFontColor,
                                                    style.labelFontSize, juce::Justification (style.labelTextJustify),
                                                    style.labelTextRect, style.imageOff, style.imageDownOff,
                                                    style.imageOn, style.imageDownOn,
                                                    style.knobCenterOffsetX, style.knobCenterOffsetY,
                                                    style.background, style.backgroundModifierOn);
            if (spec.toggleGroup.isNotEmpty())
                toggle->setToggleParameterBit (spec.toggleGroup, spec.toggleParameterBit);

            add (toggle, style.positionX, style.positionY);
            toggle->addChangeListener (this);

            // The first generation's pages name their switches by parameter symbol.
            const int parameterId = secondGeneration ? (found ? info.paramID : -1)
                                                     : findParameterSymbol (spec.parameterName);
            toggle->setParameterId (parameterId);

            if (modifierForm)
                bindToModifier (*toggle, effectId, info);

            if (auto* setting = looperSetting (effectId, parameterId))
                toggle->setMidiControllerSetting (*setting);
            break;
        }

        case EditorControlKind::dropdown:
        case EditorControlKind::dropdownSmall:
        case EditorControlKind::dropdownLarge:
        case EditorControlKind::dropdownHuge:
        case EditorControlKind::waveform:
        {
            // The second-generation pitch block's tonic menu edits the note list's parameter 84.
            const bool tonic = secondGeneration && spec.parameterName == "PITCH_TONIC" && getEffectTypeId (effectId) == 17;
            if (tonic)
            {
                info = {};
                found = definitions.getParameterInfo (typeName, "PITCH_NOTE2", info);
                info.paramID = 84;
            }
            else if (! found)
            {
                return;
            }

            const bool modifierForm = isModifierForm (found, info);
            const auto style = WidgetStyleSpec::read (*styleElement, modifierForm, getMenuSize (kind));
            auto* menu = new KestrixDisplayMenu (spec.parameterName, spec.name, style.labelFont, style.labelFontColor,
                                                 style.labelFontSize, juce::Justification (style.labelTextJustify),
                                                 style.labelTextRect, style.fieldBackground,
                                                 style.fieldBackgroundOffsetX, style.fieldBackgroundOffsetY,
                                                 style.fieldFont, style.fieldFontColor, style.fieldFontSize,
                                                 style.fieldTextRect, juce::Justification (style.fieldTextJustify),
                                                 style.upButton, style.upButtonOver, style.upButtonDown,
                                                 style.upButtonOffsetX, style.upButtonOffsetY,
                                                 style.downButton, style.downButtonOver, style.downButtonDown,
                                                 style.downButtonOffsetX, style.downButtonOffsetY,
                                                 style.backgroundModifierOn, style.backgroundModifier,
                                                 style.modifierButtonOffsetX, style.modifierButtonOffsetY);
            add (menu, style.positionX, style.positionY);

            if (modifierForm)
                bindToModifier (*menu, effectId, info);
            else
                menu->setEffectId (effectId);

            for (auto& item : info.items)
                menu->addItem (item);

            menu->setParameterId (info.paramID);
            menu->setRange (std::isnan (info.displayMinimum) ? 0.0 : info.displayMinimum);
            menu->setSelectedIndex (0);
            menu->addChangeListener (this);
            break;
        }

        case EditorControlKind::meter:
        {
            const auto style = WidgetStyleSpec::read (*styleElement, false);
            auto* meter = new KestrixMeter (spec.parameterName, spec.name, style.labelFont, style.labelFontColor,
                                            style.labelFontSize, juce::Justification (style.labelTextJustify),
                                            style.imageOn, style.imageOff);
            add (meter, style.positionX, style.positionY);

            meter->setScale (1);
            meter->setRefreshInterval (4 * meterUpdfateRate.load());
            meter->startRefreshTimer();
            meter->addChangeListener (this);
            break;
        }

        case EditorControlKind::midiControllerListener:
        {
            const auto style = WidgetStyleSpec::read (*styleElement, false);
            auto* listener = new OrvoMidiControllerListener (spec.parameterName, spec.name, style.labelFont,
                                                             style.labelFontColor, style.labelFontSize,
                                                             juce::Justification (style.labelTextJustify),
                                                             style.fieldBackground, style.fieldFont,
                                                             style.fieldFontColor, style.fieldFontSize,
                                                             juce::Justification (style.fieldTextJustify));
            add (listener, style.positionX, style.positionY);

            listener->setValueSource (midiControllerFunctor.get());
            listener->startPolling();
            break;
        }

        case EditorControlKind::none:
            break;
    }
}

//==============================================================================
void EffectsLayoutManager::addGraph (const juce::XmlElement& pageLayoutElement)
{
    const auto layout = PageLayoutSpec::read (pageLayoutElement);
    graph = new KestrixGraph (layout.monitor, layout.graphLineColor, (float) layout.graphLineThickness,
                              layout.graphGridLineColor, layout.graphGridRect);
    addAndMakeVisible (graph);
    graph->setTopLeftPosition (layout.monitorX, layout.monitorY);
    graph->setAlwaysOnTop (true);
}

void EffectsLayoutManager::chooseGraphDescriptor (const juce::String& graphKind)
{
    const bool secondGeneration = isSecondGeneration();

    // The filter blocks' graphs, in the order of their descriptors; 0 for any other effect.
    int filterIndex = 0;
    const int filterEffects[] { 131, 132, 164, 165 };
    for (int i = 0; i < 4; ++i)
        if (filterEffects[i] == effectId)
            filterIndex = i + 1;

    // A graph whose curve this generation does not draw shows no curve: keeping the descriptor
    // of the page before would draw another page's curve in its frame.
    if (graphKind == "FilterGraph")
        graphDescriptor = secondGeneration ? getFilterGraphDescriptor (filterIndex)
                                           : (filterIndex > 0 ? &filterGraphDescriptors1[filterIndex - 1] : nullptr);
    else if (graphKind == "PEQGraph")
        graphDescriptor = secondGeneration ? getPeqGraphDescriptor() : &peqGraphDescriptor1;
    else if (graphKind == "ReverbEQ")
        graphDescriptor = secondGeneration ? getReverbEqGraphDescriptor() : nullptr;
    else if (graphKind == "DelayEQ")
        graphDescriptor = secondGeneration ? getDelayEqGraphDescriptor() : nullptr;
    else if (graphKind == "ControllersGraph")
    {
        // The audio callback runs the envelopes: sample them under its lock.
        juce::CriticalSection noDocument;
        const auto& lock = filter != nullptr ? filter->getCallbackLock() : noDocument;
        sampleControllersEnvelope (secondGeneration, 0, lock);
        sampleControllersEnvelope (secondGeneration, 1, lock);
        graphDescriptor = secondGeneration ? getControllersGraphDescriptor() : &controllersGraphDescriptor1;
    }
    else
        graphDescriptor = nullptr;
}
