#pragma once

#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"
#include "config/ConfigManager.h"
#include "config/ProfileEngineSource.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "editor/EffectsComponent.h"
#include "editor/EffectsLayoutManager.h"
#include "platform/SpecialFolders.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixReadout.h"
#include "widgets/iKestrixWidget.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

/*  The road from a page's widget to a device peer, for either generation: the shipped
    configuration and skin, a document whose grid holds the effect under test (selected), the
    selector bar with its editor panel, and the protocol of the peer's generation, all on one
    manual clock. Time moves only in step(), one millisecond at a time, with the message loop
    run in between, so that the peer's answers and the change messages arrive in order.        */

// The grid holds this one effect (row 1, column 1), selected: a document's parameters are its.
inline void placeAloneAndSelect (GridFilterGraph& grid, int effectId)
{
    grid.clearAll();
    grid.setGridSize (4, 12);
    for (int index = 0; index < 48; ++index)
        grid.addBlock (index == 13 ? GridBlockRecord (&grid, "effect", 0, GridBlockRecord::effectKind, index + 1, effectId, "effect", false, -1)
                                   : GridBlockRecord (&grid, "block", 0, GridBlockRecord::emptyKind, index + 1, 0, "block", false, -1));
    grid.clearChangedFlag();
    grid.selectBlock (14, false);
}

// The polling settings, off unless a test turns them on, put back afterwards.
struct RoadPollingScope
{
    explicit RoadPollingScope (bool on)
    {
        ParamPolling = on ? 1 : 0;
        ParamPollingUSB = on ? 1 : 0;
        USBConnect = on ? 1 : 0;
        ParamPollingPlaceEffect = 1;
        ParamPollingSelectEffect = 0;
        ParamPollingModelSelect = 1;
        ParamPollingParamChange = 1;
        ParamPollingRate = 1;
    }
    ~RoadPollingScope()
    {
        ParamPolling = saved[0]; ParamPollingUSB = saved[1]; USBConnect = saved[2];
        ParamPollingPlaceEffect = saved[3]; ParamPollingSelectEffect = saved[4];
        ParamPollingModelSelect = saved[5]; ParamPollingParamChange = saved[6]; ParamPollingRate = saved[7];
    }
    int saved[8] { ParamPolling, ParamPollingUSB, USBConnect, ParamPollingPlaceEffect, ParamPollingSelectEffect,
                   ParamPollingModelSelect, ParamPollingParamChange, ParamPollingRate };
};

// The host the MIDI manager answers: it hands out the link's protocol.
struct RoadHost : iKestrixMidiProtocolHost
{
    iKestrixMidiProtocol* protocol = nullptr;
    iKestrixMidiProtocol* getProtocol() override   { return protocol; }
};

// One PARAM_SET or control change the peer received, decoded.
struct RoadMessage
{
    bool controlChange = false;
    int effectId = -1, paramId = -1, value = -1;
    bool set = false;
};

inline std::vector<RoadMessage> decodeRoadMessages (const std::vector<std::vector<juce::uint8>>& received, bool secondGeneration)
{
    std::vector<RoadMessage> out;
    for (auto& m : received)
    {
        if (m.size() == 3 && (m[0] & 0xf0) == 0xb0)
        {
            out.push_back ({ true, -1, m[1], m[2], true });
            continue;
        }
        if (m.size() < 8 || m[0] != 0xf0)
            continue;
        if (secondGeneration && m[5] == KestrixSysexFunction2::SYSEX_PARAM_SET && m.size() >= 16)
        {
            using KestrixSysexFrame2::unpack;
            const auto* p = m.data() + KestrixSysexFrame2::headerSize;
            out.push_back ({ false, unpack (p, 2), unpack (p + 2, 2), unpack (p + 4, 3), p[7] == 1 });
        }
        else if (! secondGeneration && m[5] == KESTRIX_PARAM_SET && m.size() >= 14)
        {
            using KestrixSysexFrame1::fromNibbles;
            out.push_back ({ false, fromNibbles (m[6], m[7]), fromNibbles (m[8], m[9]), fromNibbles (m[10], m[11]), m[12] == 1 });
        }
    }
    return out;
}

// A knob of the page that sends one plain parameter.
inline bool isPlainKnob (iKestrixWidget& w)
{
    return w.getWidgetType() == "Knob" && dynamic_cast<KestrixKnob*> (&w) != nullptr && w.getParameterId() >= 0
        && ! w.isMidiController() && w.getSecondaryParameterId() < 0 && w.getRawMaximum() > w.getRawMinimum() + 2;
}

inline bool isSixteenBitKnob (iKestrixWidget& w)
{
    return w.getWidgetType() == "Knob" && w.getParameterId() >= 0 && w.getSecondaryParameterId() >= 0;
}

// A value inside the knob's raw range, different from where it stands.
inline double roadTurnTarget (iKestrixWidget& w, double fraction)
{
    const double lo = w.getRawMinimum(), hi = w.getRawMaximum();
    double x = std::floor (lo + (hi - lo) * fraction);
    if ((int) x == w.getIntValue())
        x = std::floor (lo + (hi - lo) * (1.0 - fraction));
    return x;
}

template <class Link, class Settings>
class EffectRoad
{
public:
    EffectRoad (int effectId, bool polling)
        : pollingSettings (polling)
    {
        host.protocol = link.protocol.get();
        MidiManager::getInstance()->setCurrentHost (&host);

        // As in the program: the document (which starts the engines) exists before the
        // configuration and its profile are loaded, so the profile sets up engine blocks.
        document = std::make_unique<KestrixFilter>();
        configLoaded = ConfigManager::getInstance()->loadDefaultConfig (false) && installEngineProfile();
        const auto program = platform::programFolder();
        skin = std::make_unique<SkinManager> (program);
        skinLoaded = skin->loadSkinDocument (program.getChildFile ("Skins/Obsidian/Obsidian.sorvy")).isEmpty();

        place (effectId);
        document->setGridModel (&grid);

        bar = std::make_unique<EffectsComponent> (document.get(), nullptr, ConfigManager::getInstance(), skin.get(), nullptr, nullptr);
        panel().setPanelClock (clock);
    }

    ~EffectRoad()
    {
        bar.reset();
        document->setGridModel (nullptr);
        document.reset();
        MidiManager::getInstance()->setCurrentHost (nullptr);
        engine2_profile_clear();
    }

    /*  What the program's wiring does after the configuration has loaded its profile: the
        second-generation engine takes its parameter counts, defaults and ranges from the profile
        and sets its blocks up again. Without it the engine's blocks have no parameters.        */
    static bool installEngineProfile()
    {
        if (! iKestrixWidget::isSecondGenerationModel())
        {
            engine2_profile_clear();
            return true;
        }
        auto* profiles = ProfileManager::getInstanceWithoutCreating();
        juce::String error;
        if (profiles == nullptr || ! ProfileEngineSource::installInto (*profiles, error))
        {
            ADD_FAILURE() << "the profile was not installed in the engine: " << error;
            return false;
        }
        engine2_reinit();
        return true;
    }

    EffectsLayoutManager& panel()   { return *bar->getLayoutManager(); }

    void place (int effectId)
    {
        placeAloneAndSelect (grid, effectId);
    }

    /*  Places and selects, one after another, the effects of the pool (from id 100 on) until one
        whose first page has a widget that passes the test; that widget, or null when none has.  */
    iKestrixWidget* findEffectWith (std::function<bool (int effectId)> effectTest, std::function<bool (iKestrixWidget&)> widgetTest)
    {
        for (int id = 100; id <= 168; ++id)
        {
            juce::String type;
            EffectsLayoutManager::getEffectTypeName (id, type);
            if (type == "Dummy" || ! effectTest (id))
                continue;
            place (id);
            select (id, 2);
            if (auto* w = findWidget (widgetTest))
                return w;
        }
        return nullptr;
    }
    bool secondGeneration() const   { return iKestrixWidget::isSecondGenerationModel(); }

    // The grid announces the block: the bar takes its layout and the panel loads the effect.
    void select (int effectId, int kind)
    {
        juce::String typeName;
        EffectsLayoutManager::getEffectTypeName (effectId, typeName);
        bar->readEffectLayout (typeName, effectId, kind);
    }

    // Moves the clock, one millisecond at a time, running the message loop in between.
    void step (int milliseconds)
    {
        for (int i = 0; i < milliseconds; ++i)
        {
            clock->advance (1);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
    }

    // Steps until the condition holds; false after maxMs of clock time.
    bool stepUntil (std::function<bool()> condition, int maxMs = 3000)
    {
        for (int i = 0; i < maxMs; ++i)
        {
            if (condition())
                return true;
            step (1);
        }
        return condition();
    }

    // What the peer received, decoded: PARAM_SETs of this generation and control changes.
    std::vector<RoadMessage> received() const   { return decodeRoadMessages (link.peer.getReceived(), iKestrixWidget::isSecondGenerationModel()); }

    std::vector<RoadMessage> sets() const
    {
        std::vector<RoadMessage> out;
        for (auto& m : received())
            if (! m.controlChange && m.set)
                out.push_back (m);
        return out;
    }

    std::vector<RoadMessage> questions() const
    {
        std::vector<RoadMessage> out;
        for (auto& m : received())
            if (! m.controlChange && ! m.set)
                out.push_back (m);
        return out;
    }

    // The first widget of the page that satisfies the test, or null.
    iKestrixWidget* findWidget (std::function<bool (iKestrixWidget&)> test)
    {
        for (auto* w : panel().getWidgets())
            if (test (*w))
                return w;
        return nullptr;
    }

    Settings settings;
    RoadPollingScope pollingSettings;
    std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
    Link link { clock };
    RoadHost host;
    GridFilterGraph grid;
    std::unique_ptr<SkinManager> skin;
    std::unique_ptr<KestrixFilter> document;
    std::unique_ptr<EffectsComponent> bar;
    bool configLoaded = false, skinLoaded = false;
};

using QuartzRoad = EffectRoad<QuartzLink, ProtocolSettingsScope>;
using GraniteRoad = EffectRoad<GraniteLink, GraniteSettingsScope>;
