#include "document/KestrixFilterTestSupport.h"
#include "support/QueuedMessages.h"
#include "presets/PresetManager.h"
#include "engine/core/engine_state.h"
#include "support/TestData.h"

namespace
{
    std::unique_ptr<juce::XmlElement> stateOf (KestrixFilter& document)
    {
        juce::MemoryBlock block;
        document.getStateInformation (block);
        return KestrixFilter::readStateXml (block.getData(), (int) block.getSize());
    }

    void restore (KestrixFilter& document, const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        document.setStateInformation (block.getData(), (int) block.getSize());
    }

    struct ChangeCount : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
    };
}

TEST (KestrixFilterState, WritesEveryAttributeInOrderWithTheCurrentValues)
{
    DocumentGlobalsScope globals;
    KestrixFilter document;
    document.setParameter (KestrixFilter::inputLevelIndex, 0.25f);
    document.setGainMultipliers (1.5, 2.0);

    const auto xml = stateOf (document);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PLUGINSETTINGS"));

    const juce::StringArray expected { "pluginVersion", "inputLeveL", "outputLeveL", "currentPreset", "sysexID",
                                       "modelNum", "firmwareMajor", "firmwareMinor", "midiChannel", "lastController",
                                       "Inputs", "Outputs", "uiWidth", "uiHeight", "InputGainMultiplier",
                                       "OutputGainMultiplier", "InterpCutoff" };
    juce::StringArray written;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        written.add (xml->getAttributeName (i));
    EXPECT_EQ (written, expected);

    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.0.196");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("inputLeveL"), 0.25);
    EXPECT_EQ (xml->getIntAttribute ("currentPreset"), 1);
    EXPECT_EQ (xml->getIntAttribute ("sysexID"), 11593);
    EXPECT_EQ (xml->getIntAttribute ("modelNum"), 3);
    EXPECT_EQ (xml->getIntAttribute ("lastController"), -1);
    EXPECT_EQ (xml->getIntAttribute ("uiWidth"), 400);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("InputGainMultiplier"), 1.5);
    EXPECT_NEAR (xml->getDoubleAttribute ("InterpCutoff"), 2.0 / 3.0, 1e-6);
}

TEST (KestrixFilterState, RestoresWhatWasWrittenAndFillsTheDefaults)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::XmlElement&)> edit;
        std::function<void (KestrixFilter&)> check;
    };

    const std::vector<Case> cases {
        { "levels come back through the reader's own spelling",
          [] (juce::XmlElement& x) { x.setAttribute ("inputLeveL", 0.25); x.setAttribute ("outputLeveL", 0.75); },
          [] (KestrixFilter& d) { EXPECT_FLOAT_EQ (d.getParameter (1000), 0.25f); EXPECT_FLOAT_EQ (d.getParameter (1001), 0.75f); } },
        { "a gain multiplier keeps its fraction",
          [] (juce::XmlElement& x) { x.setAttribute ("InputGainMultiplier", 1.5); x.setAttribute ("OutputGainMultiplier", 0.25); },
          [] (KestrixFilter& d) { EXPECT_DOUBLE_EQ (d.getInputGainMultiplier(), 1.5); EXPECT_DOUBLE_EQ (d.getOutputGainMultiplier(), 0.25); } },
        { "absent identity attributes take the defaults",
          [] (juce::XmlElement& x) { for (auto* a : { "sysexID", "modelNum", "firmwareMajor", "firmwareMinor", "midiChannel" }) x.removeAttribute (a); },
          [] (KestrixFilter& d) {
              EXPECT_EQ (sysexID.load(), 11593); EXPECT_EQ (DefaultProfile.load(), 3);
              EXPECT_EQ (d.getSysexId(), 11593); EXPECT_EQ (d.getDeviceModel(), 3);
              EXPECT_EQ (firmwareMajor.load(), 7); EXPECT_EQ (firmwareMinor.load(), 10); EXPECT_EQ (defaultMIDIChan.load(), 1); } },
        { "identity attributes set the globals",
          [] (juce::XmlElement& x) { x.setAttribute ("sysexID", 1234); x.setAttribute ("modelNum", 1); x.setAttribute ("midiChannel", 5); },
          [] (KestrixFilter& d) { EXPECT_EQ (sysexID.load(), 1234); EXPECT_EQ (d.getDeviceModel(), 1); EXPECT_EQ (defaultMIDIChan.load(), 5); } },
        { "the global tempo is 500 when absent",
          [] (juce::XmlElement&) { tempoBeatIntervalMs = 300.0; },
          [] (KestrixFilter&) { EXPECT_DOUBLE_EQ (tempoBeatIntervalMs.load(), 500.0); } },
        { "the global tempo is read when present",
          [] (juce::XmlElement& x) { x.setAttribute ("globalTempo", 400); },
          [] (KestrixFilter&) { EXPECT_DOUBLE_EQ (tempoBeatIntervalMs.load(), 400.0); } },
        { "preset number, controller and sizes",
          [] (juce::XmlElement& x) { x.setAttribute ("currentPreset", 7); x.setAttribute ("lastController", 11); x.setAttribute ("uiWidth", 500); },
          [] (KestrixFilter& d) { EXPECT_EQ (d.getCurrentPresetNumber(), 7); EXPECT_EQ (d.getLastController(), 11); EXPECT_EQ (d.getUiWidth(), 500); } },
        { "a preset number that names no slot is not taken",
          [] (juce::XmlElement& x) { x.setAttribute ("currentPreset", 100000); },
          [] (KestrixFilter& d) { EXPECT_EQ (d.getCurrentPresetNumber(), 1); } },
        { "a model the program does not know keeps the default",
          [] (juce::XmlElement& x) { x.setAttribute ("modelNum", 99); },
          [] (KestrixFilter& d) { EXPECT_EQ (DefaultProfile.load(), 3); EXPECT_EQ (d.getDeviceModel(), 3); } },
        { "a negative model keeps the default",
          [] (juce::XmlElement& x) { x.setAttribute ("modelNum", -1); },
          [] (KestrixFilter&) { EXPECT_EQ (DefaultProfile.load(), 3); } },
        { "a channel above 16 is 16, below 1 is 1",
          [] (juce::XmlElement& x) { x.setAttribute ("midiChannel", 99); x.setAttribute ("uiWidth", 0); x.setAttribute ("uiHeight", 2000000000); },
          [] (KestrixFilter& d) { EXPECT_EQ (defaultMIDIChan.load(), 16); EXPECT_EQ (d.getUiWidth(), 16); EXPECT_EQ (d.getUiHeight(), 16384); } },
        { "a channel of 0 is 1, a negative size the smallest",
          [] (juce::XmlElement& x) { x.setAttribute ("midiChannel", 0); x.setAttribute ("uiWidth", -5); },
          [] (KestrixFilter& d) { EXPECT_EQ (defaultMIDIChan.load(), 1); EXPECT_EQ (d.getUiWidth(), 16); } },
        { "a level that is not a number is not taken",
          [] (juce::XmlElement& x) { x.setAttribute ("inputLeveL", "loud"); },
          [] (KestrixFilter& d) { EXPECT_FLOAT_EQ (d.getParameter (1000), 0.5f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DocumentGlobalsScope globals;
        std::unique_ptr<juce::XmlElement> xml;
        {
            KestrixFilter writer;
            xml = stateOf (writer);
        }
        ASSERT_NE (xml, nullptr);
        c.edit (*xml);

        KestrixFilter document;
        ChangeCount changes;
        document.addChangeListener (&changes);
        restore (document, *xml);
        c.check (document);
        deliverQueuedMessages();
        EXPECT_EQ (changes.count, 1);
        document.removeChangeListener (&changes);
    }
}

TEST (KestrixFilterState, AForeignOrBrokenStateChangesNothing)
{
    DocumentGlobalsScope globals;
    KestrixFilter document;
    ChangeCount changes;
    document.addChangeListener (&changes);

    juce::XmlElement foreign ("OTHERSETTINGS");
    foreign.setAttribute ("inputLeveL", 0.1);
    foreign.setAttribute ("sysexID", 99);
    restore (document, foreign);

    const char garbage[] = "not a state at all";
    document.setStateInformation (garbage, (int) sizeof (garbage));
    document.setStateInformation (nullptr, 0);

    deliverQueuedMessages();
    EXPECT_FLOAT_EQ (document.getParameter (1000), 0.5f);
    EXPECT_EQ (sysexID.load(), 11593);
    EXPECT_EQ (changes.count, 0);
    document.removeChangeListener (&changes);
}

// A state block as the framework writes one (magic number, length, text, a zero), around any text.
static juce::MemoryBlock stateBlock (const juce::MemoryBlock& text, int declaredLength)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (declaredLength);
    out.write (text.getData(), text.getSize());
    out.writeByte (0);
    return out.getMemoryBlock();
}

TEST (KestrixFilterState, AStateTheXmlReaderRefusesIsRefusedWithoutChangingAnything)
{
    // Each of these hung the start-up or read past the buffer when the framework parsed it.
    std::vector<juce::MemoryBlock> refused;
    for (const auto& input : hostileXmlInputs())
        refused.push_back (stateBlock (input, (int) input.getSize()));
    const juce::String hang ("<PLUGINSETTINGS inputLeveL=\"0.1\"><?x?>t</PLUGINSETTINGS>");
    refused.push_back (stateBlock (juce::MemoryBlock (hang.toRawUTF8(), hang.getNumBytesAsUTF8()), hang.getNumBytesAsUTF8()));

    // A good text behind a length of 0, or behind another magic number.
    const juce::String good ("<PLUGINSETTINGS inputLeveL=\"0.1\"/>");
    const juce::MemoryBlock goodText (good.toRawUTF8(), good.getNumBytesAsUTF8());
    refused.push_back (stateBlock (goodText, 0));
    auto otherMagic = stateBlock (goodText, (int) goodText.getSize());
    otherMagic[0] = 0x57;
    refused.push_back (otherMagic);

    for (const auto& block : refused)
    {
        DocumentGlobalsScope globals;
        KestrixFilter document;
        ChangeCount changes;
        document.addChangeListener (&changes);
        EXPECT_EQ (KestrixFilter::readStateXml (block.getData(), (int) block.getSize()), nullptr);
        EXPECT_FALSE (document.restoreState (block.getData(), (int) block.getSize()));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_FLOAT_EQ (document.getParameter (1000), 0.5f);
        EXPECT_EQ (changes.count, 0);
        document.removeChangeListener (&changes);
    }

    // A length beyond the block reads what the block holds; the text ends at its zero.
    DocumentGlobalsScope globals;
    KestrixFilter document;
    auto longer = stateBlock (goodText, 1 << 30);
    longer.append ("junk", 4);
    EXPECT_TRUE (document.restoreState (longer.getData(), (int) longer.getSize()));
    EXPECT_FLOAT_EQ (document.getParameter (1000), 0.1f);
}

TEST (KestrixFilterState, TheSettingsTextIsDecodedOnlyWhenItsLengthIsSound)
{
    DocumentGlobalsScope globals;
    KestrixFilter writer;
    juce::MemoryBlock written;
    writer.getStateInformation (written);
    const auto text = written.toBase64Encoding();

    juce::MemoryBlock block;
    ASSERT_TRUE (KestrixFilter::decodeStateText (text, block));
    EXPECT_EQ (block, written);

    // The framework allocates whatever length the text claims before its dot.
    const auto data = text.fromFirstOccurrenceOf (".", true, false);
    for (const auto& bad : { "-1" + data, "4000000000" + data, juce::String (KestrixFilter::maxStateBytes + 1) + data,
                             "0" + data, "12x" + data, data, juce::String ("not base64 at all"), juce::String() })
    {
        EXPECT_FALSE (KestrixFilter::decodeStateText (bad, block)) << bad;
        EXPECT_EQ (block.getSize(), 0u);
    }
}

TEST (KestrixFilterState, TheCurrentPresetIsWrittenFromThePresetManagerAndRecalledWhenAttached)
{
    DocumentGlobalsScope globals;
    auto* presets = PresetManager::getInstance();
    ASSERT_NE (presets, nullptr);
    const int savedNumber = presets->getCurrentPresetNumber(), savedType = presets->getSourceType();
    const int savedAutoRecall = autoRecallPreset.load(), savedAudition = autoAuditionPreset.load();

    // The processor's own presets, loaded from the library's copy: each recall parses preset n.
    std::vector<int> parsed;
    auto savedParse = presets->getServices().parseDeviceDump;
    presets->getServices().parseDeviceDump = [&parsed] (int, int number, const uint8_t*, size_t) { parsed.push_back (number); return true; };
    presets->openSource (PresetManager::processorSource, false);
    presets->setPresetEdited (false);   // an edited preset would ask before the recall
    autoRecallPreset = 0;
    autoAuditionPreset = 0;

    {
        KestrixFilter document;
        juce::XmlElement xml ("PLUGINSETTINGS");
        xml.setAttribute ("currentPreset", 12);
        restore (document, xml);
        EXPECT_TRUE (parsed.empty());   // nothing to recall through before a manager is attached

        document.setPresetManager (presets);
        EXPECT_EQ (parsed, std::vector<int> ({ 12 }));
        EXPECT_EQ (presets->getCurrentPresetNumber(), 12);

        presets->setCurrentPresetNumber (20);
        EXPECT_EQ (stateOf (document)->getIntAttribute ("currentPreset"), 20);

        // -1 recalls the current preset again.
        xml.setAttribute ("currentPreset", -1);
        restore (document, xml);
        EXPECT_EQ (parsed.empty() ? -1 : parsed.back(), 20);
        document.setPresetManager (nullptr);
    }

    presets->getServices().parseDeviceDump = savedParse;
    autoRecallPreset = savedAutoRecall;
    autoAuditionPreset = savedAudition;
    presets->setSourceType (savedType);
    presets->setCurrentPresetNumber (savedNumber);
}

TEST (KestrixFilterState, TheInterpolationCutoffTakesOnlyAUsableValue)
{
    DocumentGlobalsScope globals;
    KestrixFilter document;
    for (const auto& [text, expected] : std::vector<std::pair<const char*, float>> { { "0.5", 0.5f }, { "0", 0.5f }, { "7", 0.5f }, { "0.25", 0.25f } })
    {
        juce::XmlElement xml ("PLUGINSETTINGS");
        xml.setAttribute ("InterpCutoff", text);
        restore (document, xml);
        EXPECT_FLOAT_EQ (interp_cutoff, expected) << text;
    }
}
