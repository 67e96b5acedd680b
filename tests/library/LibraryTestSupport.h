#pragma once

#include "AssetTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/LibraryFiles.h"
#include "library/SysexCodec.h"
#include "config/ModalRunner.h"

namespace assettest
{
    // What a change message during a modal loop (a menu, a prompt, a chooser) may do to a
    // database: fresh records in another order, none of them marked, the old ones gone.
    inline void rebuildRecords (AssetDB& db)
    {
        auto& list = db.getAssetList();
        std::vector<std::unique_ptr<AssetRecord>> fresh;
        for (int i = list.size(); --i >= 0;)
        {
            fresh.push_back (std::make_unique<AssetRecord> (*list[i]));
            fresh.back()->isSelected = false;
        }
        list.clear();
        for (auto& r : fresh)
            list.add (r.release());
    }

    // A second-generation preset dump of a number and name.
    inline Bytes gen2Preset (int number, const juce::String& name)
    {
        const auto words = presetWords (name);
        return SysexCodec::buildPresetSysex (words.data(), number, false);
    }

    // A second-generation bank of 128 dumps named prefix + slot, for bank 0-2.
    inline Bytes gen2Bank (int bank, const juce::String& prefix)
    {
        Bytes bytes;
        for (int j = 0; j < 128; ++j)
        {
            const auto dump = gen2Preset (bank * 128 + j, prefix + juce::String (j));
            bytes.insert (bytes.end(), dump.begin(), dump.end());
        }
        return bytes;
    }

    // A first-generation bank whose payload bytes follow a pattern of nibbles.
    inline Bytes gen1Bank (int bank)
    {
        auto bytes = SysexCodec::createSysexImage (SYX_BANK_GEN1, bank, "", sysexID.load());
        for (size_t k = 9; k + 3 < bytes.size(); ++k)
            bytes[k] = (uint8_t) ((k * 7 + k / 2048) & 0x0F);
        SysexCodec::updateSysexChecksum (bytes.data(), (int) bytes.size());
        return bytes;
    }

    // A preset dump of the model's generation.
    inline Bytes modelPreset (int model, int number, const juce::String& name)
    {
        return model == 3 ? gen2Preset (number, name)
                          : AssetUtilities::getInstance()->createSysexImage (SYX_PRESET_GEN1, number, name);
    }

    // The image renumbered for a slot, as a slot container renumbers what it takes.
    inline Bytes numberedFor (Bytes image, int number)
    {
        SysexCodec::setDumpSlotNumber (number, image.data(), (int) image.size(), false);
        return image;
    }

    // The names a transfer's result is compared with.
    inline juce::StringArray expected (std::initializer_list<const char*> names)
    {
        juce::StringArray s;
        for (auto* n : names)
            s.add (n);
        return s;
    }

    inline juce::String nameAt (AssetDB& db, int index)
    {
        auto* r = db.getAsset (index, ASSET_ANY);
        return r != nullptr ? r->name.trimEnd() : juce::String ("<none>");
    }

    inline juce::StringArray namesOf (AssetDB& db, int from, int count)
    {
        juce::StringArray names;
        for (int i = from; i < from + count; ++i)
            names.add (nameAt (db, i));
        return names;
    }

    inline void select (AssetDB& db, std::initializer_list<int> indexes)
    {
        db.setAllSelected (false);
        for (int i : indexes)
            db.getAsset (i, ASSET_ANY)->isSelected = true;
    }

    inline juce::StringArray filesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    // A workspace with a registry of its own, which the transfers use for Limbo and the
    // clipboard; every question is answered by the test.
    struct Library
    {
        Workspace ws;
        AssetManager manager;
        std::function<int (const ModalRunner::Question&)> answer = [] (const ModalRunner::Question&) { return 1; };

        explicit Library (int model = 3, int numUserCabs = 4) : ws (model, numUserCabs)
        {
            AssetDB::setLibrary (&manager);
            ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q) { return answer (q); });
        }

        ~Library()
        {
            ModalRunner::setAnswerer ({});
            AssetDB::setLibrary (nullptr);
            AssetDB::setImportFileChooser ({});
            AssetDB::setCsvPresetImporter ({});
        }

        juce::File folder (int id) const   { return juce::File (ws.location (id)); }

        // A bank file of the library's bank folder, opened through the registry.
        AssetDB::Ptr bankFile (const juce::String& name, const Bytes& image)
        {
            const auto file = folder (ORVOEDIT_BANKS).getChildFile (name);
            writeFile (file, image);
            return manager.openDB (file.getFullPathName());
        }

        AssetDB::Ptr listedFolder (const juce::File& f, int expected)
        {
            auto db = manager.openDB (f.getFullPathName());
            if (db != nullptr)
            {
                db->refresh (false);
                waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == expected; });
            }
            return db;
        }

        juce::File trashFiles() const   { return LibraryFiles::getTrashFolder().getChildFile ("files"); }

        // A bank file whose slots are presets named prefix + slot, in the model's generation.
        AssetDB::Ptr namedBank (const juce::String& file, int model, const juce::String& prefix)
        {
            auto db = bankFile (file, model == 3 ? gen2Bank (0, prefix) : gen1Bank (0));
            if (model != 3 && db != nullptr)
            {
                for (int i = 0; i < 128; ++i)
                {
                    const auto image = modelPreset (model, i, prefix + juce::String (i));
                    db->getAsset (i)->setData (image.data(), (int) image.size(), true, false);
                }
                db->refresh (true);
            }
            return db;
        }
    };
}
