#pragma once

#include "device/link/KestrixTransferOutcome.h"
#include <juce_events/juce_events.h>
#include <atomic>

class iKestrixMidiProtocol;
class AssetDB;
class MidiLogger;

/*  The owner of one protocol object for one device and model, with the librarian's batch
    transfers on top of it: banks, chosen presets, user cabinets and (second generation) the
    processor's cabinet names, and their progress. Everyone else reaches the processor through
    the current host's protocol.

    The operations keep their fixed order. Each has a do-nothing default, so that a test can
    stand a small host of its own in front of a protocol; the program's hosts are
    KestrixMidiProtocolHost (first generation) and KestrixMidiProtocol2Host (second).          */
class iKestrixMidiProtocolHost : public juce::ChangeBroadcaster
{
public:
    ~iKestrixMidiProtocolHost() override = default;                                                   // 0

    virtual int getDeviceId()                        { return -1; }                                   // 1
    virtual void setDeviceId (int id)                { juce::ignoreUnused (id); }                     // 2
    virtual int getModel()                           { return -1; }                                   // 3
    virtual void setModel (int m)                    { juce::ignoreUnused (m); }                      // 4
    virtual int getProtocolVersion()                 { return 0; }                                    // 5
    virtual void sendAllBanks()                      {}                                               // 6
    virtual void receiveAllBanks()                   {}                                               // 7
    virtual void sendBank (int bank, AssetDB* db)    { juce::ignoreUnused (bank, db); }               // 8
    virtual void sendAllCabs()                       {}                                               // 9
    virtual bool sendPreset (int index, AssetDB* db) { juce::ignoreUnused (index, db); return false; } // 10
    virtual void sendSelectedBanks (const int (&flags)[3])   { juce::ignoreUnused (flags); }          // 11
    virtual void sendSelectedPresets (int bank, AssetDB* db) { juce::ignoreUnused (bank, db); }       // 12
    virtual void sendSelectedCabs()                  {}                                               // 13
    virtual void sendModifiedCabs()                  {}                                               // 14
    virtual void sendModifiedPresets (int bank, AssetDB* db)    { juce::ignoreUnused (bank, db); }    // 15
    virtual void receiveSelectedBanks (const int (&flags)[3])   { juce::ignoreUnused (flags); }       // 16
    virtual void receiveMissingPresets (int bank, AssetDB* db)  { juce::ignoreUnused (bank, db); }    // 17
    virtual void receiveModifiedPresets (int bank, AssetDB* db) { juce::ignoreUnused (bank, db); }    // 18
    virtual bool receiveBank (int bank, AssetDB* db) { juce::ignoreUnused (bank, db); return false; } // 19
    virtual void receiveSelectedPresets (int bank, AssetDB* db) { juce::ignoreUnused (bank, db); }    // 20
    virtual bool receivePreset (int number, AssetDB* db)        { juce::ignoreUnused (number, db); return false; } // 21
    virtual bool isBusy()                            { return false; }                                // 22
    virtual void storeReceivedPreset (int index, bool notify)   { juce::ignoreUnused (index, notify); } // 23
    virtual void storeReceivedCab (int slot, bool notify)       { juce::ignoreUnused (slot, notify); }  // 24
    virtual void storeReceivedBank (int bank)        { juce::ignoreUnused (bank); }                   // 25
    // Progress bars and bank sync keep the reference and read it on their own timers; 2.0
    // means busy with no measurable progress.
    virtual const std::atomic<double>& getProgressValue()   { return idleProgress(); }               // 26
    // A whole bank file image (its 9-byte header, then the bank's 262,144 data nibbles) sent as
    // one bank dump to bank 0 A, 1 B or 2 C; how it went is told as the batches' outcomes are.
    virtual void sendBankImage (int bank, const juce::uint8* image, int size)                          // 27
                                                     { juce::ignoreUnused (bank, image, size); }
    virtual bool sendCab (const juce::uint8* data, int size, int slot)                                // 28
                                                     { juce::ignoreUnused (data, size, slot); return false; }
    virtual void sendPresetToEditBuffer (const juce::uint8* data, int size)                           // 29
                                                     { juce::ignoreUnused (data, size); }
    virtual void auditionCab (const juce::uint8* data, int size, int item, bool direct, int step)      // 30
                                                     { juce::ignoreUnused (data, size, item, direct, step); }
    // The processor's own cabinet names. Only the second generation has any: by default a host
    // asks for nothing and knows no name.
    virtual void requestCabNames (int cabinet)       { juce::ignoreUnused (cabinet); }   // 31; -1: all of them
    virtual void requestUserCabNames()               {}                                               // 32
    virtual void requestCabName (int cabinet)        { juce::ignoreUnused (cabinet); }                // 33
    virtual void nextCabNameToRequest (int start)    { juce::ignoreUnused (start); }                  // 34
    virtual juce::String getCabName (int cabinet)    { juce::ignoreUnused (cabinet); return {}; }     // 35
    virtual void detachProtocol()                    {}                                               // 36
    virtual void finishTransfer()                    {}                                               // 37
    virtual void setSysexId (int id)                 { juce::ignoreUnused (id); }                     // 38
    // The protocol object this host owns; none by default.
    virtual iKestrixMidiProtocol* getProtocol()      { return nullptr; }                              // 39
    virtual MidiLogger* getLogger()                  { return nullptr; }                              // 40

    // True while the host's cabinet-name requests are under way (the preset manager waits on it).
    virtual bool isRequestingCabNames()              { return false; }

    // How the host's last batch ended, with its words; outcome none before any has ended. The
    // serial counts ends, so a caller that noted it before starting a batch sees a fresh one.
    virtual KestrixTransferResult getLastOutcome()   { return {}; }
    // The first batch that ended after the one with this serial (the one a caller started
    // when it noted the serial), even when later ones (a cabinet-name walk) have ended since;
    // the last outcome when it is no longer kept.
    virtual KestrixTransferResult getOutcomeAfter (int serial)   { juce::ignoreUnused (serial); return getLastOutcome(); }
    // True from a batch's first item to its end, gaps between items included: nothing else may
    // talk to the processor meanwhile (a version query there would overtake an acknowledgement).
    virtual bool hasBatchUnderWay()                  { return false; }
    // A batch under way that the user started (or that writes or reads presets, cabinets or
    // banks): what quitting would stop. The program's own fetch of the cabinets' names is not one.
    virtual bool hasUsersBatchUnderWay()             { return hasBatchUnderWay(); }
    // The banks received whole since the last bank receive started (bits 1 A, 2 B, 4 C): the
    // first generation's sound dump stored, the second's last preset stored.
    virtual int getBanksReceivedWhole()              { return 0; }

    /*  While a hold is taken (bank sync's worker runs on the current host and its protocol from
        its own thread), the MIDI manager keeps the current host and does not replace it.       */
    static bool isReplacementHeld() noexcept         { return replacementHolds().load() > 0; }

    struct ScopedReplacementHold
    {
        ScopedReplacementHold()   { ++replacementHolds(); }
        ~ScopedReplacementHold()  { --replacementHolds(); }
        JUCE_DECLARE_NON_COPYABLE (ScopedReplacementHold)
    };

private:
    static const std::atomic<double>& idleProgress() noexcept
    {
        static const std::atomic<double> zero { 0.0 };
        return zero;
    }

    static std::atomic<int>& replacementHolds() noexcept
    {
        static std::atomic<int> holds { 0 };
        return holds;
    }
};
