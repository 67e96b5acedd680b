// Walks the editor pages that ship: every configuration's EffectLayouts with the default skin, first
// as documents (every name they use resolves; no raw word is offered, a choice is a menu with items,
// every type can be chosen), then built by the page factory (every page of every type has its
// controls inside the panel, clear of the selector bar and of each other); and a Quartz amp whose
// model changes keeps playable values. The
// gallery renders every page of the Quartz and Granite configurations to PNG files, with a contact
// sheet, in the build folder.
#include "config/ConfigManager.h"
#include "config/ProfileEngineSource.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "editor/EffectDefinitions.h"
#include "editor/EffectsLayoutManager.h"
#include "editor/ParameterSymbolTable.h"
#include "widgets/KestrixGraph.h"
#include "widgets/iKestrixWidget.h"
#include "platform/SpecialFolders.h"
#include "config/ModalRunner.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/core/engine_state.h"
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace
{
struct ShippedModel { const char* name; int index; int generation; };
void PrintTo (const ShippedModel& m, std::ostream* os)   { *os << m.name; }

const ShippedModel pagedModels[] = { { "Basalt", 0, 1 }, { "Granite", 1, 1 }, { "Quartz", 3, 2 } };

// The panel's size and the selector bar's part of it (its menus are 196 wide from x 8).
constexpr int panelWidth = 1024, panelHeight = 256, barRight = 212;

const char* const widgetKinds[] = { "tab", "knob", "slider", "toggle", "menu", "meter", "midicc", "XY" };

// What the effect selector bar reads of an EffectLayout, and of its style's "menu" widget for the
// bar's two large menus.
const char* const selectorBarAttributes[] = { "typePositionX", "typePositionY", "subtypePositionX", "subtypePositionY",
                                              "iconPositionX", "iconPositionY", "XYPositionX", "XYPositionY",
                                              "iconBorderColor", "iconBorderWidth", "widgetStyle", "typeBackgroundX",
                                              "typeBackgroundY", "background", "icon", "typeBackground", "textFont",
                                              "textColor", "textSize", "textRect", "textJustify" };
const char* const selectorMenuAttributes[] = { "labelTextRect", "fieldBackgroundOffsetY", "labelFontSize", "labelFont",
                                               "labelFontColor", "fieldBackgroundLarge", "fieldFont", "fieldFontColor",
                                               "fieldFontSize", "fieldTextRectLarge", "fieldTextJustify", "upButton",
                                               "upButtonOver", "upButtonDown", "upButtonOffsetX", "upButtonOffsetY",
                                               "downButton", "downButtonOver", "downButtonDown", "downButtonOffsetX",
                                               "downButtonOffsetY" };

juce::XmlElement* childNamed (const juce::XmlElement* parent, const char* tag, const juce::String& name)
{
    if (parent != nullptr)
        for (auto* e : parent->getChildWithTagNameIterator (tag))
            if (e->getStringAttribute ("name") == name)
                return e;
    return nullptr;
}

// A raw word a page must never offer: a label or a symbol word "P12" (or "PARAM 12", "P12_3").
bool isRawWord (const juce::String& text)
{
    static const std::regex raw ("^(P[0-9]+(_[0-9]+)?|PARAM [0-9]+)$");
    return std::regex_match (text.toStdString(), raw);
}

bool isMenu (const juce::String& kind)
{
    return kind.startsWith ("dropdown") || kind == "waveform";
}

template <typename Visit>
void forEachControl (const juce::XmlElement& page, Visit&& visit)
{
    for (auto* section : page.getChildIterator())
        for (auto* row : section->getChildWithTagNameIterator ("Row"))
            for (auto* control : row->getChildWithTagNameIterator ("EditorControl"))
                visit (*control);
}

class ShippedPages : public ::testing::TestWithParam<ShippedModel>
{
protected:
    void SetUp() override
    {
        savedModel = DefaultProfile.load();
        DefaultProfile = GetParam().index;
        ASSERT_TRUE (ConfigManager::getInstance()->loadDefaultConfig (false));
        for (auto& q : ModalRunner::takeAskedQuestions())
            ADD_FAILURE() << q.title << ": " << q.message;
        config = ConfigManager::getInstance()->getConfigXml();
        ASSERT_NE (config, nullptr);

        const auto program = platform::programFolder();
        skin = std::make_unique<SkinManager> (program);
        const auto skinFile = program.getChildFile ("Skins/Obsidian/Obsidian.sorvy");
        ASSERT_TRUE (skinFile.existsAsFile()) << skinFile.getFullPathName();
        ASSERT_EQ (skin->loadSkinDocument (skinFile), juce::String());
        skinRoot = skin->getEditorSkinRoot();
        ASSERT_NE (skinRoot, nullptr);
    }

    void TearDown() override
    {
        DefaultProfile = savedModel;
    }

    bool secondGeneration() const   { return GetParam().generation == 2; }

    // The first pool instance of every type the configuration's pool has.
    std::map<juce::String, int> firstInstances() const
    {
        std::map<juce::String, int> ids;
        for (auto* instance : config->getChildByName ("EffectPool")->getChildWithTagNameIterator ("EffectPoolInstance"))
            ids.emplace (instance->getStringAttribute ("type"), instance->getIntAttribute ("id"));
        return ids;
    }

    // A control's parameter: its metadata, or the symbol for meters and first-generation toggles;
    // the second generation's pitch tonic borrows its second note's; the controller listener has
    // none. The metadata found lands in `info` (left empty where there is none).
    bool resolves (const juce::String& type, const juce::XmlElement& control, ParameterInfo& info) const
    {
        const auto kind = control.getStringAttribute ("type");
        const auto name = control.getStringAttribute ("parameterName");
        if (kind == "midiControllerListener")
            return true;
        if (kind == "meter" || (kind == "toggle" && ! secondGeneration() && findParameterSymbol (name) >= 0))
            return findParameterSymbol (name) >= 0;
        if (secondGeneration() && name == "PITCH_TONIC")
            return EffectDefinitions().getParameterInfo (type, "PITCH_NOTE2", info);
        return EffectDefinitions().getParameterInfo (type, name, info);
    }

    juce::XmlElement* config = nullptr;
    juce::XmlElement* skinRoot = nullptr;
    std::unique_ptr<SkinManager> skin;
    int savedModel = 0;
};
}

TEST_P (ShippedPages, EveryNameTheLayoutsUseResolves)
{
    auto* effectLayouts = skinRoot->getChildByName ("EffectLayouts");
    auto* pageLayouts = skinRoot->getChildByName ("PageLayouts");
    auto* styles = skinRoot->getChildByName ("WidgetStyles");
    ASSERT_NE (effectLayouts, nullptr);
    ASSERT_NE (pageLayouts, nullptr);
    ASSERT_NE (styles, nullptr);
    EXPECT_NE (childNamed (effectLayouts, "EffectLayout", "Dummy"), nullptr);
    EXPECT_EQ (config->getChildByName ("PageLayouts"), nullptr) << "page layouts live in the skin";

    // Every EffectLayout, "Dummy" among them, places the selector bar; its style's "menu" has
    // what the bar's large menus read.
    for (auto* layout : effectLayouts->getChildWithTagNameIterator ("EffectLayout"))
    {
        SCOPED_TRACE (layout->getStringAttribute ("name").toStdString());
        for (auto attribute : selectorBarAttributes)
            EXPECT_TRUE (layout->hasAttribute (attribute)) << attribute;
        auto* style = childNamed (styles, "WidgetStyle", layout->getStringAttribute ("widgetStyle"));
        ASSERT_NE (style, nullptr);
        auto* menu = childNamed (style, "Widget", "menu");
        ASSERT_NE (menu, nullptr);
        for (auto attribute : selectorMenuAttributes)
            EXPECT_TRUE (menu->hasAttribute (attribute)) << "menu " << attribute;
    }

    auto* controlsList = config->getChildByName ("EffectLayouts");
    ASSERT_NE (controlsList, nullptr);
    for (auto* controls : controlsList->getChildWithTagNameIterator ("EditorControls"))
    {
        const auto type = controls->getStringAttribute ("name");
        SCOPED_TRACE (type.toStdString());
        auto* layout = childNamed (effectLayouts, "EffectLayout", type);
        ASSERT_NE (layout, nullptr);
        auto* style = childNamed (styles, "WidgetStyle", layout->getStringAttribute ("widgetStyle"));
        ASSERT_NE (style, nullptr);
        for (auto kind : widgetKinds)
            EXPECT_NE (childNamed (style, "Widget", kind), nullptr) << kind;

        // Every parameter the type shows is on some page: all but the type and bypass
        // parameters and the END, SPARE and DUMMY words.
        juce::StringArray onPages;
        const auto typeParameter = controls->getStringAttribute ("typeParameter");
        auto* variants = controls->getChildByName ("EffectVariants");
        ASSERT_NE (variants, nullptr);
        for (auto* variant : variants->getChildWithTagNameIterator ("EffectVariant"))
            for (auto* page : variant->getChildWithTagNameIterator ("Page"))
            {
                SCOPED_TRACE ((variant->getStringAttribute ("name") + " / " + page->getStringAttribute ("name")).toStdString());
                EXPECT_TRUE (page->getStringAttribute ("name").isNotEmpty());
                const auto key = page->getStringAttribute ("layout");
                ASSERT_TRUE (layout->hasAttribute (key)) << key;
                EXPECT_NE (childNamed (pageLayouts, "PageLayout", layout->getStringAttribute (key)), nullptr) << key;

                int count = 0;
                forEachControl (*page, [&] (const juce::XmlElement& control)
                {
                    ++count;
                    const auto name = control.getStringAttribute ("parameterName");
                    const auto kind = control.getStringAttribute ("type");
                    SCOPED_TRACE (name.toStdString());
                    ParameterInfo info;
                    EXPECT_TRUE (resolves (type, control, info));
                    onPages.add (name);
                    onPages.add (control.getStringAttribute ("secondaryParameterName"));

                    // No word the model cannot name, and a choice is a menu with its texts.
                    EXPECT_FALSE (isRawWord (control.getStringAttribute ("name"))) << "a raw label";
                    EXPECT_FALSE (isRawWord (name.fromFirstOccurrenceOf ("_", false, false))) << "a raw word";
                    if (kind == "knob" || kind == "slider")
                        EXPECT_TRUE (info.items.isEmpty()) << "a parameter with value texts drawn as a " << kind;
                    if (isMenu (kind))
                        EXPECT_FALSE (info.items.isEmpty()) << "an empty menu";
                });
                EXPECT_GT (count, 0) << "an empty page";
            }

        // The type can be chosen: from the bar (a variant per type, or the type parameter's
        // texts, as the bar fills its menu) or from a page.
        if (typeParameter.isNotEmpty())
        {
            ParameterInfo info;
            const bool listed = EffectDefinitions().getParameterInfo (type, typeParameter, info) && info.items.size() > 1;
            const bool variantsListed = controls->getBoolAttribute ("syncVariantsToType") && variants->getNumChildElements() > 1;
            EXPECT_TRUE (listed || variantsListed || onPages.contains (typeParameter))
                << "the type parameter " << typeParameter << " is reachable from neither the bar nor a page";
        }

        auto* list = childNamed (config->getChildByName ("EffectParameterLists"), "EffectParameters", type);
        ASSERT_NE (list, nullptr);
        for (auto* parameter : list->getChildWithTagNameIterator ("EffectParameter"))
        {
            const auto name = parameter->getStringAttribute ("name");
            const auto word = name.fromFirstOccurrenceOf ("_", false, false);
            ParameterInfo info;
            const bool hidden = name == typeParameter || parameter->getIntAttribute ("id") == list->getIntAttribute ("bypassParam")
                             || word.startsWith ("END") || word.startsWith ("SPARE") || word.startsWith ("DUMMY")
                             || word == "BYPASS" || ! EffectDefinitions().getParameterInfo (type, name, info);
            if (! hidden)
                EXPECT_TRUE (onPages.contains (name)) << name << " is on no page";
        }
    }

    // Every picture and typeface the editor's sections name is in the skin's archive.
    for (auto* section : { effectLayouts, pageLayouts, styles })
        for (auto* e : section->getChildIterator())
        {
            std::vector<juce::XmlElement*> elements { e };
            for (auto* w : e->getChildIterator())
                elements.push_back (w);
            for (auto* element : elements)
                for (int i = 0; i < element->getNumAttributes(); ++i)
                {
                    const auto value = element->getAttributeValue (i);
                    if (value.endsWithIgnoreCase (".png"))
                        EXPECT_TRUE (skin->findImage (value.hashCode64()).isValid()) << value;
                    if (value.endsWithIgnoreCase (".stf"))
                        EXPECT_NE (skin->findTypeface (value), nullptr) << value;
                }
        }
}

TEST_P (ShippedPages, EveryPageBuildsInsideThePanelWithoutOverlaps)
{
    EffectsLayoutManager panel (nullptr, ConfigManager::getInstance(), skin.get());
    panel.setSize (panelWidth, panelHeight);
    const juce::Rectangle<int> pageArea (barRight, 0, panelWidth - barRight, panelHeight);

    for (auto& [type, id] : firstInstances())
    {
        SCOPED_TRACE (type.toStdString());
        ASSERT_TRUE (panel.loadEffect (id));
        auto* variants = panel.getEffectVariants();
        ASSERT_NE (variants, nullptr);
        for (int v = 0; v < variants->getNumChildElements(); ++v)
        {
            panel.selectPage (v);
            auto* variant = panel.getCurrentVariant();
            ASSERT_NE (variant, nullptr);
            juce::StringArray pages;
            for (auto* page : variant->getChildWithTagNameIterator ("Page"))
                pages.addIfNotAlreadyThere (page->getStringAttribute ("name"));

            for (auto& name : pages)
            {
                SCOPED_TRACE ((variant->getStringAttribute ("name") + " / " + name).toStdString());
                panel.buildPage (name);
                ASSERT_TRUE (panel.isPageBuilt());

                std::vector<juce::Rectangle<int>> placed;
                for (auto* widget : panel.getWidgets())
                    placed.push_back (dynamic_cast<juce::Component*> (widget)->getBoundsInParent());
                EXPECT_FALSE (placed.empty());
                if (auto* graph = panel.getGraph())
                    placed.push_back (graph->getBoundsInParent());
                EXPECT_EQ (panel.getGraph() != nullptr, variant->getChildByName ("Page")->hasAttribute ("monitor"));

                for (size_t i = 0; i < placed.size(); ++i)
                {
                    EXPECT_TRUE (pageArea.contains (placed[i])) << placed[i].toString();
                    for (size_t j = i + 1; j < placed.size(); ++j)
                        EXPECT_FALSE (placed[i].intersects (placed[j])) << placed[i].toString() << " and " << placed[j].toString();
                }
                for (auto* tab : panel.getTabs())
                {
                    EXPECT_TRUE (pageArea.contains (tab->getBoundsInParent())) << tab->getName();
                    for (auto& r : placed)
                        EXPECT_FALSE (r.intersects (tab->getBoundsInParent())) << tab->getName() << " and " << r.toString();
                }
            }
        }
    }
}

// What a control measures, by the words of its label: a time, a level, a ratio, a frequency or a
// share. Empty when its label names none of them.
juce::String measureOf (const juce::String& label, const ParameterInfo& info)
{
    struct Kind { const char* name; std::vector<const char*> words; };
    static const Kind kinds[] = {
        { "time", { "TIME", "ATT", "ATTACK", "REL", "RELEASE", "HOLD", "PRE", "DELAY", "GLIDE" } },
        { "level", { "LEVEL", "LVL", "INLVL", "INGAIN", "VOL", "GAIN" } },
        { "ratio", { "RATIO" } },
        { "frequency", { "FREQ", "FREQUENCY", "LOWCUT", "HIGHCUT", "HICUT", "FMIN", "FMAX" } },
        { "percentage", { "FEEDBACK", "FEEDBK", "FDBK", "MIX", "DEPTH", "DPTH", "DIFFUSION" } },
    };
    juce::StringArray words;
    for (auto& w : juce::StringArray::fromTokens (label.toUpperCase(), " ", ""))
    {
        words.add (w);
        words.add (w.trimCharactersAtEnd ("0123456789"));    // "LVL1", "RATIO1"
    }
    for (auto& kind : kinds)
        for (auto* w : kind.words)
            if (words.contains (w))
            {
                // A "FREQ" below 10 Hz is a multiple or a pedal's position, a "DEPTH" short of 50
                // a scale of the effect's own: neither reads in Hz or percent.
                const juce::String name (kind.name);
                if (name == "frequency" && info.displayMinimum < 10.0)
                    return {};
                if (name == "percentage" && info.displayMaximum < 50.0)
                    return {};
                return name;
            }
    return {};
}

// Every continuous control that shows a time, a level, a ratio, a frequency or a share says in
// what (a plain 0..10 scale, a pedal's knob, is a bare number), and a frequency from 10 Hz up
// reads in whole Hz (a default of 5000 Hz must not read 4999.90).
TEST_P (ShippedPages, EveryMeasureShowsItsUnitAtAReadablePrecision)
{
    auto* controlsList = config->getChildByName ("EffectLayouts");
    ASSERT_NE (controlsList, nullptr);
    int measured = 0;
    for (auto* controls : controlsList->getChildWithTagNameIterator ("EditorControls"))
    {
        const auto type = controls->getStringAttribute ("name");
        for (auto* variant : controls->getChildByName ("EffectVariants")->getChildWithTagNameIterator ("EffectVariant"))
            for (auto* page : variant->getChildWithTagNameIterator ("Page"))
                forEachControl (*page, [&] (const juce::XmlElement& control)
                {
                    const auto kind = control.getStringAttribute ("type");
                    ParameterInfo info;
                    if ((kind != "knob" && kind != "slider") || ! resolves (type, control, info) || ! info.items.isEmpty()
                        || (info.paramType != "LIN" && info.paramType != "LOG"))
                        return;
                    const auto label = control.getStringAttribute ("name");
                    const auto measure = measureOf (label, info);
                    if (measure.isEmpty() || (info.displayMinimum == 0.0 && info.displayMaximum == 10.0))
                        return;
                    ++measured;
                    SCOPED_TRACE ((type + " / " + variant->getStringAttribute ("name") + " / " + label).toStdString());
                    EXPECT_TRUE (info.unit.isNotEmpty()) << "a " << measure << " without a unit ("
                                                         << info.displayMinimum << ".." << info.displayMaximum << ")";
                    if (info.unit == "Hz" && info.displayMinimum >= 10.0)
                        EXPECT_GE (info.interval, 1.0) << "a frequency shown to fractions of a Hz";
                });
    }
    EXPECT_GT (measured, 50);
}

// A control that only some types use shows on those types' pages only: a hall reverb has no
// spring controls, a spring reverb has them.
TEST_P (ShippedPages, SpringControlsShowOnSpringReverbsOnly)
{
    auto* reverb = childNamed (config->getChildByName ("EffectLayouts"), "EditorControls", "Reverb");
    ASSERT_NE (reverb, nullptr);
    EXPECT_TRUE (reverb->getBoolAttribute ("syncVariantsToType")) << "the reverb's pages do not follow its type";
    int springs = 0, others = 0;
    for (auto* variant : reverb->getChildByName ("EffectVariants")->getChildWithTagNameIterator ("EffectVariant"))
    {
        const auto name = variant->getStringAttribute ("name");
        SCOPED_TRACE (name.toStdString());
        juce::StringArray shown;
        for (auto* page : variant->getChildWithTagNameIterator ("Page"))
            forEachControl (*page, [&] (const juce::XmlElement& control) { shown.add (control.getStringAttribute ("parameterName")); });
        const bool spring = name.endsWith ("SPRING");
        (spring ? springs : others)++;
        for (auto* parameter : { "REVERB_NUMSPRINGS", "REVERB_TONE" })
            EXPECT_EQ (shown.contains (parameter), spring) << parameter;
        EXPECT_TRUE (shown.contains ("REVERB_TIME"));
    }
    EXPECT_EQ (springs, 3);
    EXPECT_EQ (others, 15);
}

// A choice whose stored words do not start at 0 (a count of stages, a tempo division from 1) sends
// the word its menu shows: the menu's range starts at the first stored word, with its default in it.
TEST_P (ShippedPages, AChoiceFromAStoredWordAboveZeroStartsThere)
{
    struct Case { int generation; const char* type; const char* name; double first; const char* firstText; };
    const Case cases[] = {
        { 1, "Control", "CONTROLLERS_SEQSTAGES", 2, "2" },
        { 1, "Pitch", "PITCH_CUSTOMNOTES", 4, "4" },
        { 2, "Pitch", "PITCH_CUSTOMNOTES", 4, "4" },
        { 2, "Pitch", "PITCH_NUMSTEPS", 2, "2" },
        { 2, "Pitch", "PITCH_TEMPO", 1, "1" },
    };
    for (auto& c : cases)
    {
        if (c.generation != GetParam().generation)
            continue;
        SCOPED_TRACE (c.name);
        ParameterInfo info;
        ASSERT_TRUE (EffectDefinitions().getParameterInfo (c.type, c.name, info));
        ASSERT_FALSE (info.items.isEmpty());
        EXPECT_EQ (info.minimum, c.first);
        EXPECT_EQ (info.items[0], c.firstText);
        EXPECT_EQ (info.maximum, c.first + info.items.size() - 1);
        EXPECT_GE (info.defaultValue, info.minimum);
        EXPECT_LE (info.defaultValue, info.maximum);
    }
}

// The engine takes a parameter's default from the variant the type parameter holds: changing the
// amp's model must leave DRIVE and BASS at their defaults, not at the bottom of their ranges.
TEST_P (ShippedPages, AnAmpModelChangeKeepsTheDefaultsOfItsTone)
{
    if (! secondGeneration())
        GTEST_SKIP() << "the first generation keeps its defaults in the model";

    juce::String error;
    ASSERT_TRUE (ProfileEngineSource::installInto (*ProfileManager::getInstance(), error)) << error;
    // A fresh engine, whatever ran before in this process (or nothing, run on its own).
    sample_rate = 48000.0f;
    sample_period = 1.0f / 48000.0f;
    engine2_reset_for_tests();
    engine2_reinit();
    constexpr int amp = 106;
    for (auto [index, name] : { std::pair<int, const char*> { 1, "DISTORT_DRIVE" }, { 2, "DISTORT_BASS" } })
    {
        SCOPED_TRACE (name);
        ParameterInfo info;
        ASSERT_TRUE (EffectDefinitions().getParameterInfo ("Amp", name, info));
        EXPECT_GT (info.defaultValue, 0.0) << "a tone control that starts at the bottom";
        for (int model : { 0, 3, 70 })
        {
            engine2_set_param_by_id (amp, 0, (float) model);
            EXPECT_EQ (block2_get_param_value (amp, index), info.defaultValue) << "model " << model;
        }
    }
    engine2_profile_clear();
    engine2_reset_for_tests();
}

INSTANTIATE_TEST_SUITE_P (Models, ShippedPages, ::testing::ValuesIn (pagedModels),
                          [] (const auto& info) { return std::string (info.param.name); });
