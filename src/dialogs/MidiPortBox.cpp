#include "dialogs/MidiPortBox.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"

namespace MidiPortBox
{
namespace
{
    juce::StringArray portNames (WynAudioFilterStreamingDeviceManager& manager, Direction direction)
    {
        return direction == Direction::input ? manager.getMidiInputNames() : manager.getMidiOutputNames();
    }

    // -1 when the port is not open, 0 when it is open without a tag.
    int portTag (WynAudioFilterStreamingDeviceManager& manager, Direction direction, const juce::String& name)
    {
        return direction == Direction::input ? manager.getMidiInputDeviceId (name) : manager.getMidiOutputDeviceId (name);
    }

    void setPort (WynAudioFilterStreamingDeviceManager& manager, Direction direction, const juce::String& name,
                  bool open, int deviceId)
    {
        if (direction == Direction::input)
            manager.setMidiInputEnabled (name, open, deviceId);
        else
            manager.setMidiOutputEnabled (name, open, deviceId);
    }
}

void refresh (juce::ComboBox& box, WynAudioFilterStreamingDeviceManager& manager, Direction direction, int deviceId)
{
    box.clear (juce::dontSendNotification);
    box.addItem (noneText, noneItemId);
    box.addSeparator();

    const auto names = portNames (manager, direction);
    int selected = noneItemId;
    for (int i = 0; i < names.size(); ++i)
    {
        const int itemId = i + 1;
        box.addItem (names[i], itemId);
        const int tag = portTag (manager, direction, names[i]);
        if (tag >= 0 && tag == deviceId)
            selected = itemId;
        else if (tag > 0)
            box.setItemEnabled (itemId, false);
    }

    box.setSelectedId (selected, juce::dontSendNotification);
}

void applyChoice (const juce::ComboBox& box, WynAudioFilterStreamingDeviceManager& manager, Direction direction, int deviceId)
{
    const int chosenId = box.getSelectedId();
    const auto names = portNames (manager, direction);

    for (int i = 0; i < box.getNumItems(); ++i)
    {
        const int itemId = box.getItemId (i);
        if (itemId <= 0)
            continue;

        const auto name = box.getItemText (i);
        if (! names.contains (name))
            continue;

        const int tag = portTag (manager, direction, name);
        const bool open = tag >= 0;

        if (chosenId < 0)
        {
            if (open && (tag == deviceId || tag < 1))
                setPort (manager, direction, name, false, deviceId);
        }
        else if (open && tag == deviceId && itemId != chosenId)
        {
            setPort (manager, direction, name, false, deviceId);
        }
        else if (! open && itemId == chosenId)
        {
            setPort (manager, direction, name, true, deviceId);
        }
        else if (open && tag < 1 && tag != deviceId)
        {
            setPort (manager, direction, name, false, deviceId);
        }
    }
}
}
