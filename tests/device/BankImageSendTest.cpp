#include "support/HostRig.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "config/ModalRunner.h"
#include <gtest/gtest.h>

namespace
{
    constexpr int headerSize = KestrixMidiProtocolHost::bankImageHeaderSize;
    constexpr int dataSize = KestrixMidiProtocolHost::bankImageDataSize;

    // A bank file image as the library holds one: a header of its own (id, model, another bank's
    // kind, a stale checksum), then 262,144 data nibbles that differ from preset to preset.
    std::vector<juce::uint8> bankFileImage (int model, int extraBytes = 3)
    {
        std::vector<juce::uint8> image ((size_t) (headerSize + dataSize + extraBytes), 0);
        image[0] = 0xF0; image[1] = 0x11; image[2] = 0x22; image[3] = 0x33;
        image[4] = (juce::uint8) model; image[5] = 0x04; image[6] = 0x04;
        for (int i = 0; i < dataSize; ++i)
            image[(size_t) (headerSize + i)] = (juce::uint8) ((i * 7 + i / 2048) & 0x0F);
        if (extraBytes >= 3)
        {
            image[image.size() - 3] = 0x0A;
            image[image.size() - 2] = 0x0B;
            image.back() = 0xF7;
        }
        return image;
    }

    std::vector<DevicePeerTransport::Bytes> bankDumpsAt (const DevicePeerTransport& peer)
    {
        std::vector<DevicePeerTransport::Bytes> out;
        for (auto& m : peer.getReceived())
            if (m.size() > 6 && m[5] == 0x04)
                out.push_back (m);
        return out;
    }

    // The dump's checksum as the processor checks it: XOR of the bytes rebuilt from their nibbles.
    int nibbleChecksum (const DevicePeerTransport::Bytes& dump)
    {
        int x = 0;
        for (int i = 0; i < dataSize / 2; ++i)
            x ^= dump[(size_t) (headerSize + 2 * i)] | (dump[(size_t) (headerSize + 2 * i + 1)] << 4);
        return x;
    }

    template <class Rig>
    bool waitForOutcome (Rig& rig, int serialBefore)
    {
        return rig.pumpUntil ([&] { return rig.host->getLastOutcome().serial > serialBefore; });
    }
}

TEST (BankImageSend, AGen1ImageArrivesAsOneWholeBankDumpAndIsAcknowledged)
{
    // Large pieces: the bytes that arrive are tested here, not the pacing (slow under a sanitizer).
    GraniteRig rig (1, 4, 8192);
    const auto image = bankFileImage (0);
    const int serial = rig.host->getLastOutcome().serial;

    rig.host->sendBankImage (1, image.data(), (int) image.size());
    ASSERT_TRUE (waitForOutcome (rig, serial)) << midiLogText().getLastCharacters (2000);

    const auto dumps = bankDumpsAt (rig.peer);
    ASSERT_EQ (dumps.size(), 1u);
    const auto& d = dumps[0];
    ASSERT_EQ ((int) d.size(), KestrixMidiProtocolHost::gen1BankSize);
    EXPECT_EQ (d[0], 0xF0);
    EXPECT_EQ (d[4], 0) << "the bank keeps its own model";
    EXPECT_EQ (d[6], 3) << "bank B, whatever the image's own header said";
    EXPECT_EQ (d[7], 0);
    EXPECT_EQ (d[8], 0);
    EXPECT_TRUE (std::equal (image.begin() + headerSize, image.begin() + headerSize + dataSize, d.begin() + headerSize));
    const int x = nibbleChecksum (d);
    EXPECT_EQ (d[262153], x & 0x0F);
    EXPECT_EQ (d[262154], (x >> 4) & 0x0F);
    EXPECT_EQ (d.back(), 0xF7);

    // The processor took the bank: preset 5 of bank B holds the image's sixth preset.
    const auto held = rig.peer.getPreset (128 + 5);
    ASSERT_EQ (held.size(), 1024u);
    const auto* p5 = image.data() + headerSize + 5 * 2048;
    EXPECT_EQ (held[17], (juce::uint32) (p5[34] | (p5[35] << 4)));

    const auto outcome = rig.host->getLastOutcome();
    EXPECT_EQ (outcome.outcome, KestrixTransferOutcome::done);
    EXPECT_EQ (outcome.bank, 1);
    EXPECT_TRUE (outcome.sending);
    // No claim, no busy flag, no watchdog.
    EXPECT_EQ (rig.host->getProtocol()->getTransferOwner(), nullptr);
    EXPECT_FALSE (rig.host->isBusy());
    EXPECT_FALSE (rig.host->isWatchdogRunning());
    EXPECT_EQ (rig.host->getBankImageInFlight(), -1);
}

TEST (BankImageSend, ARefusedGen1ImageIsReportedAsRefused)
{
    GraniteRig rig (1, 4, 8192);
    rig.peer.refuseDumps = true;
    const auto image = bankFileImage (1);
    const int serial = rig.host->getLastOutcome().serial;

    rig.host->sendBankImage (2, image.data(), (int) image.size());
    ASSERT_TRUE (waitForOutcome (rig, serial));
    EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::refused);
    EXPECT_EQ (rig.host->getLastTransferFault(), "The processor refused bank C");
}

TEST (BankImageSend, AGen2ImageOfItsModelGoesOutAsTheSameWholeBankDump)
{
    QuartzRig rig (3, 4);
    const auto image = bankFileImage (3);
    const int serial = rig.host->getLastOutcome().serial;

    rig.host->sendBankImage (0, image.data(), (int) image.size());
    ASSERT_TRUE (rig.pumpUntil ([&] { return ! bankDumpsAt (rig.peer).empty(); }));

    const auto d = bankDumpsAt (rig.peer)[0];
    ASSERT_EQ ((int) d.size(), KestrixMidiProtocolHost::gen1BankSize);
    EXPECT_EQ (d[4], 3);
    EXPECT_EQ (d[6], 2);
    EXPECT_TRUE (std::equal (image.begin() + headerSize, image.begin() + headerSize + dataSize, d.begin() + headerSize));
    EXPECT_EQ (d[262153], nibbleChecksum (d) & 0x0F);
    EXPECT_EQ (d.back(), 0xF7);
    // The simulated Quartz answers the dump's function with its status; the image send ends on it.
    ASSERT_TRUE (waitForOutcome (rig, serial));
    EXPECT_EQ (rig.host->getLastOutcome().bank, 0);
    EXPECT_EQ (rig.host->getBankImageInFlight(), -1);
    EXPECT_EQ (rig.host->getProtocol()->getTransferOwner(), nullptr);
}

TEST (BankImageSend, AWrongModelGen2ImageIsRefusedWithTheWarningAndSendsNothing)
{
    QuartzRig rig (3, 4);
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    const int savedWarn = OMEditWarnOnAudition;
    OMEditWarnOnAudition = 1;
    const auto image = bankFileImage (1);

    rig.host->sendBankImage (0, image.data(), (int) image.size());
    const auto asked = ModalRunner::takeAskedQuestions();
    ModalRunner::setAnswerer ({});
    OMEditWarnOnAudition = savedWarn;

    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].message, "Wrong asset type for current model config!");
    EXPECT_FALSE (rig.host->getProtocol()->isSendingSysEx());
    EXPECT_EQ (rig.host->getLastOutcome().outcome, KestrixTransferOutcome::faulty);
    EXPECT_TRUE (rig.host->getLastOutcome().reason.contains ("another model"));
    // Give anything that went out the time to arrive: nothing did.
    rig.pumpUntil ([] { return false; }, 200);
    EXPECT_TRUE (bankDumpsAt (rig.peer).empty());
}

TEST (BankImageSend, AnImageThatIsNoWholeBankOrALinkInUseSendsNothing)
{
    GraniteRig rig (1, 4);
    const auto whole = bankFileImage (1);
    auto stray = whole;
    stray[(size_t) headerSize + 1000] = 0xF7;
    int otherOwner = 0;

    struct Case { const char* what; int bank; const juce::uint8* data; int size; bool claimedElsewhere; const char* words; };
    const Case cases[] {
        { "no image",                   0, nullptr,      0,                               false, "0 bytes" },
        { "one data byte short",        0, whole.data(), headerSize + dataSize - 1,       false, "not a whole bank" },
        { "a status byte in the data",  0, stray.data(), (int) stray.size(),              false, "no data nibble" },
        { "no such bank",               3, whole.data(), (int) whole.size(),              false, "no bank 3" },
        { "the link claimed by another", 0, whole.data(), (int) whole.size(),             true,  "busy" },
    };

    for (const auto& c : cases)
    {
        if (c.claimedElsewhere)
            ASSERT_TRUE (rig.host->getProtocol()->setTransferOwner (&otherOwner));
        const int serial = rig.host->getLastOutcome().serial;
        rig.host->sendBankImage (c.bank, c.data, c.size);

        const auto outcome = rig.host->getLastOutcome();
        EXPECT_EQ (outcome.serial, serial + 1) << c.what;
        EXPECT_EQ (outcome.outcome, KestrixTransferOutcome::faulty) << c.what;
        EXPECT_TRUE (outcome.reason.contains (c.words)) << c.what << ": " << outcome.reason;
        EXPECT_FALSE (rig.host->getProtocol()->isSendingSysEx()) << c.what;
        EXPECT_EQ (rig.host->getBankImageInFlight(), -1) << c.what;
        if (c.claimedElsewhere)
        {
            EXPECT_EQ (rig.host->getProtocol()->getTransferOwner(), &otherOwner) << "the other's claim stands";
            rig.host->getProtocol()->setTransferOwner (nullptr);
        }
    }
    rig.pumpUntil ([] { return false; }, 200);
    EXPECT_TRUE (bankDumpsAt (rig.peer).empty());
}
