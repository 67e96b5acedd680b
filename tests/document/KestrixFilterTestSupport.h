#pragma once

#include "config/SettingsGlobals.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include <gtest/gtest.h>
#include <initializer_list>

// The process-wide values the document reads and writes, put back after each test.
struct DocumentGlobalsScope
{
    DocumentGlobalsScope()
    {
        DefaultProfile = 3;
        sysexID = 11593;
        firmwareMajor = 7;
        firmwareMinor = 10;
        defaultMIDIChan = 1;
        guiUpdateRate = 50;
        tempoBeatIntervalMs = 500.0;
    }

    ~DocumentGlobalsScope()
    {
        DefaultProfile = model;
        sysexID = sysex;
        firmwareMajor = major;
        firmwareMinor = minor;
        defaultMIDIChan = channel;
        guiUpdateRate = rate;
        tempoBeatIntervalMs = tempo;
    }

    int model = DefaultProfile, sysex = sysexID, major = firmwareMajor, minor = firmwareMinor,
        channel = defaultMIDIChan, rate = guiUpdateRate;
    double tempo = tempoBeatIntervalMs;
};

// One cell of a grid a test builds: row, column, device effect id, bypass.
struct CellSpec
{
    int row = 0, column = 0, effectId = 0;
    bool bypass = false;
};

/*  Fills the model with a 4 x 12 grid holding the given effects (blockid = list index + 1) and
    empty cells elsewhere, with no cables yet and the changed flag clear.                      */
inline void buildGrid (GridFilterGraph& model, std::initializer_list<CellSpec> cells)
{
    model.clearAll();
    model.setGridSize (4, 12);
    for (int index = 0; index < 48; ++index)
    {
        const int row = index / 12, column = index % 12;
        const CellSpec* spec = nullptr;
        for (auto& c : cells)
            if (c.row == row && c.column == column)
                spec = &c;

        if (spec != nullptr)
            model.addBlock (GridBlockRecord (&model, "effect " + juce::String (spec->effectId), 0, GridBlockRecord::effectKind,
                                             index + 1, spec->effectId, "effect", spec->bypass, -1));
        else
            model.addBlock (GridBlockRecord (&model, "block", 0, GridBlockRecord::emptyKind, index + 1, 0, "block", false, -1));
    }
    model.clearChangedFlag();
}

inline int blockIdAt (int row, int column)   { return row * 12 + column + 1; }
