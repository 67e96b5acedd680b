#pragma once

#include "config/Singleton.h"
#include <juce_events/juce_events.h>
#include <atomic>

struct modifier_row;
struct modifier2_record;

/*  Tells the editor that the engine's modifiers have moved. The processor document passes the
    modifier records on from inside the audio callback (at most once per guiUpdateRate); the
    change message reaches the modifier dialogs and markers later, on the message thread.

    Each generation has its own slot, since the two engines keep different records.          */
class ModifierCallback : public juce::ChangeBroadcaster,
                         public juce::DeletedAtShutdown
{
public:
    ModifierCallback() = default;
    ~ModifierCallback() override;

    // Any thread. Stores the records and sends a change message.
    void setModifier (const modifier_row* rows);
    void setModifier (const modifier2_record* records);

    const modifier_row* getFirstGenerationModifier() const noexcept       { return firstGeneration.load(); }
    const modifier2_record* getSecondGenerationModifier() const noexcept  { return secondGeneration.load(); }

    ORVO_DECLARE_SINGLETON (ModifierCallback)

private:
    std::atomic<const modifier_row*> firstGeneration { nullptr };
    std::atomic<const modifier2_record*> secondGeneration { nullptr };

    JUCE_DECLARE_NON_COPYABLE (ModifierCallback)
};
