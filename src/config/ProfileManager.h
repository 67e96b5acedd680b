#pragma once

#include "config/iResourceManager.h"
#include "config/ParameterInfo.h"
#include <juce_gui_extra/juce_gui_extra.h>
#include <atomic>
#include <functional>
#include <unordered_map>
#include <vector>

// The second generation's cabinet counts, written at every second-generation profile load.
extern std::atomic<int> factoryCabCount;
extern std::atomic<int> userCabCount;
extern std::atomic<int> totalCabCount;

/*  The parameter profile of the current model and firmware version: every parameter's kind,
    range, default, precision, unit and value texts, and the processor's cabinet list. The
    manager picks the profile file, derives per-type tables and the cabinet names from it and
    answers the editor's, the engine's and the asset library's lookups.                        */
class ProfileManager : public juce::FileBasedDocument,
                       public iResourceManager
{
public:
    // The current protocol host as the profile sees it: the processor's own cabinet names.
    class CabinetNameHost
    {
    public:
        virtual ~CabinetNameHost() = default;
        virtual void requestCabNames (int cabinet) = 0;   // -1: all of them
        virtual juce::String getCabName (int cabinet) = 0;
    };

    // Answers the current host, or null while there is none. Wired by the device link.
    using HostProvider = std::function<CabinetNameHost*()>;

    // Told after every successful load, once the tables are derived (the engine takes its copy
    // of the parameter rules here, before the configuration re-initialises it).
    using LoadedHandler = std::function<void()>;

    static constexpr int firstGenerationFactoryCabs = 10;

    ProfileManager();
    ~ProfileManager() override;

    juce::String getResourceName() const override   { return "ProfileManager"; }

    void setHostProvider (HostProvider provider)   { hostProvider = std::move (provider); }
    void setLoadedHandler (LoadedHandler handler)  { loadedHandler = std::move (handler); }

    // Picks and loads the profile for the current model and firmware version, then derives the
    // tables. False when no profile could be loaded; the tables keep what they held.
    bool loadProfileForModel();
    juce::File getProfileFileForModel() const;

    juce::XmlElement* getProfileXml() const noexcept   { return root.get(); }

    bool getParameterInfo (int effectType, int paramID, ParameterInfo& info) const;
    juce::String getValueLabel (int valueIndex, int paramID) const;
    juce::String getCabName (int cabNumber, bool fallBackToProfile) const;
    juce::String getUserCabName (int userCabNumber, bool fallBackToProfile) const;
    int getTypeParameterId (int effectType) const;
    int getCachedTypeParameterId (int effectType) const;
    bool isParameterSticky (int effectType, int paramID) const;

    int countParameters (int key, bool byTypeID) const;
    int countEffects() const;
    int countVariantParameters (const juce::String& effectTypeName, int variant) const;
    double getParameterDefault (const juce::String& effectTypeName, int variant, int paramID) const;

    // Second generation, by type number: the default of parameter paramID in the variant of that
    // number of the first Effect of the type (0 when any of them is missing), and the variant
    // numbers that Effect lists, in document order.
    double getDefaultValue (int effectType, int paramID, int variant) const;
    std::vector<int> getVariantIds (int effectType) const;
    int getCabParameterValueCount() const;

    /*  Second generation: an attribute of parameter paramID inside the variant typeValue of an
        Effect of the type (every Effect of the type is searched, first match wins; a missing
        attribute reads 0). 0 with another model selected or when nothing matches.             */
    double getParameterAttribute (int effectType, int paramID, int typeValue, const juce::String& attribute) const;
    double getMinimumValue (int effectType, int paramID, int typeValue) const;
    double getMaximumValue (int effectType, int paramID, int typeValue) const;

    /*  Second generation: the Parameter elements of one variant of a type by paramID, found in
        one pass for a caller that asks after every parameter (the engine's install, which
        asked one at a time and spent most of the start-up searching): `defaults` as
        getDefaultValue finds them, `ranged` as getParameterAttribute does. Empty with another
        model selected; valid until the profile is loaded again.                              */
    struct VariantParameters
    {
        std::unordered_map<int, const juce::XmlElement*> defaults, ranged;
    };
    VariantParameters getVariantParameters (int effectType, int variant) const;

    // The per-type tables; every index outside them answers 0, false or empty.
    int getParameterCount (int effectType) const;
    bool getStickyFlag (int effectType, int paramIndex) const;
    juce::String getTypeParameterName (int effectType) const;
    int getNumEffectTypes() const noexcept   { return (int) parameterCounts.size(); }
    const juce::StringArray& getCabNames() const noexcept   { return cabNames; }

    // Document hooks.
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

    static juce::File getApplicationFolder();

    ORVO_DECLARE_SINGLETON (ProfileManager)

private:
    static bool isSecondGeneration();
    const juce::XmlElement* findSecondGenerationParameter (int effectType, int paramID) const;
    const juce::XmlElement* firstEffectOfType (int effectType) const;
    const juce::XmlElement* findFirstGenerationParameter (int effectType, int paramID) const;
    static void fillFromParameter (const juce::XmlElement& parameter, int effectType, int paramID,
                                   const juce::String& zeroText, ParameterInfo& info);
    CabinetNameHost* currentHost() const;
    void deriveTables();
    int countUserCabs (const ParameterInfo& cab) const;
    int countFactoryCabs (const ParameterInfo& cab) const;

    std::unique_ptr<juce::XmlElement> root;
    std::vector<int> parameterCounts;
    std::vector<int> typeParameterIds;
    juce::StringArray typeParameterNames;
    std::vector<std::vector<bool>> stickyFlags;   // sized from the profile: [type][parameter]
    juce::StringArray cabNames;
    HostProvider hostProvider;
    LoadedHandler loadedHandler;

    JUCE_DECLARE_NON_COPYABLE (ProfileManager)
};
