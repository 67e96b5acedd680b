#pragma once

#include "support/ProtocolTestSupport.h"
#include "support/QueuedMessages.h"
#include "config/SettingsGlobals.h"
#include "document/KestrixFilter.h"
#include <gtest/gtest.h>

// Every integer setting as it was, put back when the scope ends: the pages write them freely.
struct SavedIntSettings
{
    SavedIntSettings()
    {
       #define ORVO_SAVE_INT_SETTING(key, def, start) saved.push_back ({ &key, key.load() });
        ORVO_SAVED_INT_SETTINGS (ORVO_SAVE_INT_SETTING)
       #undef ORVO_SAVE_INT_SETTING
    }

    ~SavedIntSettings()
    {
        for (auto& s : saved)
            s.first->store (s.second);
    }

    std::vector<std::pair<std::atomic<int>*, int>> saved;
};

// Runs the message loop for a while, so that asynchronous notifications and change messages
// are delivered.
inline void pumpMessages (int milliseconds = 30)
{
    deliverQueuedMessages();   // what is queued arrives however long each delivery takes
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The item ids of a combo box in order, with their texts and enabled states.
struct BoxItem
{
    int id;
    juce::String text;
    bool enabled;
    bool operator== (const BoxItem& o) const   { return id == o.id && text == o.text && enabled == o.enabled; }
};

inline std::vector<BoxItem> itemsOf (const juce::ComboBox& box)
{
    std::vector<BoxItem> items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.push_back ({ box.getItemId (i), box.getItemText (i), box.isItemEnabled (box.getItemId (i)) });
    return items;
}

inline void PrintTo (const BoxItem& item, std::ostream* os)
{
    *os << "{" << item.id << ", \"" << item.text << "\", " << (item.enabled ? "enabled" : "disabled") << "}";
}

inline bool isItemEnabled (const juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == text)
            return box.isItemEnabled (box.getItemId (i));
    ADD_FAILURE() << "no item \"" << text << "\" in " << box.getName();
    return false;
}

// Chooses an item as the user does. The handler runs at once: a change message of the device
// manager still queued would otherwise refill a port box before the choice is handled.
inline void chooseItem (juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == text)
        {
            box.setSelectedId (box.getItemId (i), juce::sendNotificationSync);
            pumpMessages (10);
            return;
        }
    ADD_FAILURE() << "no item \"" << text << "\" in " << box.getName();
}

// Types into an editable combo box's text, as the user does, and lets the handler run.
inline void typeInto (juce::ComboBox& box, const juce::String& text)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            label->setText (text, juce::sendNotificationSync);
            pumpMessages (10);
            return;
        }
    ADD_FAILURE() << "no text in " << box.getName();
}

/*  The program's side of the MIDI link as the settings dialog sees it: the main window's device
    manager on the in-process backend, a Quartz device peer behind "Quartz MIDI In" / "Quartz MIDI
    Out", a few further ports, and the MIDI manager started on a document (so that it has a current
    protocol and keeps the status line). No port is open at the start.                           */
struct DialogMidiLink : ::testing::Test
{
    ProtocolSettingsScope protocolSettings;
    SavedIntSettings savedSettings;
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    QuartzDevicePeer quartz { *backend };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager;
    std::unique_ptr<KestrixFilter> document;

    static MidiManager& midi()   { return *MidiManager::getInstance(); }

    void SetUp() override
    {
        for (auto name : { "Loop In", "Pedal In" })
            backend->addInput (name);
        for (auto name : { "Loop Out", "Pedal Out", "KESTRIX QUARTZ USB" })
            backend->addOutput (name);

        pedalDeviceID = 2;
        quartz.silent = true;
        statusLineText[0] = 0;
        deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        document = std::make_unique<KestrixFilter>();
        document->setDeviceManager (deviceManager.get());
        midi().setFilter (document.get());
    }

    void TearDown() override
    {
        detachMidiManager();
        document.reset();
        deviceManager.reset();
        pumpMessages (10);
    }

    static juce::String statusLine()   { return juce::String::fromUTF8 (statusLineText); }
};
