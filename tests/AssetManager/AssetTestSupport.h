#pragma once

#include "AssetManager/AssetLibraryEnvironment.h"
#include "AssetManager/OMXMLParserHelper.h"
#include "AssetManager/SysexCodec.h"
#include "config/SettingsGlobals.h"
#include "support/TempFolder.h"
#include <juce_events/juce_events.h>
#include <functional>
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

    // Runs the message loop until the condition holds or the time is up.
    inline bool waitFor (std::function<bool()> condition, int timeoutMs = 10000)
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
}
