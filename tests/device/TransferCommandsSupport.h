#pragma once

// What the tests of the manager's device transfer commands share: the data of presets as the
// library and the processor keep them, and running a command to its batch's end.
#include "support/SyncRig.h"
#include "library/AssetUtilities.h"
#include "manager/DeviceTransferReport.h"
#include "manager/SaveBankAsDialog.h"
#include "manager/XMLFunctionMapper.h"
#include "uiframe/DialogFrame.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include <gtest/gtest.h>
#include <set>

namespace transfercommands
{
    using Words = std::vector<juce::uint32>;

    // A preset image of the model's generation for the processor's number, its data its own.
    inline assettest::Bytes presetFor (int model, int number, const juce::String& name)
    {
        if (model == 3)
        {
            auto words = assettest::presetWords (name);
            for (int i = 40; i < 2048; i += 89)
                words[(size_t) i] = (number * 37 + i) & 0xffff;
            return SysexCodec::buildPresetSysex (words.data(), number, false);
        }
        std::vector<int32_t> values (1024);
        for (int i = 0; i < 1024; ++i)
            values[(size_t) i] = (number * 11 + i * 3 + 1) & 0x7f;
        auto image = assettest::gen1PresetImage (values);
        SysexCodec::setSysexName (name, image.data(), (int) image.size());
        SysexCodec::setDumpSlotNumber (number, image.data(), (int) image.size(), false);
        SysexCodec::updateSysexChecksum (image.data(), (int) image.size());
        return image;
    }

    // The bank question of a bank file's send, answered as a user does: bank A in its box, SAVE.
    inline void answerTheBankQuestionWithA()
    {
        ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest& r)
        {
            auto* dialog = dynamic_cast<SaveBankAsDialog*> (r.content);
            if (dialog == nullptr)
                return 0;
            dialog->getBankBox().setSelectedId (1, juce::sendNotificationSync);
            dialog->buttonClicked (&dialog->getSaveButton());
            return dialog->getResult();
        });
    }

    // The data of a library preset as the processor keeps it: the second generation's 2,048
    // decoded words, the first generation's 1,024 bytes from their nibble pairs.
    inline Words presetData (const AssetRecord* record)
    {
        Words words;
        if (record == nullptr || record->getRawData() == nullptr)
            return words;
        if (record->getDataSize() == SysexSize::presetGen2)
        {
            const auto* decoded = record->getDecodedImage();
            if (decoded != nullptr)
                words.assign (decoded, decoded + 2048);
            return words;
        }
        const auto* raw = record->getRawData();
        for (int i = 0; i < KestrixSysexFrame1::presetDataBytes && 10 + 2 * i < record->getDataSize(); ++i)
            words.push_back ((juce::uint32) KestrixSysexFrame1::fromNibbles (raw[9 + 2 * i], raw[10 + 2 * i]));
        return words;
    }

    inline Words peerPreset (const QuartzDevicePeer& peer, int slot)
    {
        const auto image = peer.getPresetImage (slot);
        return Words (image.begin(), image.end());
    }

    inline Words peerPreset (const GraniteDevicePeer& peer, int slot)   { return peer.getPreset (slot); }

    // What the processor holds in a slot until it is sent another preset.
    inline Words factoryData (const QuartzDevicePeer& peer, int slot)
    {
        const auto image = peer.factoryImage (slot);
        return Words (image.begin(), image.end());
    }

    inline Words factoryData (const GraniteDevicePeer& peer, int slot)   { return peer.factoryPreset (slot); }

    // Byte 6 (a bank, a dump kind or a slot) of each message of a function the processor was sent.
    inline std::vector<int> byteSixOf (const DevicePeerTransport& peer, int function)
    {
        std::vector<int> values;
        for (auto& m : peer.getReceived())
            if (m.size() > 6 && m[5] == function)
                values.push_back (m[6]);
        return values;
    }

    // The banks (0 A, 1 B, 2 C) the processor was asked to send, in the order asked.
    inline std::vector<int> banksAskedOf (const QuartzDevicePeer& peer)
    {
        auto banks = byteSixOf (peer, SYSEX_PATCH_DUMP);   // one request a preset
        banks.erase (std::unique (banks.begin(), banks.end()), banks.end());
        return banks;
    }

    inline std::vector<int> banksAskedOf (const GraniteDevicePeer& peer)
    {
        std::vector<int> banks;
        for (int kind : byteSixOf (peer, KESTRIX_PATCH_DUMP))
            if (kind >= 2 && kind <= 4)
                banks.push_back (kind - 2);
        return banks;
    }

    // The slots the processor was sent cabinets for, in order.
    inline std::vector<int> cabSlotsSent (const QuartzDevicePeer& peer)    { return byteSixOf (peer, SYSEX_CABIR_START); }
    inline std::vector<int> cabSlotsSent (const GraniteDevicePeer& peer)   { return byteSixOf (peer, KESTRIX_CAB_IR); }

    // The processor's cabinet slot holds the data of a cabinet file.
    inline bool holdsCabinet (const QuartzDevicePeer& peer, int slot, const assettest::Bytes& file)
    {
        const auto sent = SysexCodec::decodeCabSysex (file.data(), (int) file.size());
        const auto held = peer.getCabinet (slot);
        return ! sent.empty() && sent.size() <= held.size()
            && std::equal (sent.begin(), sent.end(), held.begin(), [] (int32_t a, juce::uint32 b) { return (juce::uint32) a == b; });
    }

    inline bool holdsCabinet (const GraniteDevicePeer& peer, int slot, const assettest::Bytes& file)
    {
        std::vector<juce::uint8> data;
        for (int i = 0; i < KestrixSysexFrame1::cabDataBytes; ++i)
            data.push_back ((juce::uint8) KestrixSysexFrame1::fromNibbles (file[(size_t) (9 + 2 * i)], file[(size_t) (10 + 2 * i)]));
        return peer.getCabinet (slot) == data;
    }

    // Starts a command and runs the link until the host's batch has ended.
    template <class Rig>
    KestrixTransferResult runCommand (Rig& rig, int command, const juce::String& args, iDBHost* host)
    {
        const int serial = rig.host->getLastOutcome().serial;
        XMLFunctionMapper::executeFunction (command, args, host, nullptr);
        EXPECT_TRUE (rig.pumpUntil ([&] { return rig.host->getLastOutcome().serial != serial && ! rig.host->isBusy(); }, 240000, 5))
            << "command " << command << " " << args;
        // The user is told how the batch ended (the report's own tests read the words).
        DeviceTransferReport::checkNow();
        return rig.host->getOutcomeAfter (serial);
    }

    // A bank file of 128 presets of the rig's generation whose data differ from slot to slot and
    // from anything the processor holds.
    inline juce::File writeBankFile (const juce::File& file, int model)
    {
        assettest::Bytes bytes;
        if (model == 3)
        {
            for (int k = 0; k < 128; ++k)
            {
                auto words = assettest::presetWords ("Upload " + juce::String (k));
                for (int i = 40; i < 2048; i += 97)
                    words[(size_t) i] = (k * 31 + i) & 0xffff;
                const auto dump = SysexCodec::buildPresetSysex (words.data(), k, false);
                bytes.insert (bytes.end(), dump.begin(), dump.end());
            }
        }
        else
        {
            Words words;
            for (int k = 0; k < 128; ++k)
                for (int i = 0; i < KestrixSysexFrame1::presetDataBytes; ++i)
                    words.push_back ((juce::uint32) ((k * 13 + i * 7 + 5) & 0x7f));
            const auto dump = KestrixSysexFrame1::dump (11593, model, 2, 0, words.data(), words.size());
            bytes.assign (dump.begin(), dump.end());
        }
        EXPECT_TRUE (assettest::writeFile (file, bytes));
        return file;
    }

    inline assettest::Bytes fileBytes (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        const auto* b = static_cast<const uint8_t*> (data.getData());
        return assettest::Bytes (b, b + data.getSize());
    }

    // The words that tell how a manager batch ended, and the question before a bank is sent.
    inline bool isEndReport (const ModalRunner::Question& q)
    {
        return q.title == "MIDI I/O..." && q.kind == ModalRunner::Question::Kind::message;
    }
    inline bool isOverwriteQuestion (const ModalRunner::Question& q)
    {
        return q.title == "Send Bank..." || q.title == "Send Selected Presets..." || q.title == "Send Changed Presets...";
    }

    // Questions answered with 0 and kept, for the test to see none was asked; the question
    // before a bank send is answered "Send" (its own tests answer it otherwise).
    struct QuietQuestions
    {
        QuietQuestions()    { ModalRunner::setAnswerer ([] (const ModalRunner::Question& q) { return isOverwriteQuestion (q) ? 1 : 0; });
                              ModalRunner::takeAskedQuestions(); }
        ~QuietQuestions()   { ModalRunner::setAnswerer ({}); ModalRunner::setDialogAnswerer ({}); }
        juce::String asked()
        {
            juce::StringArray texts;
            for (auto& q : ModalRunner::takeAskedQuestions())
                if (! isEndReport (q) && ! isOverwriteQuestion (q))
                    texts.add (q.title + ": " + q.message);
            return texts.joinIntoString ("\n");
        }
    };

    struct FixedBackupTime
    {
        FixedBackupTime()    { setBackupTimeSource ([] { return juce::Time (2011, 5, 30, 14, 5, 9, 0, true); }); }
        ~FixedBackupTime()   { setBackupTimeSource ({}); }
    };

    // Runs DOWNLOAD_BANK with a mask in a view of bank B: the banks it names arrive, the others stay.
    template <class Rig>
    void downloadBanks (int model, const char* mask, const std::vector<int>& banks)
    {
        Rig rig (model, 4, 8192);
        QuietQuestions questions;
        std::vector<Words> before;
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 128; ++k)
                before.push_back (presetData (rig.bank (b).getAsset (k)));

        const auto outcome = runCommand (rig, 19, mask, &rig.bank (1));
        EXPECT_TRUE (outcome.isDone()) << outcome.reason;
        EXPECT_EQ (banksAskedOf (rig.peer), banks);

        for (int b = 0; b < 3; ++b)
        {
            const bool fetched = std::find (banks.begin(), banks.end(), b) != banks.end();
            for (int k = 0; k < 128; ++k)
            {
                const auto* record = rig.bank (b).getAsset (k);
                ASSERT_NE (record, nullptr);
                const auto expected = fetched ? peerPreset (rig.peer, b * 128 + k) : before[(size_t) (b * 128 + k)];
                ASSERT_EQ (presetData (record), expected) << "bank " << b << " slot " << k;
                if (fetched)
                {
                    // The slot's file holds what arrived.
                    const auto onDisk = fileBytes (juce::File (record->path));
                    ASSERT_EQ (onDisk, assettest::bytesOf (record)) << "bank " << b << " slot " << k;
                }
            }
        }
        EXPECT_EQ (questions.asked(), "");
    }

    // UPLOAD_THIS_BANK in the bank file's own view, or in its folder's view with the file selected.
    template <class Rig>
    void uploadBankFile (int model, int choice, bool inFolder)
    {
        Rig rig (model, 4, 8192);
        QuietQuestions questions;
        const auto file = writeBankFile (rig.workspace.root().getChildFile ("Banks").getChildFile ("Mine.syx"), model);
        const auto original = fileBytes (file);
        auto bankFile = AssetManager::getInstance()->openDB (file.getFullPathName());
        ASSERT_NE (bankFile, nullptr);
        ASSERT_TRUE (assettest::waitFor ([&] { return bankFile->getNumAssets() == 128; }));
        ASSERT_EQ (bankFile->getKind(), DB_BANK_FILE);
        const int undoSnapshots = bankFile->getNumUndoSnapshots();
        AssetDB::Ptr host = bankFile;
        if (inFolder)
        {
            host = AssetManager::getInstance()->openDB (file.getParentDirectory().getFullPathName());
            ASSERT_TRUE (assettest::waitFor ([&] { return host->getNumAssets() == 1 && ! host->getListing()->isStillLoading(); }));
            host->getAsset (0)->isSelected = true;
        }

        // The user picks the bank in the dialog's own box and presses SAVE.
        juce::StringArray shown;
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& r)
        {
            shown.add (r.title);
            EXPECT_EQ (r.background, DialogFrame::background());
            auto* dialog = dynamic_cast<SaveBankAsDialog*> (r.content);
            if (dialog == nullptr)
                return 0;
            EXPECT_EQ (dialog->getPromptLabel().getText(), SaveBankAsDialog::overwriteWarning);
            dialog->getBankBox().setSelectedId (choice, juce::sendNotificationSync);
            dialog->buttonClicked (&dialog->getSaveButton());
            return dialog->getResult();
        });

        const auto outcome = runCommand (rig, 28, {}, host.get());
        EXPECT_EQ (shown, juce::StringArray ("Select Target Bank In Hardware To Send This Bank To..."));
        EXPECT_TRUE (outcome.isDone()) << outcome.reason;

        const int target = choice - 1;
        for (int k = 0; k < 128; ++k)
            ASSERT_EQ (peerPreset (rig.peer, target * 128 + k), presetData (bankFile->getAsset (k))) << "slot " << k;
        // The other banks are as the processor had them.
        for (int b = 0; b < 3; ++b)
            if (b != target)
                for (int k = 0; k < 128; ++k)
                    ASSERT_EQ (peerPreset (rig.peer, b * 128 + k), factoryData (rig.peer, b * 128 + k)) << "bank " << b << " slot " << k;

        // Sending changes neither the file nor its records' history.
        EXPECT_EQ (fileBytes (file), original);
        EXPECT_EQ (bankFile->getNumUndoSnapshots(), undoSnapshots);
        EXPECT_EQ (questions.asked(), "");
    }
}
