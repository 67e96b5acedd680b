#pragma once

#include "library/AssetLibraryEnvironment.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "library/OMXMLParserHelper.h"
#include "library/SysexCodec.h"
#include "config/SettingsGlobals.h"
#include "support/TempFolder.h"
#include <juce_events/juce_events.h>
#include <functional>
#include <map>
#include <vector>

namespace assettest
{
    using Bytes = std::vector<uint8_t>;

    // A buffer of the given length framed F0 .. F7 with the maker's id, model and function bytes.
    inline Bytes frame (int length, int function, int model, int byte6 = 0)
    {
        Bytes b ((size_t) length, 0);
        if (length > 0)  b[0] = 0xF0;
        if (length > 3)  { b[1] = 0x00; b[2] = 0x2D; b[3] = 0x49; }
        if (length > 4)  b[4] = (uint8_t) model;
        if (length > 5)  b[5] = (uint8_t) function;
        if (length > 6)  b[6] = (uint8_t) byte6;
        if (length > 0)  b[(size_t) length - 1] = 0xF7;
        return b;
    }

    // A second-generation preset image: 2,048 words with the name at words 2..33.
    inline std::vector<int32_t> presetWords (const juce::String& name, int version = 300)
    {
        std::vector<int32_t> w (2048, 0);
        w[0] = version;
        for (int i = 0; i < 31 && i < name.length(); ++i)
            w[(size_t) (2 + i)] = name[i];
        return w;
    }

    inline bool writeFile (const juce::File& f, const Bytes& bytes)
    {
        f.getParentDirectory().createDirectory();
        return f.replaceWithData (bytes.data(), bytes.size());
    }

    // Every file under a folder with its bytes, by its path inside the folder: two of these
    // compare equal only when no file was added, removed or changed by a single byte.
    inline std::map<juce::String, Bytes> filesUnder (const juce::File& folder)
    {
        std::map<juce::String, Bytes> files;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        {
            juce::MemoryBlock data;
            f.loadFileAsData (data);
            const auto* bytes = static_cast<const uint8_t*> (data.getData());
            files[f.getRelativePathFrom (folder)] = Bytes (bytes, bytes + data.getSize());
        }
        return files;
    }

    inline Bytes bytesOf (const AssetRecord* r)
    {
        return r != nullptr && r->getRawData() != nullptr ? Bytes (r->getRawData(), r->getRawData() + r->getDataSize()) : Bytes();
    }

    // Runs the message loop until the condition holds or the time is up (by default a bound far
    // above any real delay, for an instrumented build on two loaded cores).
    inline bool waitFor (std::function<bool()> condition, int timeoutMs = 120000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return true;
    }

    // A workspace of the test's own with every library folder; restores the settings it changes.
    struct Workspace
    {
        TempFolder temp;
        int savedModel = DefaultProfile.load();
        int savedUndo = gridUndoLevels.load();

        explicit Workspace (int model = 3, int numUserCabs = 4)
        {
            DefaultProfile = model;
            const auto root = temp.get().getChildFile ("Workspace");
            AssetLibraryEnvironment::setWorkspaceFolderProvider ([root] { return root; });
            AssetLibraryEnvironment::setNumUserCabsProvider ([numUserCabs] { return numUserCabs; });
            OMXMLParserHelper::getInstance()->createLibraryFolders();
        }

        ~Workspace()
        {
            AssetLibraryEnvironment::resetProviders();
            DefaultProfile = savedModel;
            gridUndoLevels = savedUndo;
        }

        juce::File root() const   { return temp.get().getChildFile ("Workspace"); }
        juce::String location (int id) const   { return OMXMLParserHelper::getInstance()->getLocationSubPath (id); }
    };

    /*  Block tables of amps (106, 107: 67 parameters, 40 in the first generation) and cabinets
        (108, 109: 21), two sets each in the second generation, installed into the asset library
        for the test's lifetime.                                                              */
    struct AmpCabBlockTables : iPresetBlockTables
    {
        AmpCabBlockTables()  { AssetUtilities::getInstance()->setBlockTables (this); }
        ~AmpCabBlockTables() override { AssetUtilities::getInstance()->setBlockTables (nullptr); }

        bool findGen2Block (int id, Gen2Block& out) override
        {
            if (id == 106 || id == 107) { out = { id, 1, 67, 3 }; return true; }
            if (id == 108 || id == 109) { out = { id, 1, 21, 4 }; return true; }
            return false;
        }
        void setGen2BlockTag (int, int, int) override {}
        double gen2ParameterDefault (int, int) override { return 0; }
        bool getParameterInfo (int, int, juce::String& t, double& d) override { t = "INT"; d = 0; return true; }
        bool findGen1Block (int id, int& count) override
        {
            if (id == 106 || id == 107) { count = 40; return true; }
            if (id == 108 || id == 109) { count = 21; return true; }
            return false;
        }
    };

    // A first-generation preset (slot 3) whose 1,024 values are given.
    inline Bytes gen1PresetImage (const std::vector<int32_t>& values)
    {
        auto image = SysexCodec::createSysexImage (SYX_PRESET_GEN1, 3, "", 0x002D49);
        const auto packed = SysexCodec::packValues (values.data(), 1024, 2);
        std::copy (packed.begin(), packed.end(), image.begin() + 9);
        SysexCodec::updateSysexChecksum (image.data(), (int) image.size());
        return image;
    }
}
