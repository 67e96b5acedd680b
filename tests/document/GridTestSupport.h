#pragma once

#include "document/GridFilterGraph.h"
#include "config/SettingsGlobals.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include "document/RecordingProtocol.h"
#include <gtest/gtest.h>
#include <set>
#include <utility>

// What the model asks of the document, answered from fields.
struct TestGridHost : GridModelHost
{
    int model = 0;
    RecordingProtocol* protocol = nullptr;
    int storedEditBuffers = 0;
    bool presetEmpty = false;
    std::vector<int> waits;
    int suspensions = 0;
    bool suspended = false;

    int getModelIndex() override                        { return model; }
    iKestrixMidiProtocol* getCurrentProtocol() override { return protocol; }
    void storeEditBuffer() override                     { ++storedEditBuffers; }
    bool isCurrentPresetEmpty() override                { return presetEmpty; }
    int getBypassModifier (int effectId) override       { return effectId == 106 ? 4 : -1; }
    void suspendEngine (bool s) override                { suspended = s; suspensions += s ? 1 : 0; }
    void wait (int milliseconds) override               { waits.push_back (milliseconds); }
};

// A cable by the list indices of its ends; -1 the grid's input, 1000 its output.
using Cable = std::pair<int, int>;

inline int cellIndex (int row, int column)   { return row * 12 + column; }

/*  A model of its own (not the program's singleton) on a grid of 48 empty cells, with a small
    effect pool of three types, a recording protocol, and a fresh engine of both generations.  */
class GridModelTest : public ::testing::Test
{
protected:
    TestGridHost host;
    RecordingProtocol protocol;
    GridFilterGraph graph;
    int savedUndoLevels = gridUndoLevels.load();

    void SetUp() override
    {
        engine_reset_for_tests();
        engine2_reset_for_tests();
        protocol.calls.clear();
        protocol.online = true;
        protocol.transferOwner = nullptr;
        host.protocol = &protocol;
        host.storedEditBuffers = 0;
        host.presetEmpty = false;
        host.waits.clear();
        graph.stopTimer (GridFilterGraph::storeEditBufferTimer);
        graph.stopTimer (GridFilterGraph::sendBypassTimer);
        graph.setHost (&host);
        graph.loadEffectPool (poolConfig().get());
        graph.clearAll();
        graph.fillEmptyGrid();
        graph.resetUndo();
    }

    void TearDown() override
    {
        gridUndoLevels = savedUndoLevels;
        graph.setHost (nullptr);
    }

    static std::unique_ptr<juce::XmlElement> poolConfig()
    {
        return juce::parseXML (R"(<CONFIG><EffectPool>
            <EffectPoolInstance name="Amp 1" id="106" blockid="1" type="Amp" bypass="false"/>
            <EffectPoolInstance name="Amp 2" id="107" blockid="2" type="Amp"/>
            <EffectPoolInstance name="Cab 1" id="108" type="Cab"/>
            <EffectPoolInstance name="Cab 2" id="109" type="Cab"/>
            <EffectPoolInstance name="Chorus 1" id="116" type="Chorus"/>
            <EffectPoolInstance name="Chorus 2" id="117" type="Chorus"/>
            <EffectPoolInstance name="Delay 1" id="110" type="Delay"/>
            <EffectPoolInstance name="Delay 2" id="111" type="Delay"/>
            <EffectPoolInstance name="Mixer 1" id="137" type="Mixer"/>
            <EffectPoolInstance name="Mixer 2" id="138" type="Mixer"/>
            <EffectPoolInstance name="Send" id="142" type="Feedback Send"/>
            </EffectPool></CONFIG>)");
    }

    int blockAt (int row, int column) const   { return graph.getBlockIdAt (cellIndex (row, column)); }
    const GridBlockRecord& recordAt (int row, int column) const   { return *graph.getBlock (cellIndex (row, column)); }

    // Places a pool effect in a cell as the editor does (shunt first, then the effect).
    void place (int row, int column, int effectId)
    {
        auto* entry = graph.getEffectInfo (effectId);
        ASSERT_NE (entry, nullptr) << effectId;
        graph.applyEffectToBlock (blockAt (row, column), *entry, false);
    }

    void link (int r1, int c1, int r2, int c2)
    {
        ASSERT_TRUE (graph.connect (blockAt (r1, c1), blockAt (r2, c2), 0, 0));
        graph.normaliseConnections();
    }

    std::set<Cable> cables() const
    {
        std::set<Cable> result;
        for (int k = 0; k < graph.getNumConnections(); ++k)
        {
            auto* c = graph.getConnection (k);
            result.insert ({ c->srcBlock == -1 ? -1 : graph.indexOfBlockId (c->srcBlock),
                             c->dstBlock == 1000 ? 1000 : graph.indexOfBlockId (c->dstBlock) });
        }
        return result;
    }

    // Cables between cells only (no input or output cables).
    std::set<Cable> innerCables() const
    {
        std::set<Cable> result;
        for (auto& c : cables())
            if (c.first >= 0 && c.second != 1000)
                result.insert (c);
        return result;
    }
};
