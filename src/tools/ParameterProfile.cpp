#include "tools/ParameterProfile.h"
#include "config/ConfigManager.h"
#include "config/FileWriting.h"
#include "platform/SpecialFolders.h"
#include <cstdio>

namespace ParameterProfile
{
juce::String kindName (int kind)
{
    switch (kind)
    {
        case stepped:     return "INT";
        case linear:      return "LIN";
        case logarithmic: return "LOG";
        case sixteenBit:  return "16B";
        default:          return {};
    }
}

juce::String formatReal (double value)
{
    char text[48];
    std::snprintf (text, sizeof (text), "%.9g", value == 0.0 ? 0.0 : value);
    return text;
}

juce::File fileFor (int model, int major, int minor)
{
    const auto modelName = ConfigManager::getModelName (model);
    return platform::programFolder().getChildFile ("Profiles").getChildFile (modelName)
               .getChildFile (modelName + "_" + juce::String (major).substring (0, 10) + "_"
                              + juce::String (minor).substring (0, 10) + ".profile");
}

namespace
{
    std::unique_ptr<juce::XmlElement> makeRoot (int model, int major, int minor)
    {
        auto root = std::make_unique<juce::XmlElement> ("PROFILE");
        root->setAttribute ("model", model);
        root->setAttribute ("majorVersion", major);
        root->setAttribute ("minorVersion", minor);
        return root;
    }

    // The range, precision, unit, count and value texts, as both generations write them.
    void setScale (juce::XmlElement& p, const ProfiledParameter& e)
    {
        if (e.kind == stepped)
        {
            p.setAttribute ("minimum", e.minimumRaw);
            p.setAttribute ("maximum", e.maximumRaw);
        }
        else
        {
            p.setAttribute ("minimum", formatReal (e.minimumShown));
            p.setAttribute ("maximum", formatReal (e.maximumShown));
        }
        p.setAttribute ("precision", e.kind == stepped ? 0 : e.precision);
        p.setAttribute ("unit", e.unit);
        p.setAttribute ("numVals", e.kind == stepped ? e.items.size() : e.numValues);
        if (e.kind == stepped)
            for (int i = 0; i < e.items.size(); ++i)
                p.setAttribute ("item" + juce::String (i), e.items[i]);
    }
}

std::unique_ptr<juce::XmlElement> buildSecondGeneration (const std::vector<ProfiledParameter>& entries, int major, int minor,
                                                         const std::function<int (const juce::String&)>& variantParameterOf)
{
    auto root = makeRoot (3, major, minor);
    juce::XmlElement* effect = nullptr;
    juce::XmlElement* variant = nullptr;

    for (auto& e : entries)
    {
        if (effect == nullptr || effect->getIntAttribute ("typeID") != e.typeId)
        {
            effect = root->createNewChildElement ("Effect");
            effect->setAttribute ("effectType", e.typeName);
            effect->setAttribute ("typeID", e.typeId);
            effect->setAttribute ("effectID", e.effectId);
            effect->setAttribute ("variantParamID", variantParameterOf ? variantParameterOf (e.typeName) : -1);
            variant = nullptr;
        }
        if (variant == nullptr || variant->getIntAttribute ("effectVariantID") != e.variant)
        {
            variant = effect->createNewChildElement ("Variant");
            variant->setAttribute ("effectVariantID", e.variant);
        }

        auto* p = variant->createNewChildElement ("Parameter");
        p->setAttribute ("paramID", e.paramId);
        p->setAttribute ("paramType", kindName (e.kind));
        p->setAttribute ("default", e.defaultRaw);
        setScale (*p, e);
    }
    return root;
}

std::unique_ptr<juce::XmlElement> buildFirstGeneration (int model, const std::vector<ProfiledParameter>& entries, int major, int minor)
{
    auto root = makeRoot (model, major, minor);
    for (auto& e : entries)
    {
        auto* p = root->createNewChildElement ("Parameter");
        p->setAttribute ("effectType", e.typeName);
        p->setAttribute ("effectID", e.effectId);
        p->setAttribute ("paramType", kindName (e.kind));
        p->setAttribute ("paramID", e.paramId);
        p->setAttribute ("default", e.defaultRaw);
        setScale (*p, e);
    }
    return root;
}

bool write (const juce::XmlElement& profile, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    const auto text = profile.toString (format).toStdString();
    return FileWriting::replaceWithBytes (file, text.data(), text.size());
}
} // namespace ParameterProfile
