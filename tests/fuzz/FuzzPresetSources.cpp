/*  The editor's preset sources as the user opens them: a preset folder and a bank file, chosen
    in the file chooser, listed, and recalled preset by preset into the software processor.
      byte 0  the source: even a preset folder, odd a bank file
      byte 1  the model (Basalt, Granite or Quartz)
      byte 2  the preset number recalled after the first one
      rest    a bank file: its content. A folder: files one after another, each a byte choosing
              its name, two bytes of length (low first) and its content.
    Everything is written to a workspace of the target's own, emptied on every run; questions
    are answered yes.                                                                          */
#include "FuzzJuceSupport.h"
#include "support/ProtocolTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/SysexCodec.h"
#include "library/AssetTypes.h"
#include "config/ModalRunner.h"
#include "app/ProgramWiring.h"
#include "config/SettingsFile.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "document/KestrixFilter.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using FuzzSupport::Bytes;

juce::File work;
juce::File chosen;
KestrixFilter* document = nullptr;

// Names a folder holds: numbered for their slot, unnumbered, odd and not presets at all.
const char* const fileNames[] = { "001 First.syx", "002 Second.syx", "384 Last.syx", "Alpha.syx", "12 odd.syx",
                                  "Beta.SYX", "notes.txt", "000 Zero.syx" };

const int models[] = { 0, 1, 3 };

Bytes header (int source, int model, int number)   { return { (uint8_t) source, (uint8_t) model, (uint8_t) number }; }

void addFile (Bytes& seed, int name, const std::vector<uint8_t>& content)
{
    seed.push_back ((uint8_t) name);
    seed.push_back ((uint8_t) (content.size() & 0xff));
    seed.push_back ((uint8_t) ((content.size() >> 8) & 0xff));
    seed.insert (seed.end(), content.begin(), content.end());
}

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    sysexID = 11593;

    // A folder of first-generation presets, and one of second-generation ones.
    for (const int m : { 1, 2 })
    {
        DefaultProfile = models[m];
        const auto format = models[m] == 3 ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
        auto seed = header (0, m, 2);
        addFile (seed, 0, SysexCodec::createSysexImage (format, 0, "First", sysexID.load()));
        addFile (seed, 3, SysexCodec::createSysexImage (format, 1, "Alpha", sysexID.load()));
        addFile (seed, 6, { 'n', 'o', 't', 'e' });
        out.push_back (seed);
    }

    // Bank files of each generation.
    for (const int m : { 1, 2 })
    {
        DefaultProfile = models[m];
        auto seed = header (1, m, 5);
        const auto bank = SysexCodec::createSysexImage (models[m] == 3 ? SYX_BANK_GEN2 : SYX_BANK_GEN1, 0, "Bank", sysexID.load());
        seed.insert (seed.end(), bank.begin(), bank.end());
        out.push_back (seed);
    }
    return out;
}

// The first-start and recall questions are answered yes; the chooser hands over the fuzzed source.
void answerEverything()
{
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest&) { return 1; });
    ModalRunner::setMenuAnswerer ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 0; });
    ModalRunner::setFileAnswerer ([] (const ModalRunner::FileRequest&)
    {
        ModalRunner::FileAnswer answer;
        answer.chosen = true;
        answer.file = chosen;
        return answer;
    });
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    work = FuzzJuceSupport::startTarget ("sources", [] (const juce::File&) { return seeds(); });

    // Nothing of the user's: settings, workspace and library all live in the target's folder.
    setenv ("HOME", work.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", work.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

    const auto workspace = work.getChildFile ("Workspace");
    AssetLibraryEnvironment::setWorkspaceFolderProvider ([workspace] { return workspace; });
    answerEverything();
    SettingsFile::setUp();
    document = new KestrixFilter();
    ProgramWiring::install();
    autoAuditionPreset = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;

    const bool bank = (data[0] & 1) != 0;
    DefaultProfile = models[data[1] % 3];
    sysexID = 11593;
    const int number = 1 + data[2] % 130;
    const uint8_t* rest = data + 3;
    const size_t length = size - 3;

    const auto sources = work.getChildFile ("sources");
    sources.deleteRecursively();
    sources.createDirectory();

    if (bank)
    {
        chosen = sources.getChildFile ("bank.syx");
        chosen.replaceWithData (rest, length);
    }
    else
    {
        chosen = sources.getChildFile ("Presets");
        chosen.createDirectory();
        for (size_t pos = 0; pos + 3 <= length;)
        {
            const auto name = fileNames[rest[pos] % std::size (fileNames)];
            const auto declared = (size_t) rest[pos + 1] | ((size_t) rest[pos + 2] << 8);
            pos += 3;
            const auto take = std::min (declared, length - pos);
            chosen.getChildFile (name).replaceWithData (rest + pos, take);
            pos += take;
        }
    }

    auto* presets = PresetManager::getInstance();
    presets->setCurrentPresetNumber (1);
    presets->openSource (bank ? PresetManager::bankFileSource : PresetManager::presetFolderSource, true);

    // The folder is listed on the database's thread and taken in on the message thread; the
    // recall timer waits for it.
    auto* listing = bank ? nullptr : presets->getHeldSourceDocument();
    if (listing != nullptr)
    {
        runMessageLoopUntil ([listing] { return listing->isListingComplete(); }, 20000);
        presets->timerCallback (1000);
    }

    for (const int n : { number, number + 1, 128, 129 })
    {
        presets->recallPreset (n, -1);
        presets->getPresetNameText (n, true);
    }
    presets->releaseSourceDocument();
    presets->openSource (PresetManager::processorSource, false);
    return 0;
}
