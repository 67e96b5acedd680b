#pragma once

#include "AssetManager/AssetDB.h"
#include <vector>

/*  The few bank-slot operations the device link needs of a database, written against the
    database's public records: the bank image in the form of the current model and its file.  */
namespace AssetDBStandIn
{
    // The database's 128 presets as one bank image of the current model's form, each renumbered
    // bankIndex * 128 + slot; empty when the database does not hold 128 presets of that form.
    std::vector<uint8_t> buildBankImage (const AssetDB& db, int bankIndex);

    // Writes buildBankImage through a temporary file renamed over path. False, and nothing
    // written, when there is no image or the write fails.
    bool writeBankFile (AssetDB& db, const juce::String& path, int bankIndex);
}
