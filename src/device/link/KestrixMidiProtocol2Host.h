#pragma once

#include "device/link/KestrixMidiProtocolHost.h"

/*  The protocol host of the second-generation processor (Quartz). Banks travel preset by
    preset; every preset, image and cabinet is compared with the configured model before it is
    sent (a mismatch shows the wrong-model warning and sends nothing); the host keeps the
    processor's list of cabinet names and walks it on request.                               */
class KestrixMidiProtocol2Host : public KestrixMidiProtocolHost
{
public:
    explicit KestrixMidiProtocol2Host (std::shared_ptr<iProtocolClock> clock = RealProtocolClock::getShared());
    ~KestrixMidiProtocol2Host() override = default;

    int getProtocolVersion() override   { return 2; }
    void sendBank (int bank, AssetDB* db) override;
    bool receiveBank (int bank, AssetDB* db) override;
    bool sendPreset (int index, AssetDB* db) override;
    void sendBankImage (int bank, const juce::uint8* image, int size) override;
    void sendPresetToEditBuffer (const juce::uint8* data, int size) override;
    void auditionCab (const juce::uint8* data, int size, int item, bool direct, int step) override;
    void requestCabNames (int index) override;
    void requestUserCabNames() override;
    void requestCabName (int index) override;
    void nextCabNameToRequest (int start) override;
    juce::String getCabName (int index) override;
    bool isRequestingCabNames() override;


    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    int getFactoryCabCount() const;
    int getCabNameCount() const;

    // True when the asset passes the model check; otherwise the wrong-model warning was shown
    // (unless switched off) and the caller sends nothing.
    static bool checkModel (int assetModel);

    static constexpr int presetDumpSize = 6487;
    static constexpr int cabDumpSize = 10904;

protected:
    void* currentTransferOwner() override;
    void presetSendsDone() override;
    // The next preset goes as soon as the processor has taken one.
    int answerGapMs() const override   { return 0; }

private:
    void presetArrived();
    void startCabNameWalk();

    juce::uint32 presetImage[2048] {};
};
