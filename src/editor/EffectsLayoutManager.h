#pragma once

#include "device/protocol/iProtocolClock.h"
#include "device/protocol/KestrixProtocolRecords.h"
#include "uiframe/iSkinableComponent.h"
#include "device/link/iKestrixMidiProtocolClient.h"
#include "widgets/KestrixFunctors.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

class KestrixFilter;
class ConfigManager;
class SkinManager;
class KestrixGraph;
class KestrixDisplayMenu;
class KestrixToggleButton;
class EffectsComponent;
class ProfileManager;
class iKestrixMidiProtocol;
class iKestrixWidget;
struct GraphDescriptor;
struct ParameterInfo;
struct EditorControlSpec;
struct EditorControlsSpec;
struct modifier_row;
struct modifier2_record;

/*  The editor panel of the effect block selected in the grid: the area below the effect selector
    bar in which one page of an effect's controls is shown. A page is data: the configuration says
    which pages and controls an effect has, the skin says where and how they are drawn, and
    buildPage turns the two into child widgets bound to the effect's parameters.

    The panel owns everything on the page as its children; only the graph is remembered by pointer.
    Loading an effect fills the fields the factory reads (effect id, variant, layout, widget style,
    subtype parameter); the selector bar's subtype menu, when there is one, gives the subtype.   */
class EffectsLayoutManager : public juce::Component,
                             public juce::ChangeListener,
                             public juce::Button::Listener,
                             public juce::MultiTimer,
                             public iSkinableComponent,
                             public iKestrixMidiProtocolClient
{
public:
    EffectsLayoutManager (KestrixFilter* document, ConfigManager* configManager, SkinManager* skinManager);
    ~EffectsLayoutManager() override;

    //==============================================================================
    // The effect pool's answers for a device effect id: the type name ("Dummy" when the pool
    // lacks the id or there is no configuration) and the type id (-1 then).
    static void getEffectTypeName (int effectId, juce::String& typeName);
    static int getEffectTypeId (int effectId);

    //==============================================================================
    /*  Makes the effect of this device id the one the panel edits: its configuration entry (by the
        pool's type name), first variant, effect layout, widget style and subtype parameter id.
        False, and nothing changed, when the entry, its layout or its style is missing. It builds
        no page: selectPage or buildPage does.                                                    */
    bool loadEffect (int effectId);

    // Chooses variant `index` of the loaded effect (the first one for an index outside them) and
    // builds its first page.
    void selectPage (int variantIndex);

    // Builds the page of that name of the current variant (see the page choice in the .cpp).
    void buildPage (const juce::String& pageName);

    // The selector bar's menus; the factory reads the subtype from the second. Not owned.
    void setSelectorMenus (KestrixDisplayMenu* typeMenu, KestrixDisplayMenu* subtypeMenu);

    //==============================================================================
    // Panel: loading, pages, skin and protocol (EffectsLayoutManager.cpp).

    /*  Loads the editor of a device effect id. kind: 0 reload, 1 new block placed, 2 block
        selected, 3 block pasted. Decides whether the processor is polled, finds the effect's
        entry, layout and style, fills the selector bar's menus and X/Y toggle, then either asks
        the processor for the type first (timer 2) or shows a page at once.                      */
    void loadEffectEditor (int effectId, int kind);

    // The selector bar's widgets, handed over by the bar whenever it rebuilds them (null when the
    // layout has none). The panel listens to them only from loadEffectEditor on.
    void setSelectorWidgets (KestrixDisplayMenu* typeMenu, KestrixDisplayMenu* subtypeMenu,
                             KestrixToggleButton* xyToggle);
    KestrixDisplayMenu* getTypeMenu() const noexcept         { return typeMenu; }
    KestrixDisplayMenu* getSubtypeMenu() const noexcept      { return subtypeMenu; }
    KestrixToggleButton* getXYToggle() const noexcept        { return xyToggle; }

    // The selector bar that owns the panel: the parent, taken the first time it is asked when it
    // is an EffectsComponent; null otherwise.
    EffectsComponent* getEffectsComponent();

    /*  The X/Y toggle follows the loaded block: on the second generation it shows the block's
        current set and is shown only for blocks that keep two sets; elsewhere it is hidden.    */
    void showXYState();

    // The tempo changed: every widget is set from the document again.
    void onTempoChanged();

    void applySkin() override;
    void connectToCurrentProtocol() override;

    // Never called by the program; kept so that a page can be shown by names.
    void buildVariantPages (const juce::String& variantName);
    void loadEffectEditorByType (const juce::String& typeName);
    int findEffectIdByType (const juce::String& typeName) const;
    static int noEffectId (const juce::String& ignored);

    /*  Whether a load reads values back from the processor: only on the second generation, with
        a protocol, when the polling settings allow it over USB. The type is asked first for a
        newly placed block or a selected one, as the settings say, but not when the block
        selected is the one loaded last; edits are followed by a poll as the settings say.       */
    struct PollingDecision { bool enabled = false, typeQuery = false, afterEdit = false; };
    static PollingDecision decidePolling (bool secondGeneration, bool hasProtocol, int kind,
                                          int effectId, int previousEffectId);

    // What the last load decided (tests, the change path and the poll).
    int getEffectType() const noexcept                       { return effectType; }
    int getPreviousEffectId() const noexcept                 { return previousEffectId; }
    int getLoadKind() const noexcept                         { return loadKind; }
    bool isPollingEnabled() const noexcept                   { return pollingEnabled; }
    bool isTypeQueryPending() const noexcept                 { return typeQueryPending; }
    bool isPollAfterEdit() const noexcept                    { return pollAfterEdit; }
    bool isPollingIdle() const noexcept                      { return pollingIdle; }
    void setPollingIdle (bool idle) noexcept                 { pollingIdle = idle; }
    iKestrixMidiProtocol* getProtocol() const noexcept       { return protocol; }
    const juce::StringArray& getLastPageNames() const noexcept   { return lastPageNames; }

    static constexpr int typeQueryTimer = 2;
    static constexpr int typeQueryDelayMs = 666;
    // --- end of panel block

    //==============================================================================
    // What the last build made (tests, the gallery, the shipped-data walk).
    bool isPageBuilt() const noexcept                        { return pageBuilt; }
    const juce::String& getGraphName() const noexcept        { return graphName; }
    KestrixGraph* getGraph() const noexcept                  { return graph; }
    GraphDescriptor* getGraphDescriptor() const noexcept     { return graphDescriptor; }
    // The page's controls (every child that is an iKestrixWidget), in the order they were built.
    std::vector<iKestrixWidget*> getWidgets() const;
    // The page tabs, in the order they were made (left to right; their z-order is the stacking).
    std::vector<juce::Button*> getTabs() const;
    const juce::Image& getBackgroundImage() const noexcept   { return background; }
    juce::Point<int> getBackgroundPosition() const noexcept  { return { backgroundX, backgroundY }; }

    int getEffectId() const noexcept                         { return effectId; }
    int getSubtypeValue() const noexcept                     { return subtypeValue; }
    int getSubtypeParameterId() const noexcept               { return subtypeParameterId; }
    const juce::String& getLayoutName() const noexcept       { return layoutName; }
    const juce::XmlElement* getEffectVariants() const noexcept     { return effectVariants; }
    const juce::XmlElement* getCurrentVariant() const noexcept     { return currentVariant; }
    const juce::XmlElement* getEffectLayout() const noexcept       { return effectLayout; }
    const juce::XmlElement* getWidgetStyle() const noexcept        { return widgetStyle; }
    const juce::XmlElement* getPageLayouts() const noexcept        { return pageLayouts; }

    //==============================================================================
    // Sets every widget of the page from the document's current values.
    void refreshWidgetValues (juce::ChangeBroadcaster* source);

    // ---- Refresh, meters and modifier markers (EffectsLayoutManagerRefresh.cpp) ----------------
    // The meter's level read from the document (by its parameter symbol) and shown on 0..1.
    void updateMeterWidget (iKestrixWidget* meter);
    // The widgets that a moving modifier drives show its value; a modifier on a block's bypass is
    // attached to (or taken from) the block in the signal-chain model. First generation: the 17
    // rows; second: the 24 records of modifier ids 100..123. Null does nothing.
    void updateModifierMarkers (const modifier_row* rows);
    void updateModifierMarkers2 (const modifier2_record* records);
    // The form and the engine table of the model in use.
    void updateModifierMarkersOfCurrentModel();

    // A level of 0..1 as a meter position: -30 dB and below (and silence) read 0, 0 dB reads 1.
    static double meterPositionForLevel (double level);
    // Where a knob with a zero text stands for v in 0.098..10: 0..254 on a logarithmic scale.
    static double zeroTextKnobPosition (double v);
    // The wah's frequency knob: lo and hi the sweep's ends for the bounds f1 and f2 (0..254), and
    // where the frequency that x (0..254) selects between them lies on the fixed 200..4000 scale.
    struct WahKnobScale { float lo = 0.0f, hi = 0.0f, position = 0.0f; };
    static WahKnobScale wahKnobScale (float x, float f1, float f2);
    // --- end of refresh block

    void paint (juce::Graphics&) override;
    void resized() override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;

    // Timer ids.
    static constexpr int delayedRefreshTimer = 5;
    static constexpr int graphRedrawTimer = 6;
    static constexpr int graphRedrawPeriodMs = 500;

    // ---- Change path and polling (EffectsLayoutManagerChange.cpp, EffectsLayoutManagerPoll.cpp) ----
    /*  The panel's timers run on a clock that tests can drive: these hide juce::MultiTimer's own,
        so every timer the panel starts (whoever starts it) goes through the clock's timer set and
        lands in timerCallback. Null: the real clock.                                             */
    void setPanelClock (std::shared_ptr<iProtocolClock> clock);
    void startTimer (int timerId, int intervalMs);
    void stopTimer (int timerId);
    bool isTimerRunning (int timerId) const;

    // Arms a read-back pass of the loaded effect's values (second generation, polling enabled):
    // the first question goes delayMs later, each next one intervalMs after a reply.
    void scheduleParameterRequest (int intervalMs, int delayMs);
    // Takes the reply to the parameter just asked (-1: none) and asks the next one, or ends.
    void pollNextParameter (int repliedParameterId);

    bool isPollArmed() const noexcept                  { return pollArmed; }
    bool isRepollPass() const noexcept                 { return repollPass; }
    int getPolledParameterId() const noexcept          { return polledParameterId; }
    int getPollCount() const noexcept                  { return pollCount; }
    int getReceivedCount() const noexcept              { return receivedCount; }
    int getLastChangedParameterId() const noexcept     { return lastChangedParameterId; }

    // Whether a change of this parameter has the page refreshed from the document 333 ms later.
    static bool isDelayedRefreshTrigger (int effectId, int parameterId, bool midiControllerWidget, bool secondGeneration);

    // How long a poll question may stay unanswered before the pass is given up.
    static int getPollTimeoutMs();

    static constexpr int pollStartTimer = 0, pollQuestionTimer = 1, repollTimer = 4,
                         lowByteTimer = 7, lowByteZeroTimer = 8, pollTimeoutTimer = 9;
    static constexpr int delayedRefreshMs = 333, lowByteDelayMs = 100, repollDelayMs = 600,
                         selectorPollDelayMs = 733;
    // ---- end of change path and polling

protected:
    // graphName emptied, pageBuilt cleared, the graph and every child deleted.
    void clearPage();

    // Re-reads the skin's EffectLayouts, PageLayouts and WidgetStyles sections.
    void takeSkinSections();

    //==============================================================================
    bool pollingIdle = false;
    ConfigManager* configManager = nullptr;
    SkinManager* skinManager = nullptr;
    juce::String layoutName;
    juce::String firstVariantName;
    bool pageBuilt = false;
    juce::String graphName;
    KestrixGraph* graph = nullptr;            // a child: deleted with the others
    int effectId = -1;
    KestrixFilter* filter = nullptr;
    juce::Image background;
    int backgroundX = 0, backgroundY = 0;
    GraphDescriptor* graphDescriptor = nullptr;
    std::unique_ptr<TMidiFunctor<KestrixFilter>> midiControllerFunctor;
    juce::StringArray lastPageNames;
    int subtypeValue = -1;
    int subtypeParameterId = -1;
    bool typeQueryPending = false;
    // ---- Change path and poll state (EffectsLayoutManagerChange.cpp, EffectsLayoutManagerPoll.cpp) ----
    int lastChangedParameterId = -1;
    juce::Component::SafePointer<juce::Component> pendingSecondaryWidget;   // first generation's low byte
    bool repollPass = false;
    bool pollArmed = false;
    int pollInterval = 1;
    juce::Array<int> parameterStates;     // per parameter index: 0 unmarked, 1 to ask, 2 received
    int pollCount = 0;
    int pagedParameterCount = -1;
    int receivedCount = 0;
    int polledParameterId = -1;
    int pollEffectId = -1;
    KestrixParameterValue lastReply;
    std::shared_ptr<iProtocolClock> panelClock;
    mutable std::unique_ptr<iProtocolTimerSet> panelTimers;

    iProtocolTimerSet& timers() const;
    void handleProtocolReply();
    void sendSelectorMenuValue (KestrixDisplayMenu& menu);
    void handleWidgetChange (iKestrixWidget& widget);
    bool storeControllerWord (int parameterId, int value);
    void followUpMenuChange (KestrixDisplayMenu* menu, int parameterId);
    bool applyZeroTextKnob (iKestrixWidget& widget);
    void sendWidgetValue (iKestrixWidget& widget, int parameterId, bool sendZero);
    void pollAfterWidgetEdit (iKestrixWidget& widget, int parameterId);
    void redrawGraphAndWahKnob (juce::Component* changedWidget);
    void sendPendingLowByte (bool zero);
    void askTypeOfEffect();
    void storePolledReply (int parameterId);
    void askParameter (int parameterId);
    bool isPollStateIndex (int index) const noexcept   { return index >= 0 && index < parameterStates.size(); }
    // ---- end of change path and poll state
    const juce::XmlElement* effectVariants = nullptr;
    const juce::XmlElement* currentVariant = nullptr;
    const juce::XmlElement* effectLayouts = nullptr;
    const juce::XmlElement* widgetStyles = nullptr;
    const juce::XmlElement* pageLayouts = nullptr;
    const juce::XmlElement* effectLayout = nullptr;
    const juce::XmlElement* widgetStyle = nullptr;
    KestrixDisplayMenu* typeMenu = nullptr;
    KestrixDisplayMenu* subtypeMenu = nullptr;

    // Panel state (EffectsLayoutManager.cpp).
    iKestrixMidiProtocol* protocol = nullptr;        // not owned; the panel listens to it
    ProfileManager* profileManager = nullptr;
    KestrixToggleButton* xyToggle = nullptr;         // the bar's, not owned
    EffectsComponent* effectsComponent = nullptr;
    bool effectsComponentLookedUp = false;
    int effectType = -1;
    int previousEffectId = -1;
    int loadKind = 0;
    bool pollingEnabled = false;
    bool pollAfterEdit = false;

    // Stops a running poll of the processor (the poll's own file); a load and a new selection
    // always start from no poll.
    void stopPolling();
    void resetLastPageNames();
    void fillSelectorMenus (const EditorControlsSpec& controls, const juce::String& typeName,
                            const juce::XmlElement* profileRoot);
    void showPageOfCurrentVariant();
    // PresetManager::refreshAmpNames (-1) once the preset manager has it (the change path's
    // work); defined in EffectsLayoutManagerPollStop.cpp until then.
    void refreshAmpNamesAfterLoad();
    // --- end of panel state

private:
    // The page factory's steps (EffectsLayoutManagerPage.cpp).
    const juce::XmlElement* choosePage (const juce::String& pageName) const;
    bool buildTabs (const juce::String& pageName, juce::String& graphKind);
    void buildSection (const juce::XmlElement& page, const juce::String& sectionName,
                       const juce::XmlElement& pageLayout, const juce::String& typeName);
    void buildControl (const EditorControlSpec& control, juce::Point<int> place, const juce::String& typeName);
    void chooseGraphDescriptor (const juce::String& graphKind);
    void addGraph (const juce::XmlElement& pageLayout);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsLayoutManager)
};
