#pragma once

#include <juce_core/juce_core.h>

class GridFilterGraph;

/*  One cell of the signal-chain grid, or one entry of the effect pool. Plain data: the model
    owns the records in its lists and hands out copies or const pointers.                     */
struct GridBlockRecord
{
    // What a cell holds (typeId).
    enum Kind { effectKind = 0, emptyKind = 1, shuntKind = 2 };

    juce::String name;                  // "block" when empty, "shunt", or the pool entry's name
    int count = 0;                      // carried along; every record made here holds 0
    int typeId = effectKind;
    int blockid = 0;                    // the model's key of the cell, unique within the grid
    int id = 0;                         // device effect id: 0 empty, 100.. effects, 200.. shunts
    juce::String type;                  // effect type name; "shunt"; "block" or "" when empty
    bool bypass = false;
    int bypassModifier = -1;            // modifier on the block's bypass, -1 none (0 in pool entries)
    GridFilterGraph* owner = nullptr;   // the model that made it; never saved

    GridBlockRecord() = default;

    GridBlockRecord (GridFilterGraph* ownerToUse, const juce::String& nameToUse, int typeIdToUse,
                     int blockidToUse, int idToUse, int countToUse)
        : name (nameToUse), count (countToUse), typeId (typeIdToUse), blockid (blockidToUse),
          id (idToUse), owner (ownerToUse) {}

    GridBlockRecord (GridFilterGraph* ownerToUse, const juce::String& nameToUse, int countToUse,
                     int typeIdToUse, int blockidToUse, int idToUse, const juce::String& typeToUse,
                     bool bypassToUse, int bypassModifierToUse)
        : name (nameToUse), count (countToUse), typeId (typeIdToUse), blockid (blockidToUse),
          id (idToUse), type (typeToUse), bypass (bypassToUse), bypassModifier (bypassModifierToUse),
          owner (ownerToUse) {}

    bool isEmptyCell() const noexcept   { return typeId == emptyKind; }
    bool isShunt() const noexcept       { return typeId == shuntKind; }
    bool isEffect() const noexcept      { return typeId == effectKind; }
};
