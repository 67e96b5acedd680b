/*  Builds the model configurations (Configs/<Model>/default.orvoml) and parameter profiles
    (Profiles/<Model>/default.profile) that ship beside the program, from the firmware model's
    tables and the decisions in model_input.xml.

    usage: orvo_configgen <model_input.xml> <program folder>                                    */

#include "EditorPages.h"
#include "ModelTables.h"
#include "editor/ParameterSymbolTable.h"
#include "engine/core/engine_types.h"
#include "config/XmlReader.h"
#include <juce_core/juce_core.h>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace
{
struct ParamSpec
{
    juce::String name, paramType, unit, items;
    juce::StringArray texts;     // a choice's value texts when the model gives them
    double minimum = 0, maximum = 0, defaultValue = 0;
    int precision = 0;
    bool rawRange = false;       // an INT's minimum and maximum are raw values, not item numbers
};

struct TypeSpec
{
    juce::String name;
    juce::String family;        // the symbol family of the type's parameters
    int typeParam = -1;
    std::map<int, const juce::XmlElement*> params;
    juce::StringArray tabNames; // the model's edit page's tabs, the mix tab left out
};

struct Input
{
    std::unique_ptr<juce::XmlElement> xml;
    std::map<int, TypeSpec> types;
    const juce::XmlElement* unnamed = nullptr;
    juce::String bypassName;
    std::map<int, juce::StringArray> firstGenerationLabels;    // the first generation's page labels
    std::map<juce::String, juce::String> firstGenerationMinimumTexts;   // symbol -> text at the bottom
    // Per type with one parameter set, the first generation's page tabs: name and members.
    std::map<int, std::vector<std::pair<juce::String, juce::StringArray>>> firstGenerationGroups;

    // The input's elements of one tag that belong to a generation (no generation: every one).
    std::vector<const juce::XmlElement*> elements (const char* tag, int generation) const
    {
        std::vector<const juce::XmlElement*> found;
        for (auto* e : xml->getChildWithTagNameIterator (tag))
            if (! e->hasAttribute ("generation") || e->getIntAttribute ("generation") == generation)
                found.push_back (e);
        return found;
    }

    const juce::XmlElement* cabinets (int generation) const
    {
        for (auto* c : xml->getChildWithTagNameIterator ("Cabinets"))
            if (c->getIntAttribute ("generation") == generation)
                return c;
        return nullptr;
    }

    // A unit the model gives by its code only ("#n"), named as the input says.
    juce::String unitText (const std::string& unit, int generation) const
    {
        if (unit.empty() || unit[0] != '#')
            return juce::String::fromUTF8 (unit.c_str());
        const int code = std::atoi (unit.c_str() + 1);
        for (auto* u : xml->getChildWithTagNameIterator ("Unit"))
            if (u->getIntAttribute ("generation") == generation && u->getIntAttribute ("code") == code)
                return u->getStringAttribute ("text");
        return {};
    }
};

juce::String realText (double value)
{
    // The engine's values are floats: seven significant digits carry them exactly enough and
    // print 0.001f as 0.001; no trailing zeros, "-0" as "0".
    char text[32];
    std::snprintf (text, sizeof (text), "%.7g", value == 0.0 ? 0.0 : value);
    return text;
}

juce::StringArray valueTexts (const juce::String& list, const Input& input, int generation)
{
    juce::StringArray texts;
    if (list == "ampModels")
    {
        for (auto& name : ampModelNames())
            texts.add (juce::String (name).trimEnd());
    }
    else if (list == "tempoDivisions")
    {
        for (auto& name : tempoDivisionNames())
            texts.add (juce::String (name).trimEnd());
    }
    else if (list == "cabinets")
    {
        if (auto* c = input.cabinets (generation))
        {
            for (int i = 0; i < c->getIntAttribute ("factory"); ++i)
                texts.add (c->getStringAttribute ("factoryPrefix") + juce::String (i + 1));
            for (int i = 0; i < c->getIntAttribute ("user"); ++i)
                texts.add (c->getStringAttribute ("userPrefix") + juce::String (i + 1));
        }
    }
    return texts;
}

/*  The shape of parameter k of a type. The model's descriptor fixes kind, range, decimals, unit,
    default and choice texts where it has one; the input may put a list of its own in place of a
    choice's texts (amp models, cabinets). Without a descriptor: the input's shape, else the
    bypass switch the model's table points at, else the unnamed rule. The name is settled
    afterwards, for all parameters at once (parameterNames).                                  */
ParamSpec parameterShape (const Input& input, const TypeSpec& type, const ModelType& model,
                          const ModelTables& tables, int k, int generation)
{
    ParamSpec p;
    const juce::XmlElement* given = nullptr;
    if (auto it = type.params.find (k); it != type.params.end())
        given = it->second;
    const bool rawDefault = k < (int) model.rawDefaults.size();

    const ModelParameter* described = k < (int) model.parameters.size() && model.parameters[(size_t) k].described
                                          ? &model.parameters[(size_t) k] : nullptr;

    if (described == nullptr && (given == nullptr || ! given->hasAttribute ("paramType")) && k == model.bypassParameter)
    {
        p.paramType = "INT";
        p.items = "offOn";
        p.maximum = 1;
    }
    else if (described != nullptr)
    {
        p.items = given != nullptr ? given->getStringAttribute ("items") : juce::String();
        p.minimum = described->minimum;
        p.maximum = described->maximum;
        p.defaultValue = described->defaultValue;
        p.precision = described->decimals;
        p.unit = input.unitText (described->unit, generation);
        p.rawRange = described->rawRange;
        if (p.items.isNotEmpty() || ! described->texts.empty())
        {
            p.paramType = "INT";
            p.precision = 0;
            p.unit.clear();
            if (p.items.isEmpty())
                for (auto& t : described->texts)
                    p.texts.add (juce::String::fromUTF8 (t.c_str()).trimEnd());
        }
        else
        {
            p.paramType = described->kind == KIND_LOG || described->kind == KIND_LOG_ALT ? "LOG" : "LIN";
        }
    }
    else
    {
        auto* source = given != nullptr && (given->hasAttribute ("paramType") || given->hasAttribute ("items")) ? given : input.unnamed;
        p.items = given != nullptr ? given->getStringAttribute ("items") : juce::String();
        p.paramType = p.items.isNotEmpty() ? "INT" : source->getStringAttribute ("paramType");
        p.minimum = source->getDoubleAttribute ("minimum");
        p.maximum = source->getDoubleAttribute ("maximum");
        p.precision = source->getIntAttribute ("precision");
        p.defaultValue = source->getDoubleAttribute ("default");
        p.unit = source->getStringAttribute ("unit");

        // The model's own default where the type has one and the input shapes the parameter in
        // its setter's units; a choice counts from its first stored value.
        if (source == given && k < (int) model.defaults.size())
            p.defaultValue = model.defaults[(size_t) k] - (p.paramType == "INT" ? p.minimum : 0.0);

        // "numbers": the stored words minimum..maximum are the values themselves.
        if (p.items == "numbers")
        {
            p.items.clear();
            p.rawRange = true;
            for (int v = (int) p.minimum; v <= (int) p.maximum; ++v)
                p.texts.add (juce::String (v));
        }

        // "setter": the texts the type's own setter writes for minimum..maximum.
        if (p.items == "setter")
        {
            p.items.clear();
            for (auto& t : firstGenerationSetterTexts (model.type, k, (int) p.minimum, (int) p.maximum))
                p.texts.add (juce::String::fromUTF8 (t.c_str()).trimEnd());
            if (p.texts.isEmpty())
                for (int v = (int) p.minimum; v <= (int) p.maximum; ++v)
                    p.texts.add (juce::String (v));
        }
    }

    // The second generation's defaults are the stored words the model's own set-up leaves. A
    // first-generation default outside its range is what the stepper makes of it: the nearer end.
    if (rawDefault)
        p.defaultValue = model.rawDefaults[(size_t) k];
    else if (p.paramType != "INT")
        p.defaultValue = juce::jlimit (juce::jmin (p.minimum, p.maximum), juce::jmax (p.minimum, p.maximum), p.defaultValue);
    return p;
}

// A parameter of the common output group is named as the mix page labels its kind, also where
// the type's pages do not show that page.
juce::String commonGroupName (int kind)
{
    switch (kind)
    {
        case KIND_MIX: return "MIX";
        case KIND_LEVEL: return "LEVEL";
        case KIND_BALANCE: return "BAL";
        case KIND_BYPASS_MODE3: case KIND_BYPASS_MODE2: case KIND_BYPASS_MODE5: return "BYP MODE";
        case KIND_SECOND_SWITCH: return "GLBL MIX";
        default: return {};
    }
}

/*  The labels the pages show, decided once for every type: the label the model's page shows for
    the parameter; else the name the input gives; else the common group's name for the kind the
    model's descriptor gives; else "BYPASS" for the type's bypass parameter; else "PARAM n". A
    label a page shows for several parameters of one type (a band's "FREQ") is numbered ("FREQ 1",
    "FREQ 2"). The pages write them beside their controls; the parameters are named by symbol.  */
std::map<int, juce::StringArray> parameterLabels (const Input& input, const ModelTables& tables)
{
    std::map<int, juce::StringArray> names;
    for (auto& model : tables.types)
    {
        const auto& type = input.types.at (model.type);
        juce::StringArray labels;
        for (int k = 0; k < model.parameterCount; ++k)
        {
            auto label = model.labels.count (k) != 0 ? juce::String::fromUTF8 (model.labels.at (k).c_str()) : juce::String();
            labels.add (label);
        }
        std::map<juce::String, int> seen, uses;
        for (auto& l : labels)
            if (l.isNotEmpty())
                ++uses[l];

        auto& list = names[model.type];
        for (int k = 0; k < model.parameterCount; ++k)
        {
            juce::String name = labels[k];
            if (name.isNotEmpty() && uses[name] > 1)
                name << " " << ++seen[labels[k]];
            if (name.isEmpty())
                if (auto it = type.params.find (k); it != type.params.end())
                    name = it->second->getStringAttribute ("name");
            if (name.isEmpty() && k < (int) model.parameters.size() && model.parameters[(size_t) k].described)
                name = commonGroupName (model.parameters[(size_t) k].kind);
            if (name.isEmpty() && k == model.bypassParameter)
                name = input.bypassName;
            if (name.isEmpty())
                name = input.unnamed->getStringAttribute ("prefix") + juce::String (k);
            list.add (name);
        }
    }
    return names;
}

// The symbol of a family's parameter number (below the modulation targets), empty when the
// family has none.
juce::String symbolOf (const juce::String& family, int number)
{
    if (family.isEmpty() || number < 0 || number >= 200)
        return {};
    const auto prefix = family + "_";
    for (const auto& row : parameterSymbolTable)
        if (row.number == number && juce::String (row.symbol).startsWith (prefix))
            return row.symbol;
    return {};
}

juce::String wordOf (const juce::String& symbol)
{
    return symbol.fromFirstOccurrenceOf ("_", false, false);
}

bool isEndWord (const juce::String& word)
{
    return word.startsWith ("END");
}

/*  Parameter names: the pages find first-generation toggles and meters by symbol, so a parameter
    is named by its family's symbol wherever the table has one:
      - the bypass parameter is <FAMILY>_BYPASS;
      - a second-generation parameter the input labels as a first-generation parameter of the same
        type is labelled takes that parameter's symbol (the generations number some apart);
      - else the symbol whose number is the parameter's (first generation: findParameterSymbol of
        the name is the parameter's id), unless its word is END or it is taken;
      - else <FAMILY>_<WORD>, the word made of the label's letters and digits ("P" and the number
        without a label), never a symbol of the table and never twice in a type.             */
std::map<int, juce::StringArray> parameterNames (const Input& input, const ModelTables& tables,
                                                 const std::map<int, juce::StringArray>& labels, int generation)
{
    std::map<int, juce::StringArray> names;
    for (auto& model : tables.types)
    {
        const auto& type = input.types.at (model.type);
        const auto& typeLabels = labels.at (model.type);
        const auto* firstLabels = generation == 2 && input.firstGenerationLabels.count (model.type) != 0
                                      ? &input.firstGenerationLabels.at (model.type) : nullptr;
        auto& list = names[model.type];
        // The bypass parameter's name is kept for it, wherever the symbol's number points.
        const auto bypass = model.bypassParameter >= 0 && type.family.isNotEmpty() ? type.family + "_" + input.bypassName : juce::String();
        auto taken = [&list, &bypass] (const juce::String& n) { return list.contains (n) || n == bypass; };

        for (int k = 0; k < model.parameterCount; ++k)
        {
            juce::String name;
            if (k == model.bypassParameter)
                name = bypass;

            const bool labelled = type.params.count (k) != 0 && type.params.at (k)->hasAttribute ("name");
            if (name.isEmpty() && firstLabels != nullptr && labelled)
                if (const int first = firstLabels->indexOf (typeLabels[k]); first >= 0)
                    if (auto s = symbolOf (type.family, first); s.isNotEmpty() && ! isEndWord (wordOf (s)) && ! taken (s))
                        name = s;

            if (name.isEmpty())
                if (auto s = symbolOf (type.family, k); s.isNotEmpty() && ! isEndWord (wordOf (s)) && ! taken (s))
                    name = s;

            if (name.isEmpty() && type.family.isNotEmpty())
            {
                auto word = typeLabels[k].toUpperCase().retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
                if (word.isEmpty() || typeLabels[k].startsWith (input.unnamed->getStringAttribute ("prefix")))
                    word = "P" + juce::String (k);
                name = type.family + "_" + word;
                if (findParameterSymbol (name) >= 0 || taken (name))
                    name << "_" << k;
            }
            if (name.isEmpty())
                name = typeLabels[k];
            list.add (name);
        }
    }
    return names;
}

// The modifier id a parameter carries: the number of its "...CTRL" symbol, 255 for the bypass
// parameter of a second-generation type, else 0.
int modifierIdOf (const juce::String& name, int k, const ModelType& model, int generation)
{
    if (generation == 2 && k == model.bypassParameter)
        return 255;
    const int ctrl = findParameterSymbol (name + "CTRL");
    return ctrl >= 200 ? ctrl : 0;
}

// The value texts of a choice, as the profile lists them.
juce::StringArray itemTexts (const ParamSpec& p, const Input& input, const ModelTables& tables, int generation)
{
    juce::StringArray items = p.texts.isEmpty() && p.items != "offOn" ? valueTexts (p.items, input, generation) : p.texts;
    if (p.items == "offOn")
        for (auto& t : tables.offOnTexts)
            items.add (t);
    return items;
}

void writeParameter (juce::XmlElement& e, const ParamSpec& p, int k, const Input& input, const ModelTables& tables, int generation)
{
    e.setAttribute ("paramID", k);
    e.setAttribute ("paramType", p.paramType);

    if (p.paramType == "INT")
    {
        const auto items = itemTexts (p, input, tables, generation);

        // Raw values from the minimum upward, one text each.
        const int minimum = p.rawRange ? (int) p.minimum : 0;
        e.setAttribute ("default", (int) p.defaultValue);
        e.setAttribute ("minimum", minimum);
        e.setAttribute ("maximum", minimum + juce::jmax (0, items.size() - 1));
        e.setAttribute ("precision", 0);
        e.setAttribute ("unit", juce::String());
        e.setAttribute ("numVals", items.size());
        for (int i = 0; i < items.size(); ++i)
            e.setAttribute ("item" + juce::String (i), items[i]);
        return;
    }

    e.setAttribute ("default", realText (p.defaultValue));
    e.setAttribute ("minimum", realText (p.minimum));
    e.setAttribute ("maximum", realText (p.maximum));
    e.setAttribute ("precision", p.precision);
    e.setAttribute ("unit", p.unit);
    e.setAttribute ("numVals", tables.continuousValues);
}

const ModelInstance* firstInstanceOf (const ModelTables& tables, int type)
{
    for (auto& i : tables.instances)
        if (i.type == type)
            return &i;
    return nullptr;
}

/*  The text a knob shows at the bottom of its range where the model writes a word there ("OFF")
    rather than a number: the first generation's setter at its lowest stored step; a second-
    generation parameter takes the text of the first-generation parameter of the same symbol.  */
juce::String minimumTextOf (const Input& input, const ModelType& model, const juce::String& name, int k, int generation)
{
    if (generation == 2)
        return input.firstGenerationMinimumTexts.count (name) != 0 ? input.firstGenerationMinimumTexts.at (name) : juce::String();
    auto it = model.bottomTexts.find (k);
    if (it == model.bottomTexts.end())
        return {};
    const auto text = juce::String::fromUTF8 (it->second.c_str()).trim();
    return text.containsAnyOf ("0123456789") ? juce::String() : text;
}

// The model's tabs per value of a selector, drawn once per run (both first-generation models ask).
const std::vector<std::vector<std::vector<int>>>& tabsOf (int type, int selector, int first, int count)
{
    static std::map<std::tuple<int, int, int, int>, std::vector<std::vector<std::vector<int>>>> drawn;
    const auto key = std::make_tuple (type, selector, first, count);
    auto it = drawn.find (key);
    if (it == drawn.end())
    {
        auto tabs = firstGenerationTabsPerValue (type, selector, first, count);
        tabs.resize ((size_t) juce::jmax (count, 1));
        it = drawn.emplace (key, std::move (tabs)).first;
    }
    return it->second;
}

/*  The editor pages of a type. Which controls a page carries follows from the model: the
    parameters in table order, each as its kind asks (a two-way off/on choice a toggle, other
    choices menus sized by their longest text, LFO shapes the waveform menu, values knobs, a fine
    16-bit pair one knob), the common group from the block's common index on in the mixer, the
    groups and tabs of the model's own edit page where it has one (named by the input), and one
    variant per value of a type parameter that switches between parameter sets.              */
struct PagePlanner
{
    const Input& input;
    const ModelTables& tables;
    const ModelType& model;
    const TypeSpec& type;
    const juce::StringArray& names;
    const juce::StringArray& labels;
    int generation;
    std::vector<ParamSpec> shapes;
    std::map<juce::String, juce::String> finePairs;     // high word -> low word
    juce::StringArray lowWords;

    PagePlanner (const Input& in, const ModelTables& t, const ModelType& m, const juce::StringArray& n,
                 const juce::StringArray& l, int g)
        : input (in), tables (t), model (m), type (in.types.at (m.type)), names (n), labels (l), generation (g)
    {
        for (int k = 0; k < model.parameterCount; ++k)
            shapes.push_back (parameterShape (input, type, model, tables, k, generation));
        for (auto* e : input.elements ("FinePair", generation))
            if (names.contains (e->getStringAttribute ("high")) && names.contains (e->getStringAttribute ("low")))
            {
                finePairs[e->getStringAttribute ("high")] = e->getStringAttribute ("low");
                lowWords.add (e->getStringAttribute ("low"));
            }
    }

    // On a page: not the type parameter (the selector bar holds it), the bypass, the END, SPARE
    // and DUMMY words, nor the low word of a fine pair (its knob edits it).
    bool shown (int k) const
    {
        if (k == type.typeParam || k == model.bypassParameter || lowWords.contains (names[k]))
            return false;
        const auto word = wordOf (names[k]);
        if (word == "BYPASS")
            return false;
        for (auto hidden : { "END", "SPARE", "DUMMY" })
            if (word.startsWith (hidden))
                return false;
        return findParameterSymbol (names[k]) < 200;
    }

    bool inMixer (int k) const
    {
        const int common = firstGenerationCommonIndex (model.type);
        const auto word = wordOf (names[k]);
        return common > 0 && k >= common
            && (word == "MIX" || word == "LEVEL" || word == "PAN" || word == "BAL" || word == "BYPASSMODE" || word == "GLOBALMIX");
    }

    juce::String labelOf (int k) const
    {
        // A word the model stores without a page of its own ("SPARE n") shows its symbol's word.
        const auto& l = labels[k];
        return l.startsWith (input.unnamed->getStringAttribute ("prefix")) || l.startsWith ("SPARE") || l.isEmpty()
                   ? wordOf (names[k]) : l;
    }

    editorpages::Control controlOf (int k) const
    {
        const auto& p = shapes[(size_t) k];
        juce::String kind = "knob";
        if (p.paramType == "INT")
        {
            const auto items = itemTexts (p, input, tables, generation);
            int longest = 0;
            for (auto& t : items)
                longest = juce::jmax (longest, t.length());
            const auto shape = (wordOf (names[k]) + " " + labels[k]).toUpperCase();
            const bool offOn = items.size() == 2 && items[0].equalsIgnoreCase ("OFF") && items[1].equalsIgnoreCase ("ON");
            // The first generation finds a toggle's parameter by its symbol.
            if (offOn && (generation == 2 || findParameterSymbol (names[k]) == k))
                kind = "toggle";
            else if (shape.contains ("LFO") && shape.contains ("TYPE"))
                kind = "waveform";
            else if (longest <= input.xml->getChildByName ("Menus")->getIntAttribute ("smallCharacters"))
                kind = "dropdownsmall";
            else if (longest > input.xml->getChildByName ("Menus")->getIntAttribute ("normalCharacters"))
                kind = "dropdownlarge";
            else
                kind = "dropdown";
        }
        auto c = editorpages::makeControl (kind, labelOf (k), names[k]);
        if (auto it = finePairs.find (names[k]); it != finePairs.end())
            c.secondary = it->second;
        return c;
    }

    // Groups from the model's tabs: each parameter on the first tab that draws it; a tab of mixer
    // parameters only is the mix tab; what no tab draws joins the last group.
    std::vector<editorpages::Group> groupsOf (const std::vector<std::vector<int>>& tabs, const std::vector<int>& always) const
    {
        std::vector<editorpages::Group> groups;
        std::vector<bool> placed ((size_t) model.parameterCount, false);
        int named = 0;
        for (auto& tab : tabs)
        {
            editorpages::Group g;
            bool mixOnly = true;
            for (int k : tab)
                if (k < model.parameterCount)
                {
                    mixOnly &= inMixer (k) || ! shown (k);
                    if (! placed[(size_t) k] && shown (k) && ! inMixer (k))
                        g.controls.push_back (controlOf (k));
                    placed[(size_t) k] = true;
                }
            if (mixOnly)
                continue;
            g.name = named < type.tabNames.size() ? type.tabNames[named] : juce::String();
            ++named;
            if (! g.controls.empty())
                groups.push_back (g);
        }
        if (groups.empty())
            groups.push_back ({});
        for (int k : always)
            if (! placed[(size_t) k] && shown (k) && ! inMixer (k))
                groups.back().controls.push_back (controlOf (k));
        return groups;
    }

    std::vector<editorpages::Control> mixerOf (const std::vector<int>& members) const
    {
        std::vector<editorpages::Control> mixer;
        for (int k : members)
            if (shown (k) && inMixer (k))
                mixer.push_back (controlOf (k));
        return mixer;
    }

    std::vector<int> allParameters() const
    {
        std::vector<int> all;
        for (int k = 0; k < model.parameterCount; ++k)
            all.push_back (k);
        return all;
    }

    std::vector<editorpages::Variant> variants() const
    {
        std::vector<editorpages::Variant> result;
        const auto all = allParameters();
        if (generation != 1)
        {
            // The second generation has no edit pages of its own: a parameter goes on the tab
            // the first generation's page gives the parameter of the same name; the rest, and
            // every parameter of a type the first generation does not tab, follow in table order.
            editorpages::Variant v { type.name, {}, mixerOf (all) };
            std::vector<bool> placed ((size_t) model.parameterCount, false);
            if (auto it = input.firstGenerationGroups.find (model.type); it != input.firstGenerationGroups.end())
                for (auto& [groupName, members] : it->second)
                {
                    editorpages::Group g { groupName, {} };
                    for (int k : all)
                        if (! placed[(size_t) k] && members.contains (names[k]) && shown (k) && ! inMixer (k))
                            g.controls.push_back (controlOf (k)), placed[(size_t) k] = true;
                    if (! g.controls.empty())
                        v.groups.push_back (g);
                }
            if (v.groups.empty())
                v.groups.push_back ({});
            for (int k : all)
                if (! placed[(size_t) k] && shown (k) && ! inMixer (k))
                    v.groups.back().controls.push_back (controlOf (k));
            result.push_back (v);
            return result;
        }

        // One page set per value of the type parameter where the model's page draws another
        // set of parameters for it.
        std::vector<std::vector<std::vector<int>>> perValue;
        juce::StringArray valueNames;
        // A type parameter that picks from a list of models (the input's lists: amp models,
        // cabinets) keeps one parameter set; a mode of the model's own is tried value by value.
        if (type.typeParam >= 0 && type.typeParam < model.parameterCount && shapes[(size_t) type.typeParam].items.isEmpty())
        {
            valueNames = itemTexts (shapes[(size_t) type.typeParam], input, tables, generation);
            const int first = shapes[(size_t) type.typeParam].rawRange ? (int) shapes[(size_t) type.typeParam].minimum : 0;
            perValue = tabsOf (model.type, type.typeParam, first, valueNames.size());
        }
        auto membersOf = [] (const std::vector<std::vector<int>>& tabs)
        {
            std::set<int> s;
            for (auto& t : tabs)
                s.insert (t.begin(), t.end());
            return s;
        };
        bool switches = false;
        for (auto& tabs : perValue)
            switches |= membersOf (tabs) != membersOf (perValue.front());

        if (! switches)
        {
            const auto tabs = tabsOf (model.type, -1, 0, 1).front();
            result.push_back ({ type.name, groupsOf (tabs, all), mixerOf (all) });
            return result;
        }

        // What no value's page draws stays on every variant.
        std::set<int> drawnSomewhere;
        for (auto& tabs : perValue)
            for (int k : membersOf (tabs))
                drawnSomewhere.insert (k);
        std::vector<int> always;
        for (int k : all)
            if (drawnSomewhere.count (k) == 0)
                always.push_back (k);
        for (size_t v = 0; v < perValue.size(); ++v)
        {
            std::vector<int> members (always);
            for (int k : membersOf (perValue[v]))
                if (k < model.parameterCount)
                    members.push_back (k);
            std::sort (members.begin(), members.end());
            result.push_back ({ valueNames[(int) v], groupsOf (perValue[v], always), mixerOf (members) });
        }
        return result;
    }
};

/*  The pseudo-controls the model's tables do not list as parameters: the level meters (after the
    first group's controls), the looper's switches (a page of their own), the controller
    listener and the input's other extra controls (first on the first page), on the variants the
    input names (all when it names none).                                                      */
void addExtraControls (std::vector<editorpages::Variant>& variants, const Input& input, int typeId, int generation)
{
    auto forVariants = [&] (const juce::XmlElement& e, auto&& add)
    {
        for (auto& v : variants)
            if (! e.hasAttribute ("variant") || e.getStringAttribute ("variant") == v.name)
                add (v);
    };
    for (auto* e : input.elements ("Meter", generation))
        if (e->getIntAttribute ("type") == typeId)
            forVariants (*e, [&] (editorpages::Variant& v)
            {
                for (auto& symbol : juce::StringArray::fromTokens (e->getStringAttribute ("symbols"), ",", ""))
                    v.groups.front().controls.push_back (editorpages::makeControl ("meter", wordOf (symbol), symbol));
            });
    for (auto* e : input.elements ("Looper", generation))
        if (e->getIntAttribute ("type") == typeId)
            forVariants (*e, [&] (editorpages::Variant& v)
            {
                editorpages::Group g { e->getStringAttribute ("page"), {} };
                for (auto& name : juce::StringArray::fromTokens (e->getStringAttribute ("parameters"), ",", ""))
                    g.controls.push_back (editorpages::makeControl ("toggle", wordOf (name), name));
                v.groups.push_back (g);
            });
    for (auto* e : input.elements ("ExtraControl", generation))
        if (e->getIntAttribute ("type") == typeId)
            forVariants (*e, [&] (editorpages::Variant& v)
            {
                auto& first = v.groups.front().controls;
                first.insert (first.begin(), editorpages::makeControl (e->getStringAttribute ("control"), e->getStringAttribute ("label"),
                                                                       e->getStringAttribute ("parameterName")));
            });
}

juce::String monitorOf (const Input& input, int typeId, int generation)
{
    for (auto* e : input.elements ("Monitor", generation))
        if (e->getIntAttribute ("type") == typeId)
            return e->getStringAttribute ("graph");
    return {};
}

editorpages::Grid gridOf (const Input& input, const juce::String& monitor)
{
    const juce::String key = monitor.isNotEmpty() ? "graphLayout" : "plainLayout";
    for (auto* e : input.xml->getChildWithTagNameIterator ("PageGrid"))
        if (e->getStringAttribute ("key") == key)
            return { key, e->getDoubleAttribute ("columns"), e->getIntAttribute ("rows"),
                     e->getDoubleAttribute ("mixerColumns"), e->getIntAttribute ("mixerRows") };
    return { key };
}

void writeEditorControls (juce::XmlElement& layouts, const Input& input, const ModelTables& tables, const ModelType& modelType,
                          const juce::StringArray& names, const juce::StringArray& labels, int generation)
{
    const auto& type = input.types.at (modelType.type);
    auto* controls = layouts.createNewChildElement ("EditorControls");
    controls->setAttribute ("name", type.name);
    controls->setAttribute ("typeParameter", type.typeParam >= 0 && type.typeParam < modelType.parameterCount
                                                 ? names[type.typeParam] : juce::String());

    PagePlanner planner (input, tables, modelType, names, labels, generation);
    auto variants = planner.variants();
    addExtraControls (variants, input, modelType.type, generation);
    controls->setAttribute ("syncVariantsToType", variants.size() > 1 ? "true" : "false");

    const auto monitor = monitorOf (input, modelType.type, generation);
    const auto grid = gridOf (input, monitor);
    auto* list = controls->createNewChildElement ("EffectVariants");
    for (auto& v : variants)
    {
        auto* variant = list->createNewChildElement ("EffectVariant");
        variant->setAttribute ("name", v.name);
        editorpages::writePages (*variant, v, grid, monitor);
    }
}

std::unique_ptr<juce::XmlElement> buildConfig (const Input& input, const juce::XmlElement& model, const ModelTables& tables, int generation)
{
    const auto labels = parameterLabels (input, tables);
    const auto names = parameterNames (input, tables, labels, generation);
    auto config = std::make_unique<juce::XmlElement> ("CONFIG");
    config->setAttribute ("name", model.getStringAttribute ("name") + " " + juce::String (input.xml->getIntAttribute ("majorVersion"))
                                      + "." + juce::String (input.xml->getIntAttribute ("minorVersion")));
    config->setAttribute ("revision", input.xml->getIntAttribute ("revision"));
    config->setAttribute ("majorVersion", input.xml->getIntAttribute ("majorVersion"));
    config->setAttribute ("minorVersion", input.xml->getIntAttribute ("minorVersion"));

    auto* cabPool = config->createNewChildElement ("CabPool");
    auto* cabinets = input.cabinets (generation);
    cabPool->setAttribute ("numUserCabs", cabinets != nullptr ? cabinets->getIntAttribute ("user") : 0);

    auto* pool = config->createNewChildElement ("EffectPool");
    auto* lists = config->createNewChildElement ("EffectParameterLists");
    auto* layouts = config->createNewChildElement ("EffectLayouts");

    for (auto& instance : tables.instances)
    {
        auto typeIt = input.types.find (instance.type);
        jassert (typeIt != input.types.end());
        auto* e = pool->createNewChildElement ("EffectPoolInstance");
        e->setAttribute ("name", juce::String (instance.name));
        e->setAttribute ("id", instance.id);
        e->setAttribute ("blockid", instance.blockIndex);
        e->setAttribute ("type", typeIt->second.name);
        const auto modelType = std::find_if (tables.types.begin(), tables.types.end(), [&] (auto& t) { return t.type == instance.type; });
        e->setAttribute ("bypass", modelType != tables.types.end() && modelType->bypassParameter >= 0 ? "true" : "false");
        e->setAttribute ("typeID", instance.type);
    }

    for (auto& modelType : tables.types)
    {
        const auto& type = input.types.at (modelType.type);
        auto* list = lists->createNewChildElement ("EffectParameters");
        list->setAttribute ("name", type.name);
        list->setAttribute ("typeID", modelType.type);
        list->setAttribute ("typeParam", type.typeParam);
        list->setAttribute ("bypassParam", modelType.bypassParameter);

        const auto& typeNames = names.at (modelType.type);
        for (int k = 0; k < modelType.parameterCount; ++k)
        {
            auto* p = list->createNewChildElement ("EffectParameter");
            p->setAttribute ("name", typeNames[k]);
            p->setAttribute ("id", k);
            p->setAttribute ("modifierID", modifierIdOf (typeNames[k], k, modelType, generation));
            if (auto text = minimumTextOf (input, modelType, typeNames[k], k, generation); text.isNotEmpty())
                p->setAttribute ("minVal", text);
        }
        // Controls the pages name that the model's tables do not list (the pitch's tonic).
        for (auto* e : input.elements ("ExtraControl", generation))
            if (e->getIntAttribute ("type") == modelType.type && e->hasAttribute ("id"))
            {
                auto* p = list->createNewChildElement ("EffectParameter");
                p->setAttribute ("name", e->getStringAttribute ("parameterName"));
                p->setAttribute ("id", e->getIntAttribute ("id"));
                p->setAttribute ("modifierID", 0);
            }

        writeEditorControls (*layouts, input, tables, modelType, typeNames, labels.at (modelType.type), generation);
    }

    // The modifier record's fields, by the MOD_ family's symbols (the modifier dialogs' controls).
    if (! tables.types.empty())
    {
        auto* modifier = lists->createNewChildElement ("EffectParameters");
        modifier->setAttribute ("name", input.xml->getChildByName ("Modifier")->getStringAttribute ("name"));
        for (const auto& row : parameterSymbolTable)
            if (juce::String (row.symbol).startsWith ("MOD_") && ! isEndWord (wordOf (row.symbol)))
            {
                auto* p = modifier->createNewChildElement ("EffectParameter");
                p->setAttribute ("name", row.symbol);
                p->setAttribute ("id", row.number);
                p->setAttribute ("modifierID", 0);
            }
    }

    return config;
}

std::unique_ptr<juce::XmlElement> buildProfile (const Input& input, const juce::XmlElement& model, const ModelTables& tables, int generation)
{
    auto profile = std::make_unique<juce::XmlElement> ("PROFILE");
    profile->setAttribute ("model", model.getIntAttribute ("index"));
    profile->setAttribute ("majorVersion", 7);
    profile->setAttribute ("minorVersion", 10);

    for (auto& modelType : tables.types)
    {
        const auto& type = input.types.at (modelType.type);
        auto* instance = firstInstanceOf (tables, modelType.type);
        const int effectId = instance != nullptr ? instance->id : 0;

        juce::XmlElement* holder = profile.get();
        if (generation == 2)
        {
            auto* effect = profile->createNewChildElement ("Effect");
            effect->setAttribute ("effectType", type.name);
            effect->setAttribute ("typeID", modelType.type);
            effect->setAttribute ("effectID", effectId);
            effect->setAttribute ("variantParamID", type.typeParam);
            holder = effect->createNewChildElement ("Variant");
            holder->setAttribute ("effectVariantID", 0);
        }

        for (int k = 0; k < modelType.parameterCount; ++k)
        {
            auto spec = parameterShape (input, type, modelType, tables, k, generation);
            auto* p = holder->createNewChildElement ("Parameter");
            if (generation == 1)
            {
                p->setAttribute ("effectType", type.name);
                p->setAttribute ("typeID", modelType.type);
                p->setAttribute ("effectID", effectId);
            }
            writeParameter (*p, spec, k, input, tables, generation);
        }
    }
    return profile;
}

// The types as a generation sees them: a Param or Tabs with a generation belongs to that one only.
void loadTypes (Input& input, int generation)
{
    input.types.clear();
    for (auto* t : input.xml->getChildWithTagNameIterator ("Type"))
    {
        auto& spec = input.types[t->getIntAttribute ("id")];
        spec.name = t->getStringAttribute ("name");
        spec.family = t->getStringAttribute ("family");
        spec.typeParam = t->getIntAttribute ("typeParam", -1);
        for (auto* p : t->getChildWithTagNameIterator ("Param"))
            if (! p->hasAttribute ("generation") || p->getIntAttribute ("generation") == generation)
                spec.params[p->getIntAttribute ("id")] = p;
        for (auto* tabs : t->getChildWithTagNameIterator ("Tabs"))
            if (! tabs->hasAttribute ("generation") || tabs->getIntAttribute ("generation") == generation)
                spec.tabNames = juce::StringArray::fromTokens (tabs->getStringAttribute ("names"), ",", "");
    }
}

// What the second generation borrows from the first: its page labels and bottom-of-range texts.
void readFirstGeneration (Input& input, const ModelTables& first)
{
    if (! first.available)
        return;
    loadTypes (input, 1);
    input.firstGenerationLabels = parameterLabels (input, first);
    const auto names = parameterNames (input, first, input.firstGenerationLabels, 1);
    for (auto& model : first.types)
        for (int k = 0; k < model.parameterCount; ++k)
            if (auto text = minimumTextOf (input, model, names.at (model.type)[k], k, 1); text.isNotEmpty())
                input.firstGenerationMinimumTexts[names.at (model.type)[k]] = text;

    for (auto& model : first.types)
    {
        PagePlanner planner (input, first, model, names.at (model.type), input.firstGenerationLabels.at (model.type), 1);
        const auto variants = planner.variants();
        if (variants.size() != 1)
            continue;
        auto& groups = input.firstGenerationGroups[model.type];
        for (auto& g : variants.front().groups)
        {
            juce::StringArray members;
            for (auto& c : g.controls)
                members.add (c.parameterName);
            if (g.name.isNotEmpty())
                groups.push_back ({ g.name, members });
        }
    }
}

bool write (const juce::XmlElement& xml, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.dtd = {};
    juce::TemporaryFile temp (file);
    return xml.writeTo (temp.getFile(), format) && temp.overwriteTargetFileWithTemporary();
}
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: orvo_configgen <model_input.xml> <program folder>\n");
        return 2;
    }

    Input input;
    input.xml = XmlReader::parse (juce::File (juce::String::fromUTF8 (argv[1])));
    if (input.xml == nullptr || ! input.xml->hasTagName ("CONFIGGEN"))
    {
        std::fprintf (stderr, "orvo_configgen: %s is not a generator input\n", argv[1]);
        return 1;
    }

    input.unnamed = input.xml->getChildByName ("Unnamed");
    input.bypassName = input.xml->getChildByName ("Bypass") != nullptr
                           ? input.xml->getChildByName ("Bypass")->getStringAttribute ("name") : juce::String ("BYPASS");
    if (input.unnamed == nullptr)
    {
        std::fprintf (stderr, "orvo_configgen: %s has no rule for unnamed parameters\n", argv[1]);
        return 1;
    }

    const juce::File program (juce::String::fromUTF8 (argv[2]));
    const auto first = firstGenerationTables();
    const auto second = secondGenerationTables();
    const ModelTables none { true, {}, {}, {} };

    if (input.xml->getChildByName ("Menus") == nullptr || input.xml->getChildByName ("Modifier") == nullptr)
    {
        std::fprintf (stderr, "orvo_configgen: %s has no menu sizes or modifier list name\n", argv[1]);
        return 1;
    }
    readFirstGeneration (input, first);

    int written = 0;
    for (auto* model : input.xml->getChildWithTagNameIterator ("Model"))
    {
        const int generation = model->getIntAttribute ("generation");
        const auto& tables = generation == 1 ? first : generation == 2 ? second : none;
        const auto name = model->getStringAttribute ("name");

        loadTypes (input, generation);

        if (! tables.available)
        {
            std::printf ("orvo_configgen: %s skipped, its engine tables are not built in yet\n", name.toRawUTF8());
            continue;
        }

        for (auto& t : tables.types)
            if (input.types.count (t.type) == 0)
            {
                std::fprintf (stderr, "orvo_configgen: effect type %d has no name in the input\n", t.type);
                return 1;
            }

        auto config = buildConfig (input, *model, tables, generation);
        auto profile = buildProfile (input, *model, tables, generation);
        if (! write (*config, program.getChildFile ("Configs").getChildFile (name).getChildFile ("default.orvoml"))
            || ! write (*profile, program.getChildFile ("Profiles").getChildFile (name).getChildFile ("default.profile")))
        {
            std::fprintf (stderr, "orvo_configgen: cannot write the files of %s\n", name.toRawUTF8());
            return 1;
        }
        ++written;
    }

    std::printf ("orvo_configgen: wrote %d model configurations and profiles\n", written);
    return 0;
}
