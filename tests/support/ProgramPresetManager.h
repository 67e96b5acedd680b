#pragma once

#include "presets/PresetManager.h"

/*  A preset manager of the test's own that the layers below (the merge thread, the sync) take
    for the program's while it lives. The program's own is a singleton that is never made again
    once deleted, and an earlier test in the same program may have deleted it: a test that needs
    the program's manager makes this one instead. Afterwards they reach the singleton again.  */
class ProgramPresetManager
{
public:
    ProgramPresetManager()
    {
        current() = &presets;
        iPresetManager::setProgramInstanceAccessor (&ours);
    }

    ~ProgramPresetManager()
    {
        iPresetManager::setProgramInstanceAccessor (&singleton);
        current() = nullptr;
    }

    PresetManager* operator->() noexcept   { return &presets; }
    PresetManager& get() noexcept          { return presets; }

private:
    PresetManager presets;

    static PresetManager*& current() noexcept
    {
        static PresetManager* instance = nullptr;
        return instance;
    }

    static iPresetManager* ours() noexcept        { return current(); }
    static iPresetManager* singleton() noexcept   { return PresetManager::getInstanceWithoutCreating(); }

    JUCE_DECLARE_NON_COPYABLE (ProgramPresetManager)
};
