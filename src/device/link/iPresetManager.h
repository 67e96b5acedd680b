#pragma once

namespace juce { class AudioProcessor; }

/*  The preset manager as the layers below it reach it: the merge thread recalls the preset a
    foot controller chose, a sync that ran to its end marks every preset in step with the
    processor, and the processor document stores its edit buffer, recalls its preset number and
    follows the edited mark. The preset manager implements it.

    getProgramInstance() is the program's preset manager, or null while there is none (before it
    is made, after it is deleted): the preset manager's constructor points it at its own
    singleton, so a preset manager that a test makes for itself is never taken for the program's. */
class iPresetManager
{
public:
    // What storePreset writes: where the mode names, or (-1) the current source.
    enum StoreMode { storeToSource = -1, storeToEditBuffer = 1, storeToNumberedPreset = 2, exportToPresetFile = 3,
                     exportToCSV = 4, storeToNewLocation = 5, storeToDatabaseOnly = 6 };

    virtual ~iPresetManager() = default;

    // Makes preset n (-1: the current one) of the source the editor's; mode -1 is a plain recall.
    virtual bool recallPreset (int number, int mode) = 0;
    /*  The processor already plays preset n (a foot controller's program change): the editor
        follows it as it follows the processor's own program changes, without asking about an
        edit that the processor has already left.                                            */
    virtual bool followProcessorPreset (int number)   { return recallPreset (number, -1); }
    // Sets the state word of every slot of a bank (-1: of every bank).
    virtual void setBankPresetStates (int bank, int value) = 0;

    virtual int getCurrentPresetNumber() const noexcept = 0;
    // Writes the editor's preset where the mode says (number -1: the current preset).
    virtual bool storePreset (int number, int mode) = 0;
    virtual bool isPresetEdited() const noexcept = 0;
    virtual void setPresetEdited (bool edited) = 0;
    virtual bool isCurrentPresetEmpty() const noexcept = 0;
    virtual int getModifierForParameter (int effectId, int firstGenerationParameter, int secondGenerationParameter) const = 0;
    // A processor document that goes away leaves no pointer to it behind.
    virtual void forgetProcessorDocument (juce::AudioProcessor* document) noexcept = 0;
    /*  Slot 0-383 of the processor now holds what the library's row of it holds (told by
        ProcessorSlotKeeper, on the message thread). byEditor: the editor's own store or fetch
        put it there. Nothing by default.                                                   */
    virtual void processorSlotChanged (int slot, bool byEditor)   { (void) slot; (void) byEditor; }

    static iPresetManager* getProgramInstance() noexcept;
    static void setProgramInstanceAccessor (iPresetManager* (*accessor)() noexcept) noexcept;
};
