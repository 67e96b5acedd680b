/*  Builds the model configurations (Configs/<Model>/default.orvoml) and parameter profiles
    (Profiles/<Model>/default.profile) that ship beside the program, from the firmware model's
    tables and the decisions in model_input.xml.

    usage: orvo_configgen <model_input.xml> <program folder>                                    */

#include "ModelTables.h"
#include "engine/core/engine_types.h"
#include "config/XmlReader.h"
#include <juce_core/juce_core.h>
#include <cstdlib>
#include <map>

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
    int typeParam = -1;
    std::map<int, const juce::XmlElement*> params;
};

struct Input
{
    std::unique_ptr<juce::XmlElement> xml;
    std::map<int, TypeSpec> types;
    const juce::XmlElement* unnamed = nullptr;
    juce::String bypassName;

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

/*  Parameter names, decided once for every type: the label the model's page shows for the
    parameter; else the name the input gives; else the common group's name for the kind the
    model's descriptor gives; else "BYPASS" for the type's bypass parameter; else "PARAM n". A label a page shows for several parameters of one type (a band's "FREQ")
    names each of them with its ordinal ("FREQ 1", "FREQ 2"). The readers find a type's variant
    parameter by its name in the first parameter list that has it, so a variant parameter whose
    name another type uses too is named after its type ("AMP TYPE").                          */
std::map<int, juce::StringArray> parameterNames (const Input& input, const ModelTables& tables)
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

    for (auto& model : tables.types)
    {
        const int t = input.types.at (model.type).typeParam;
        if (t < 0 || t >= model.parameterCount)
            continue;
        auto& name = names[model.type].getReference (t);
        bool shared = false;
        for (auto& [otherType, list] : names)
            for (int k = 0; k < list.size(); ++k)
                shared |= (otherType != model.type || k != t) && list[k] == name;
        if (shared)
            name = input.types.at (model.type).name.toUpperCase() + " " + name;
    }
    return names;
}

void writeParameter (juce::XmlElement& e, const ParamSpec& p, int k, const Input& input, const ModelTables& tables, int generation)
{
    e.setAttribute ("paramID", k);
    e.setAttribute ("paramType", p.paramType);

    if (p.paramType == "INT")
    {
        juce::StringArray items = p.texts.isEmpty() && p.items != "offOn" ? valueTexts (p.items, input, generation) : p.texts;
        if (p.items == "offOn")
            for (auto& t : tables.offOnTexts)
                items.add (t);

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

std::unique_ptr<juce::XmlElement> buildConfig (const Input& input, const juce::XmlElement& model, const ModelTables& tables, int generation)
{
    const auto names = parameterNames (input, tables);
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
    config->createNewChildElement ("PageLayouts");
    config->createNewChildElement ("WidgetStyles");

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

        for (int k = 0; k < modelType.parameterCount; ++k)
        {
            auto* p = list->createNewChildElement ("EffectParameter");
            p->setAttribute ("name", names.at (modelType.type)[k]);
            p->setAttribute ("id", k);
        }

        auto* controls = layouts->createNewChildElement ("EditorControls");
        controls->setAttribute ("name", type.name);
        if (type.typeParam >= 0 && type.typeParam < modelType.parameterCount)
            controls->setAttribute ("typeParameter", names.at (modelType.type)[type.typeParam]);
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

    int written = 0;
    for (auto* model : input.xml->getChildWithTagNameIterator ("Model"))
    {
        const int generation = model->getIntAttribute ("generation");
        const auto& tables = generation == 1 ? first : generation == 2 ? second : none;
        const auto name = model->getStringAttribute ("name");

        // The types as this generation sees them: a Param with a generation belongs to that one only.
        input.types.clear();
        for (auto* t : input.xml->getChildWithTagNameIterator ("Type"))
        {
            auto& spec = input.types[t->getIntAttribute ("id")];
            spec.name = t->getStringAttribute ("name");
            spec.typeParam = t->getIntAttribute ("typeParam", -1);
            for (auto* p : t->getChildWithTagNameIterator ("Param"))
                if (! p->hasAttribute ("generation") || p->getIntAttribute ("generation") == generation)
                    spec.params[p->getIntAttribute ("id")] = p;
        }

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
