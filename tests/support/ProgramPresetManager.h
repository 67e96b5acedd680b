#pragma once

#include "presets/PresetManager.h"
#include "device/protocol/KestrixProtocolRecords.h"

/*  A preset manager's services on the protocol p, as the program wires them to the current
    protocol: what it reads of a message, whether a transfer or a block holds the link, and the
    preset sends and program changes it makes.                                              */
template <class Protocol>
void useProtocol (PresetManager::Services& s, Protocol* p)
{
    s.currentProtocol = [p]() -> juce::ChangeBroadcaster* { return p; };
    s.readProtocolMessage = [p]
    {
        PresetManager::ProtocolMessage m;
        m.functionId = p->getCurrentFunctionId();
        m.lastError = p->getLastError();
        m.editBufferPatch = p->isEditBufferPatch();
        KestrixStatusReply status;
        p->getStatusMessage (status);
        m.status = { status.functionId, status.result };
        m.blocksCut = p->getBlocksCutCount();
        return m;
    };
    s.hasTransferOwner = [p] { return p->getTransferOwner() != nullptr; };
    s.isSendingSysEx = [p] { return p->isSendingSysEx(); };
    s.sendPreset = [p] (int n, const uint8_t* dump, int size, bool stored) { p->sendPreset (n, dump, size, stored); };
    s.sendProgramChange = [p] (int n) { p->sendProgramChange (n); };
}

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
