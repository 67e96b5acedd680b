/*  Builds the model configurations (Configs/<Model>/default.orvoml) and parameter profiles
    (Profiles/<Model>/default.profile) that ship beside the program, from the firmware model's
    tables and the decisions in model_input.xml.

    usage: orvo_configgen <model_input.xml> <program folder> [--sources]

    --sources prints, per second-generation type, where its parameters' shapes come from.       */

#include "EditorPages.h"
#include "ModelTables.h"
#include "editor/ParameterSymbolTable.h"
#include "engine/core/engine_types.h"
#include "config/XmlReader.h"
#include <juce_core/juce_core.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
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
    int kind = KIND_NONE;        // the model descriptor's kind, where one describes it
    bool rawRange = false;       // an INT's minimum and maximum are raw values, not item numbers
    // Where the shape comes from: the model's own tables, the input's decision, the first
    // generation's parameter of the same symbol, or nowhere (the unnamed rule: a word nobody named).
    enum class Source { model, input, firstGeneration, unknown } source = Source::model;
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
    // Per type, the first generation's parameters by symbol: the shape the model or the input
    // gives them (none for a word only the unnamed rule shapes) and the label their page shows.
    std::map<int, std::map<juce::String, ParamSpec>> firstGenerationShapes;
    std::map<int, std::map<juce::String, juce::String>> firstGenerationLabelOf;
    std::map<int, int> firstGenerationBypass;   // per type, the word the first generation's bypass steps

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
    else if (list == "noteNames")
    {
        for (auto& name : noteNames())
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

// The first generation's shape of a parameter of a type by its symbol; null where it has none.
const ParamSpec* firstGenerationShape (const Input& input, int type, const juce::String& name)
{
    auto t = input.firstGenerationShapes.find (type);
    if (t == input.firstGenerationShapes.end())
        return nullptr;
    auto p = t->second.find (name);
    return p != t->second.end() ? &p->second : nullptr;
}

/*  The 16-bit position (0..65534) at which a second-generation knob stands for a value, by the
    engine's linear or logarithmic rule: what the generation stores for a continuous parameter. */
double positionOf (const ParamSpec& p, double value)
{
    double low = p.minimum, high = p.maximum;
    if (p.paramType == "LOG" && low <= 0.0)
        low = high <= 10.0 ? 0.098 : 0.001;      // as the pages read a logarithmic range from 0
    if (high <= low)
        return 0.0;
    const double v = juce::jlimit (low, high, value);
    const double t = p.paramType == "LOG" ? std::log10 (v / low) / std::log10 (high / low) : (v - low) / (high - low);
    return (double) (int) (juce::jlimit (0.0, 1.0, t) * 65534.0 + 0.5);
}

/*  The shape of parameter k of a type, named `name`. The model's descriptor fixes kind, range,
    decimals, unit, default and choice texts where it has one; the input may put a list of its
    own in place of a choice's texts (amp models, cabinets). Without a descriptor: the input's
    shape, else (second generation) the first generation's parameter of the same symbol, else the
    bypass switch the model's table points at, else the unnamed rule, which marks a word nobody
    named (the pages leave it out).                                                           */
ParamSpec parameterShape (const Input& input, const TypeSpec& type, const ModelType& model,
                          const ModelTables& tables, int k, int generation, const juce::String& name)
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
        p.kind = described->kind;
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
    else if (const auto* borrowed = generation == 2 && (given == nullptr || ! (given->hasAttribute ("paramType") || given->hasAttribute ("items")))
                                        ? firstGenerationShape (input, model.type, name) : nullptr)
    {
        p = *borrowed;
        p.source = ParamSpec::Source::firstGeneration;
        // The common group as the second generation's pages read it: the mix in percent, the
        // balance from -100 to 100, the level in dB (its stepper's 0..1, -1..1 and dB).
        // A first-generation mix already shaped in percent (0..100) stays so: scaled again it
        // would read up to 10000 %.
        if ((p.kind == KIND_MIX || p.kind == KIND_BALANCE) && juce::jmax (std::abs (p.minimum), std::abs (p.maximum)) <= 1.0)
        {
            p.minimum *= 100.0;
            p.maximum *= 100.0;
            p.defaultValue *= 100.0;
        }
        if (p.kind == KIND_MIX || p.kind == KIND_LEVEL)
            p.unit = p.kind == KIND_MIX ? "%" : "dB";
    }
    else
    {
        auto* source = given != nullptr && (given->hasAttribute ("paramType") || given->hasAttribute ("items")) ? given : input.unnamed;
        p.source = source == given ? ParamSpec::Source::input : ParamSpec::Source::unknown;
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
            p.defaultValue = model.defaults[(size_t) k] - (p.paramType == "INT" && p.items != "numbers" && p.items != "setter" ? p.minimum : 0.0);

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
            // The texts name the stored words minimum..maximum, as "numbers" do.
            p.items.clear();
            p.rawRange = true;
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
    else if (p.paramType != "INT" || p.rawRange)
        p.defaultValue = juce::jlimit (juce::jmin (p.minimum, p.maximum), juce::jmax (p.minimum, p.maximum), p.defaultValue);

    // Elsewhere a second-generation continuous default is a value: it stores its position.
    if (generation == 2 && ! rawDefault && p.paramType != "INT" && p.source != ParamSpec::Source::unknown)
        p.defaultValue = positionOf (p, p.defaultValue);

    // A second-generation knob moves in 65,534 steps: its readout shows at least a hundredth of
    // its range (a 0..1 tone control reads 0.50, not 1).
    if (generation == 2 && p.paramType != "INT" && p.source != ParamSpec::Source::unknown && p.maximum > p.minimum)
        p.precision = juce::jmax (p.precision, (int) std::ceil (std::log10 (100.0 / (p.maximum - p.minimum)) - 1.0e-9));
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

/*  The number a second-generation parameter has in the first generation's numbering (which the
    symbols follow), or -1 where the two generations' tables do not show that they number it
    alike. Where the input says the second generation stores words of its own from some place on
    (Renumber), the later words move up by as many. Past that, the tables witness the numbering
    where both place the type's bypass word alike; where they do not, the numbering is trusted
    only below the earlier of the two bypass words.                                            */
int firstGenerationNumber (const Input& input, const ModelType& model, int k)
{
    int from = -1, by = 0;
    for (auto* e : input.elements ("Renumber", 2))
        if (e->getIntAttribute ("type") == model.type)
            from = e->getIntAttribute ("from"), by = e->getIntAttribute ("by");
    auto number = [&] (int n) { return from >= 0 && n >= from ? n - by : n; };

    auto it = input.firstGenerationBypass.find (model.type);
    if (it == input.firstGenerationBypass.end())
        return number (k);
    const int first = it->second, second = model.bypassParameter;
    if (first == (second >= 0 ? number (second) : second))
        return number (k);
    const int trusted = first < 0 ? second : second < 0 ? first : juce::jmin (first, second);
    return k < trusted ? number (k) : -1;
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
                if (auto s = symbolOf (type.family, generation == 2 ? firstGenerationNumber (input, model, k) : k);
                    s.isNotEmpty() && ! isEndWord (wordOf (s)) && ! taken (s))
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

/*  A continuous parameter as the pages show it: with its unit and a precision that reads. The
    first generation's mix (a fraction) reads in percent and its level in dB, as the second
    generation's do; the input's unit rules name what the descriptors leave bare; a frequency
    from 10 Hz up reads in whole Hz (5000 Hz, not 4999.90) and a share or a time of a hundred
    and more to a tenth at most.                                                              */
ParamSpec readableShape (ParamSpec p, const juce::String& name, const Input& input, int generation)
{
    if (p.paramType == "INT" || p.source == ParamSpec::Source::unknown)
        return p;

    if (generation == 1 && p.unit.isEmpty() && p.kind == KIND_MIX && p.maximum <= 1.0)
    {
        p.minimum *= 100.0;
        p.maximum *= 100.0;
        p.defaultValue *= 100.0;
        p.precision = 0;
        p.unit = "%";
    }
    if (generation == 1 && p.unit.isEmpty() && p.kind == KIND_LEVEL)
    {
        p.unit = "dB";
        p.precision = juce::jmax (p.precision, 1);
    }

    const bool plain = p.minimum == 0.0 && p.maximum == 10.0;
    for (auto* rule : input.xml->getChildWithTagNameIterator ("UnitRule"))
    {
        if (p.unit.isNotEmpty())
            break;
        if (rule->hasAttribute ("paramType") && rule->getStringAttribute ("paramType") != p.paramType)
            continue;
        if (p.minimum < rule->getDoubleAttribute ("from", -1.0e9) || p.maximum > rule->getDoubleAttribute ("to", 1.0e9)
            || p.maximum < rule->getDoubleAttribute ("atLeast", -1.0e9))
            continue;
        if (plain && rule->getStringAttribute ("plain") == "keep")
            continue;
        if (std::regex_search (name.toStdString(), std::regex (rule->getStringAttribute ("pattern").toStdString())))
            p.unit = rule->getStringAttribute ("unit");
    }

    if (p.unit == "Hz" && p.minimum >= 10.0)
        p.precision = 0;
    if ((p.unit == "%" || p.unit == "ms") && p.maximum - p.minimum >= 100.0)
        p.precision = juce::jmin (p.precision, 1);
    return p;
}

void writeParameter (juce::XmlElement& e, const ParamSpec& shape, const juce::String& name, int k, const Input& input,
                     const ModelTables& tables, int generation)
{
    const auto p = readableShape (shape, name, input, generation);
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
    const std::vector<ParamSpec>& shapes;
    std::map<juce::String, juce::String> finePairs;     // high word -> low word
    juce::StringArray lowWords;

    PagePlanner (const Input& in, const ModelTables& t, const ModelType& m, const juce::StringArray& n,
                 const juce::StringArray& l, const std::vector<ParamSpec>& s, int g)
        : input (in), tables (t), model (m), type (in.types.at (m.type)), names (n), labels (l), generation (g), shapes (s)
    {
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

    /*  The first page carries what a player reaches for first: the input's Lead names those
        parameters (the ones a variant shows come first, in that order) and the first page's name. */
    editorpages::Variant lead (editorpages::Variant v) const
    {
        for (auto* e : input.elements ("Lead", generation))
        {
            if (e->getIntAttribute ("type") != model.type)
                continue;
            std::vector<editorpages::Control> first;
            for (auto& name : juce::StringArray::fromTokens (e->getStringAttribute ("parameters"), ",", ""))
                for (auto& g : v.groups)
                {
                    auto it = std::find_if (g.controls.begin(), g.controls.end(), [&name] (auto& c) { return c.parameterName == name; });
                    if (it != g.controls.end())
                    {
                        first.push_back (*it);
                        g.controls.erase (it);
                        break;
                    }
                }
            v.groups.erase (std::remove_if (v.groups.begin(), v.groups.end(), [] (auto& g) { return g.controls.empty(); }), v.groups.end());
            if (v.groups.empty())
                v.groups.push_back ({});
            auto& front = v.groups.front();
            front.controls.insert (front.controls.begin(), first.begin(), first.end());
            front.name = e->getStringAttribute ("page");
        }
        return v;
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
            // What no tab of the first generation holds makes pages of its own, named by what
            // they hold.
            editorpages::Group rest;
            for (int k : all)
                if (! placed[(size_t) k] && shown (k) && ! inMixer (k))
                    rest.controls.push_back (controlOf (k));
            if (! rest.controls.empty() || v.groups.empty())
                v.groups.push_back (rest);
            result.push_back (lead (v));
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
            result.push_back (lead ({ type.name, groupsOf (tabs, all), mixerOf (all) }));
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
            result.push_back (lead ({ valueNames[(int) v], groupsOf (perValue[v], always), mixerOf (members) }));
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

/*  Every type's labels, names and shapes, settled together: a second-generation parameter takes
    its shape by its symbol, and one that nothing shapes (a word the model cannot name) is named a
    spare word, so that no page offers it; one the first generation's page labels takes that
    label where nothing else names it.                                                         */
struct Settled
{
    std::map<int, juce::StringArray> labels, names;
    std::map<int, std::vector<ParamSpec>> shapes;
};

Settled settle (const Input& input, const ModelTables& tables, int generation)
{
    Settled s;
    s.labels = parameterLabels (input, tables);
    s.names = parameterNames (input, tables, s.labels, generation);
    const auto placeholder = input.unnamed->getStringAttribute ("prefix");
    for (auto& model : tables.types)
    {
        const auto& type = input.types.at (model.type);
        auto& names = s.names[model.type];
        auto& labels = s.labels[model.type];
        auto& shapes = s.shapes[model.type];
        for (int k = 0; k < model.parameterCount; ++k)
            shapes.push_back (parameterShape (input, type, model, tables, k, generation, names[k]));
        if (generation != 2)
            continue;

        const auto firstLabels = input.firstGenerationLabelOf.find (model.type);
        for (int k = 0; k < model.parameterCount; ++k)
            if (shapes[(size_t) k].source == ParamSpec::Source::unknown)
            {
                juce::String spare = type.family + "_SPARE" + juce::String (k);
                while (names.contains (spare) || findParameterSymbol (spare) >= 0)
                    spare << "_";
                names.set (k, spare);
                labels.set (k, "SPARE " + juce::String (k));
            }
            else if (labels[k].isEmpty() || labels[k].startsWith (placeholder))
            {
                if (firstLabels != input.firstGenerationLabelOf.end())
                    if (auto it = firstLabels->second.find (names[k]); it != firstLabels->second.end())
                        labels.set (k, it->second);
            }
    }
    return s;
}

/*  A type whose parameters serve some of its types only (the reverb's springs): one variant per
    value of the type parameter, each without what its value does not use, so that a hall shows
    no spring controls. The input's TypeUses names the parameters and the values that use them. */
std::vector<editorpages::Variant> splitByTypeUses (std::vector<editorpages::Variant> variants, const Input& input,
                                                  const ModelType& model, const TypeSpec& type,
                                                  const std::vector<ParamSpec>& shapes, const ModelTables& tables, int generation)
{
    if (variants.size() != 1 || type.typeParam < 0 || type.typeParam >= model.parameterCount)
        return variants;
    for (auto* rule : input.elements ("TypeUses", generation))
    {
        if (rule->getIntAttribute ("type") != model.type)
            continue;
        const auto values = itemTexts (shapes[(size_t) type.typeParam], input, tables, generation);
        if (values.size() < 2)
            continue;
        const auto parameters = juce::StringArray::fromTokens (rule->getStringAttribute ("parameters"), ",", "");
        const auto users = juce::StringArray::fromTokens (rule->getStringAttribute ("values"), ",", "");
        std::vector<editorpages::Variant> split;
        for (auto& value : values)
        {
            auto v = variants.front();
            v.name = value;
            if (! users.contains (value))
            {
                for (auto& g : v.groups)
                    g.controls.erase (std::remove_if (g.controls.begin(), g.controls.end(),
                                                      [&] (const auto& c) { return parameters.contains (c.parameterName); }),
                                      g.controls.end());
                v.groups.erase (std::remove_if (v.groups.begin(), v.groups.end(), [] (const auto& g) { return g.controls.empty(); }),
                                v.groups.end());
                if (v.groups.empty())
                    v.groups.push_back ({});
            }
            split.push_back (v);
        }
        return split;
    }
    return variants;
}

void writeEditorControls (juce::XmlElement& layouts, const Input& input, const ModelTables& tables, const ModelType& modelType,
                          const juce::StringArray& names, const juce::StringArray& labels, const std::vector<ParamSpec>& shapes,
                          int generation)
{
    const auto& type = input.types.at (modelType.type);
    auto* controls = layouts.createNewChildElement ("EditorControls");
    controls->setAttribute ("name", type.name);
    controls->setAttribute ("typeParameter", type.typeParam >= 0 && type.typeParam < modelType.parameterCount
                                                 ? names[type.typeParam] : juce::String());

    PagePlanner planner (input, tables, modelType, names, labels, shapes, generation);
    auto variants = splitByTypeUses (planner.variants(), input, modelType, type, shapes, tables, generation);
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

std::unique_ptr<juce::XmlElement> buildConfig (const Input& input, const juce::XmlElement& model, const ModelTables& tables,
                                               const Settled& settled, int generation)
{
    const auto& labels = settled.labels;
    const auto& names = settled.names;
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

        writeEditorControls (*layouts, input, tables, modelType, typeNames, labels.at (modelType.type), settled.shapes.at (modelType.type),
                             generation);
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

std::unique_ptr<juce::XmlElement> buildProfile (const Input& input, const juce::XmlElement& model, const ModelTables& tables,
                                                const Settled& settled, int generation)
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
        juce::XmlElement* effect = nullptr;
        if (generation == 2)
        {
            effect = profile->createNewChildElement ("Effect");
            effect->setAttribute ("effectType", type.name);
            effect->setAttribute ("typeID", modelType.type);
            effect->setAttribute ("effectID", effectId);
            effect->setAttribute ("variantParamID", type.typeParam);
            holder = effect->createNewChildElement ("Variant");
            holder->setAttribute ("effectVariantID", 0);
        }

        for (int k = 0; k < modelType.parameterCount; ++k)
        {
            const auto& spec = settled.shapes.at (modelType.type)[(size_t) k];
            auto* p = holder->createNewChildElement ("Parameter");
            if (generation == 1)
            {
                p->setAttribute ("effectType", type.name);
                p->setAttribute ("typeID", modelType.type);
                p->setAttribute ("effectID", effectId);
            }
            writeParameter (*p, spec, settled.names.at (modelType.type)[k], k, input, tables, generation);
        }

        /*  The engine looks a default up in the variant the type parameter holds, and a variant
            the profile lacks gives 0 for everything (a model change would put DRIVE at its
            bottom). Every value of the type parameter is a variant; the same defaults hold in
            each, and a default of 0 is what a missing entry gives anyway.                   */
        if (effect != nullptr && type.typeParam >= 0 && type.typeParam < modelType.parameterCount)
        {
            const auto& selector = settled.shapes.at (modelType.type)[(size_t) type.typeParam];
            const int values = selector.paramType == "INT" ? itemTexts (selector, input, tables, generation).size() : 0;
            const int first = selector.rawRange ? (int) selector.minimum : 0;
            for (int v = first + 1; v < first + values; ++v)
            {
                auto* variant = effect->createNewChildElement ("Variant");
                variant->setAttribute ("effectVariantID", v);
                for (int k = 0; k < modelType.parameterCount; ++k)
                    if (const auto& spec = settled.shapes.at (modelType.type)[(size_t) k]; (int) spec.defaultValue != 0 && k != type.typeParam)
                    {
                        auto* p = variant->createNewChildElement ("Parameter");
                        p->setAttribute ("paramID", k);
                        p->setAttribute ("default", spec.paramType == "INT" ? juce::String ((int) spec.defaultValue) : realText (spec.defaultValue));
                    }
            }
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
    const auto settled = settle (input, first, 1);
    input.firstGenerationLabels = settled.labels;
    const auto& names = settled.names;
    const auto placeholder = input.unnamed->getStringAttribute ("prefix");
    for (auto& model : first.types)
    {
        input.firstGenerationBypass[model.type] = model.bypassParameter;
        for (int k = 0; k < model.parameterCount; ++k)
        {
            const auto& name = names.at (model.type)[k];
            if (auto text = minimumTextOf (input, model, name, k, 1); text.isNotEmpty())
                input.firstGenerationMinimumTexts[name] = text;
            const auto& shape = settled.shapes.at (model.type)[(size_t) k];
            if (shape.source != ParamSpec::Source::unknown)
                input.firstGenerationShapes[model.type][name] = shape;
            const auto& label = settled.labels.at (model.type)[k];
            if (label.isNotEmpty() && ! label.startsWith (placeholder) && ! label.startsWith ("SPARE"))
                input.firstGenerationLabelOf[model.type][name] = label;
        }
    }

    for (auto& model : first.types)
    {
        PagePlanner planner (input, first, model, names.at (model.type), input.firstGenerationLabels.at (model.type),
                             settled.shapes.at (model.type), 1);
        const auto variants = planner.variants();
        // The tabs of every variant, a tab's members gathered over the variants that have it.
        auto& groups = input.firstGenerationGroups[model.type];
        for (auto& v : variants)
            for (auto& g : v.groups)
            {
                if (g.name.isEmpty())
                    continue;
                auto it = std::find_if (groups.begin(), groups.end(), [&g] (auto& known) { return known.first == g.name; });
                if (it == groups.end())
                    it = groups.insert (groups.end(), { g.name, {} });
                for (auto& c : g.controls)
                    it->second.addIfNotAlreadyThere (c.parameterName);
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
    const bool printSources = argc == 4 && juce::String (argv[3]) == "--sources";
    if (argc != 3 && ! printSources)
    {
        std::fprintf (stderr, "usage: orvo_configgen <model_input.xml> <program folder> [--sources]\n");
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

        const auto settled = settle (input, tables, generation);
        if (printSources && generation == 2)
            for (auto& t : tables.types)
            {
                int count[4] = {};
                for (auto& shape : settled.shapes.at (t.type))
                    ++count[(int) shape.source];
                std::printf ("%-16s model %3d  input %3d  first generation %3d  hidden %3d\n", input.types.at (t.type).name.toRawUTF8(),
                             count[0], count[1], count[2], count[3]);
            }
        auto config = buildConfig (input, *model, tables, settled, generation);
        auto profile = buildProfile (input, *model, tables, settled, generation);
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
