// A test build of the program: Orvo-Edit as it ships, but talking to a simulated processor
// instead of the system's MIDI ports, so that windowed checks (and anyone without the hardware)
// can try the device features. ORVO_SIMULATED_PROCESSOR chooses the processor: "quartz" (the
// second generation, the default) or "granite" (the first); ORVO_SIMULATED_PROGRAM the preset
// (0-383) it has loaded at the start, as a processor left there by an earlier run (0 without it). Its ports stand in the in-process
// MIDI backend and are opened as the processor's when the program has started. It answers
// parameter requests from the table the program's own profile of its model gives (raw ranges
// and value texts), so that the profiler finds the model's parameters in it.
//
// Checks reach the processor through the check channel (ORVO_CHECK_DIR) with "peer <what>":
//   peer silent on|off   the processor stops answering, or answers again
//   peer silent after N FF  it answers N more messages of function FF (hex), then falls silent
//   peer unplug          its cable is pulled out
//   peer clear           forgets what it has received so far
//   peer quiet           "yes" once every message sent either way has arrived and been acted
//                        on (the tail of a transfer just stopped included), else "no"
//   peer received        what it has received since, one message a line in hex; a message
//                        longer than 32 bytes is cut there and its size follows
//   peer count FF        how many of the messages it received carry function FF (hex, byte 5)
//   peer save PATH       writes every message received since, whole, into the file PATH
//   peer dump N PATH     writes the dump of its stored preset N (0-383), as it sends it, into PATH
//   peer words N         the image words of its stored preset N (0-383), or of its edit buffer
//                        for -1, in one line
//   peer playing         the preset it has loaded (0-383) and the name its edit buffer holds:
//                        N "NAME"
//   peer tuner N S C     sends a tuner message: note N (0 = A), string S (0-5), raw cents C (63 in tune)
//   peer range E P LO HI  parameter P of effect E (and of the other instances of its type) now
//                        spans LO..HI as shown, with the kind, decimals and unit it had: what a
//                        firmware that changed the parameter answers
// and hold the library's folder listings with "listings hold" (each waits where it stands, as on
// a disk that has stopped answering) and let them go on with "listings go".
#include "library/AssetFolderListing.h"
#include "app/PluginHostApp.h"
#include "app/DeviceManagerFactory.h"
#include "app/WindowCheckChannel.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "config/XmlReader.h"
#include "engine/gen2/engine2_profile.h"
#include "platform/SpecialFolders.h"
#include "support/GraniteDevicePeer.h"
#include "support/ProfileParameterKinds.h"
#include "support/QuartzDevicePeer.h"

namespace
{
// What the simulated processor holds in each of its 384 slots is its own: a whole preset named
// "Sim <number>" with an amp (106) in the grid's first cell, and a cabinet (108) below it on the
// second generation. Preset images of both generations carry the name a character a word from
// word 2.
constexpr int slotCount = 384, nameWord = 2;

template <class Words>
juce::String joined (const Words& words)
{
    juce::String line;
    for (auto w : words)
        line << (line.isEmpty() ? "" : " ") << (int) w;
    return line;
}

template <class Words>
juce::String readPresetName (const Words& words)
{
    juce::String name;
    for (size_t k = nameWord; k < nameWord + 31 && k < words.size() && (words[k] & 0x7f) != 0; ++k)
        name += (juce::juce_wchar) (words[k] & 0x7f);
    return name.trimEnd();
}

// The processor's parameters as the program's own profile of the model describes them, so that
// a profile made against it is the model's and the pages read from it show the model's texts.
struct ProcessorTables
{
    ProcessorTables (ParameterKinds& k, const juce::String& model) : kinds (k)
    {
        const auto program = platform::programFolder();
        profile = XmlReader::parse (program.getChildFile ("Profiles").getChildFile (model).getChildFile ("default.profile"));
        config = XmlReader::parse (program.getChildFile ("Configs").getChildFile (model).getChildFile ("default.orvoml"));
        if (profile != nullptr)
            ProfileParameterKinds::install (kinds, *profile, pool());
    }

    const juce::XmlElement* pool() const   { return config != nullptr ? config->getChildByName ("EffectPool") : nullptr; }

    // One parameter of the profile with another range, installed for every instance of its type.
    bool setRange (int effectId, int paramId, double low, double high)
    {
        if (profile == nullptr)
            return false;
        auto matches = [paramId] (const juce::XmlElement& p) { return p.getIntAttribute ("paramID", -1) == paramId; };
        juce::XmlElement one ("PROFILE");
        for (auto* effect : profile->getChildWithTagNameIterator ("Effect"))
            if (effect->getIntAttribute ("effectID") == effectId)
                if (auto* variant = effect->getChildByName ("Variant"))
                    for (auto* p : variant->getChildWithTagNameIterator ("Parameter"))
                        if (matches (*p))
                        {
                            auto* e = one.createNewChildElement ("Effect");
                            e->setAttribute ("typeID", effect->getIntAttribute ("typeID", -1));
                            e->setAttribute ("effectID", effectId);
                            e->createNewChildElement ("Variant")->addChildElement (new juce::XmlElement (*p));
                        }
        for (auto* p : profile->getChildWithTagNameIterator ("Parameter"))
            if (p->getIntAttribute ("effectID") == effectId && matches (*p))
                one.addChildElement (new juce::XmlElement (*p));
        auto* changed = one.getChildByName ("Effect") != nullptr ? one.getChildByName ("Effect")->getChildByName ("Variant")->getChildByName ("Parameter")
                                                                : one.getChildByName ("Parameter");
        if (changed == nullptr || changed->getStringAttribute ("paramType") == "INT")
            return false;
        changed->setAttribute ("minimum", low);
        changed->setAttribute ("maximum", high);
        ProfileParameterKinds::install (kinds, one, pool());
        return true;
    }

    ParameterKinds& kinds;
    std::unique_ptr<juce::XmlElement> profile, config;
};

/*  A processor that answers nothing while silent (what it is sent is still kept), and can be
    told to fall silent after answering so many more requests of one function, counted on its
    own input thread as they arrive: the silence comes at the same item of a transfer however
    fast the program runs.                                                                      */
template <class Peer>
struct SwitchablePeer : Peer
{
    using Peer::Peer;
    ~SwitchablePeer() override   { this->stopListening(); }

    void silenceAfter (int count, int function)
    {
        remaining = count;
        countedFunction = function;
    }

protected:
    void handleMessage (const DevicePeerTransport::Bytes& m) override
    {
        if (countedFunction.load() >= 0 && m.size() > 5 && m[0] == 0xf0 && m[5] == countedFunction.load()
            && remaining.fetch_sub (1) <= 0)
            this->silent = true;
        // Silent is silent: no answer at all, whole banks included.
        if (! this->silent)
            Peer::handleMessage (m);
    }

private:
    std::atomic<int> remaining { 0 }, countedFunction { -1 };
};

struct PortChooser : private juce::Timer
{
    // `presetsReady` answers whether the processor's presets can be made now, `makePresets`
    // makes them: the second generation's follow the profile the program gives the engine.
    PortChooser (DevicePeerTransport& p, std::function<bool()> ready, std::function<void()> make)
        : peer (p), presetsReady (std::move (ready)), makePresets (std::move (make))   { startTimer (20); }
    ~PortChooser() override                                   { stopTimer(); }

    void timerCallback() override
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        auto* ports = midi != nullptr ? midi->getDeviceManager() : nullptr;
        if (ports == nullptr || ! presetsReady())
            return;
        stopTimer();
        makePresets();
        ports->setMidiInputEnabled (peer.getProgramInputName(), true, kestrixDeviceID.load());
        ports->setMidiOutputEnabled (peer.getProgramOutputName(), true, kestrixDeviceID.load());
    }

    DevicePeerTransport& peer;
    std::function<bool()> presetsReady;
    std::function<void()> makePresets;
};

class SimulatedProcessorApp : public PluginHostApp
{
public:
    void initialise (const juce::String& commandLine) override
    {
        backend = std::make_shared<InProcessMidiBackend>();
        const auto kind = juce::SystemStats::getEnvironmentVariable ("ORVO_SIMULATED_PROCESSOR", "quartz").toLowerCase();
        if (kind == "granite")
        {
            auto granite = std::make_unique<SwitchablePeer<GraniteDevicePeer>> (*backend, 1);
            presetsReady = [] { return true; };
            makePresets = [p = granite.get()] { p->makeFactoryPresets(); };
            tables = std::make_unique<ProcessorTables> (granite->getParameterKinds(), "Granite");
            setSilent = [p = granite.get()] (bool s) { p->silent = s; };
            silenceAfter = [p = granite.get()] (int n, int f) { p->silenceAfter (n, f); };
            sendTuner = [p = granite.get()] (int n, int st, int c) { p->sendTuner (n, st, c); };
            storedDump = [p = granite.get()] (int slot) { return p->buildPresetDump (0, slot); };
            editBufferName = [p = granite.get()] { return readPresetName (p->getPreset (-1)); };
            imageWords = [p = granite.get()] (int slot) { return joined (p->getPreset (slot)); };
            peer = std::move (granite);
        }
        else
        {
            auto quartz = std::make_unique<SwitchablePeer<QuartzDevicePeer>> (*backend);
            presetsReady = [] { return DefaultProfile.load() != 3 || engine2_profile_loaded(); };
            makePresets = [p = quartz.get()] { p->makeFactoryPresets(); };
            tables = std::make_unique<ProcessorTables> (quartz->getParameterKinds(), "Quartz");
            setSilent = [p = quartz.get()] (bool s) { p->silent = s; };
            silenceAfter = [p = quartz.get()] (int n, int f) { p->silenceAfter (n, f); };
            sendTuner = [p = quartz.get()] (int n, int st, int c) { p->sendTuner (n, st, c); };
            storedDump = [p = quartz.get()] (int slot) { return p->buildPresetDump (slot); };
            editBufferName = [p = quartz.get()] { return readPresetName (p->getPresetImage (-1)); };
            imageWords = [p = quartz.get()] (int slot) { return joined (p->getPresetImage (slot)); };
            peer = std::move (quartz);
        }

        peer->setCurrentProgram (juce::jlimit (0, slotCount - 1,
                                               juce::SystemStats::getEnvironmentVariable ("ORVO_SIMULATED_PROGRAM", "0").getIntValue()));

        // The device manager the main window makes lists these ports instead of the system's.
        setStreamingMidiBackend (backend);
        WindowCheckChannel::addCommand ("peer", [this] (const juce::String& what) { return peerCommand (what); });
        WindowCheckChannel::addCommand ("listings", [] (const juce::String& what)
        {
            if (what.trim() != "hold" && what.trim() != "go")
                return juce::String ("listings hold|go");
            AssetFolderListing::setReadingHeld (what.trim() == "hold");
            return juce::String ("ok");
        });

        // The processor's ports are chosen, as a user does on the MIDI tab, as soon as the device
        // link has its device manager: the start may hold a question open (a first start, a
        // preset that cannot be loaded) before the start returns here.
        portChooser = std::make_unique<PortChooser> (*peer, presetsReady, makePresets);
        PluginHostApp::initialise (commandLine);
    }

    void shutdown() override
    {
        portChooser.reset();
        PluginHostApp::shutdown();
        setStreamingMidiBackend (nullptr);
        tables.reset();
        peer.reset();
        backend.reset();
    }

private:
    static juce::String hex (const DevicePeerTransport::Bytes& m)
    {
        juce::String line;
        const size_t shown = std::min<size_t> (m.size(), 32);
        for (size_t i = 0; i < shown; ++i)
            line << (i > 0 ? " " : "") << juce::String::toHexString ((int) m[i]).paddedLeft ('0', 2);
        if (shown < m.size())
            line << " ... (" << (int) m.size() << " bytes)";
        return line;
    }

    juce::String peerCommand (const juce::String& what)
    {
        const auto verb = what.upToFirstOccurrenceOf (" ", false, false);
        const auto argument = what.fromFirstOccurrenceOf (" ", false, false).trim();
        if (verb == "silent")
        {
            // "silent after N FF": N more messages of function FF (hex) are answered, then none.
            if (argument.startsWith ("after "))
            {
                const auto words = juce::StringArray::fromTokens (argument, " ", {});
                if (words.size() != 3)
                    return "usage: peer silent after N FF";
                silenceAfter (words[1].getIntValue(), words[2].getHexValue32());
                return "ok";
            }
            setSilent (argument != "off");
            return "ok";
        }
        if (verb == "unplug")
        {
            peer->unplug();
            return "ok";
        }
        if (verb == "clear")
        {
            peer->clearReceived();
            return "ok";
        }
        if (verb == "quiet")
            return backend->isQuiet() ? "yes" : "no";
        if (verb == "received")
        {
            juce::StringArray lines;
            for (auto& m : peer->getReceived())
                lines.add (hex (m));
            return lines.joinIntoString ("\n");
        }
        if (verb == "save")
        {
            // Every message received since the last clear, whole, one after another.
            juce::MemoryBlock bytes;
            for (auto& m : peer->getReceived())
                bytes.append (m.data(), m.size());
            return juce::File (argument).replaceWithData (bytes.getData(), bytes.getSize()) ? "ok" : "not written";
        }
        if (verb == "dump")
        {
            // "dump N PATH": the dump of stored preset N (0-383) as the processor sends it asked.
            const int slot = argument.upToFirstOccurrenceOf (" ", false, false).getIntValue();
            const auto path = argument.fromFirstOccurrenceOf (" ", false, false).trim();
            if (! juce::isPositiveAndBelow (slot, slotCount) || ! juce::File::isAbsolutePath (path))
                return "usage: peer dump N PATH";
            const auto bytes = storedDump (slot);
            return juce::File (path).replaceWithData (bytes.data(), bytes.size()) ? "ok" : "not written";
        }
        if (verb == "words")
        {
            const int slot = argument.getIntValue();
            if (argument.isEmpty() || slot < -1 || slot >= slotCount)
                return "usage: peer words N";
            return imageWords (slot);
        }
        if (verb == "playing")
            return juce::String (peer->getCurrentProgram()) + " \"" + editBufferName() + "\"";
        if (verb == "count")
        {
            const int function = argument.getHexValue32();
            int n = 0;
            for (auto& m : peer->getReceived())
                n += m.size() > 5 && m[0] == 0xf0 && m[5] == function ? 1 : 0;
            return juce::String (n);
        }
        if (verb == "tuner")
        {
            const auto words = juce::StringArray::fromTokens (argument, " ", {});
            if (words.size() != 3)
                return "usage: peer tuner NOTE STRING CENTS";
            sendTuner (words[0].getIntValue(), words[1].getIntValue(), words[2].getIntValue());
            return "ok";
        }
        if (verb == "range")
        {
            const auto words = juce::StringArray::fromTokens (argument, " ", {});
            if (words.size() != 4)
                return "usage: peer range EFFECT PARAM LOW HIGH";
            return tables->setRange (words[0].getIntValue(), words[1].getIntValue(), words[2].getDoubleValue(), words[3].getDoubleValue())
                       ? "ok" : "no continuous parameter " + words[1] + " of effect " + words[0];
        }
        return "unknown peer command: " + verb;
    }

    std::shared_ptr<InProcessMidiBackend> backend;
    std::unique_ptr<DevicePeerTransport> peer;
    std::unique_ptr<ProcessorTables> tables;
    std::function<void (bool)> setSilent;
    std::function<void (int, int)> silenceAfter;
    std::function<void (int, int, int)> sendTuner;
    std::function<DevicePeerTransport::Bytes (int)> storedDump;
    std::function<juce::String()> editBufferName;
    std::function<juce::String (int)> imageWords;
    std::function<bool()> presetsReady;
    std::function<void()> makePresets;
    std::unique_ptr<PortChooser> portChooser;
};
} // namespace

START_JUCE_APPLICATION (SimulatedProcessorApp)
