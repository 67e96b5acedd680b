#pragma once

#include "config/iResourceManager.h"
#include "config/Singleton.h"
#include <juce_core/juce_core.h>
#include <array>
#include <cstdint>
#include <map>
#include <string>

class iPresetBlockTables;

/*  A preset as one line of comma-separated fields that a spreadsheet can read: header, name,
    grid cells, modifier rows and every block's values with their names from the model
    configuration. One layout per processor generation.

    Both directions read the preset image the same way: the writer walks the image's records
    into fields, the reader rebuilds exactly those records from the fields, so a file written
    here reads back to the image it came from. Names are quoted with '"' doubled inside them.
    Every count and id read is bounded by the storage it fills; a file that does not follow the
    layout fails the import and the caller's buffer stays as it was. The engine is not touched. */
class PresetCSV : public iResourceManager
{
public:
    PresetCSV();
    ~PresetCSV() override;

    juce::String getResourceName() const override   { return "PresetCSV"; }

    static constexpr int imageWords = 2048;
    static constexpr int gen1Values = 1024;

    // The dump of either generation (model 3, or -1 while the current model is 3: the second)
    // to a CSV file; askForFile shows the chooser with pathOrName as the suggested name.
    bool exportPresetAsCSV (const uint8_t* dump, int length, const juce::String& pathOrName, int model, bool askForFile);

    // A CSV file into buffer as a preset dump of bufferSize bytes (2,060 or 6,487); false, with
    // the buffer untouched, on a cancel or a file that cannot be read as the layout (which is
    // said, with why: "Couldn't read from the specified file!" under "Error whilst loading").
    bool importPresetFromCSV (uint8_t* buffer, int bufferSize, const juce::String& pathOrName, int model, bool askForFile);

    // Writers: false (after the "Error whilst saving" message) when the file cannot be written.
    bool writeFirstGenerationCSV (const int32_t* values, int numValues, const juce::String& path);
    bool writeSecondGenerationCSV (const int32_t* image, const juce::String& path);

    // Readers into a zeroed image of 1,024 values or 2,048 words.
    bool readFirstGenerationCSV (int32_t* values, const juce::String& path);
    bool readSecondGenerationCSV (int32_t* image, const juce::String& path);
    // Either reader: empty when the file was read into the image, else why not, in a sentence.
    juce::String readCSV (bool secondGeneration, int32_t* image, const juce::String& path);

    // The same on text (what the readers and the writers do between file and image).
    juce::String formatFirstGeneration (const int32_t* values, int numValues);
    juce::String formatSecondGeneration (const int32_t* image);
    bool parseFirstGeneration (const juce::String& text, int32_t* values);
    bool parseSecondGeneration (const juce::String& text, int32_t* image);

    // The next field from the read position, quotes kept (a comma inside quotes belongs to the
    // field); past the last comma an empty field, and the position starts again at 0
    // (ranOut() then says so).
    juce::String readField();
    bool ranOut() const noexcept   { return exhausted; }
    void reset();
    // The text the next reads take their fields from.
    void loadText (const juce::String& csvText)   { reset(); source = csvText.toStdString(); }

    ORVO_DECLARE_SINGLETON (PresetCSV)

private:
    juce::String text;            // what the writers append to
    std::string source;           // what the readers take fields from, as UTF-8
    int readPosition = 0;         // a byte index into source
    bool exhausted = false;
    std::map<juce::String, juce::StringArray> parameterNames;

    void append (const juce::String& field);
    void appendNumber (int value);
    void appendName (const juce::String& name);
    bool readNumber (int& value);
    bool readName (juce::String& name);
    bool readNameAndCells (int32_t* image);
    bool atEndMark() const;
    juce::String blockName (int effectId) const;
    juce::String blockType (int effectId) const;
    juce::String parameterName (const juce::String& type, int index);
    bool writeText (const juce::String& path);
    static iPresetBlockTables* tables();

    JUCE_DECLARE_NON_COPYABLE (PresetCSV)
};
