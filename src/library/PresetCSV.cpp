#include "library/PresetCSV.h"
#include "library/AssetExportFiles.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetUtilities.h"
#include "library/LibraryFiles.h"
#include "library/StructuredPreset.h"
#include "config/ModalRunner.h"
#include "config/ConfigManager.h"
#include "config/SettingsGlobals.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include "platform/ReadRefusal.h"
#include <limits>
#include <vector>

ORVO_IMPLEMENT_SINGLETON (PresetCSV)

namespace
{
    constexpr int firstEffectId = 100;
    constexpr int lastGen1EffectId = 168;
    constexpr int lastGen2EffectId = 169;
    constexpr int numCells = 48;
    constexpr int gridWord = 34;          // image word of cell 0's id
    constexpr int recordsWord = 130;      // first modifier or block record of an image
    constexpr int rowWords = 13;
    constexpr int gen1Rows = 17;
    constexpr int gen2Rows = 24;
    constexpr int maxFieldChars = 256;
    // A block of the file may list more values than this program stores, never more than this.
    constexpr int maxFileParameters = 2048;

    // Walks an image's records from word 130: modifier rows (row number, count, words) while the
    // first word is a row number, then blocks (header, count, values) while the header names
    // an effect. Every count is checked against the image.
    struct ImageRecords
    {
        int32_t rows[gen2Rows][rowWords] {};
        struct Block { int32_t header = 0; int count = 0; const int32_t* values = nullptr; };
        std::map<int, Block> blocks;   // by effect id

        ImageRecords (const int32_t* image, int numWords, int numRows, int lastId)
        {
            int pos = recordsWord;
            while (pos + 1 < numWords && image[pos] >= 1 && image[pos] <= numRows)
            {
                const int row = image[pos] - 1, count = image[pos + 1];
                if (count < 0 || pos + 2 + count > numWords)
                    return;
                for (int k = 0; k < juce::jmin (count, rowWords); ++k)
                    rows[row][k] = image[pos + 2 + k];
                pos += 2 + count;
            }
            while (pos + 1 < numWords)
            {
                const int id = image[pos] & 0xFF;
                const int count = image[pos + 1];
                if (image[pos] == 0 || id < firstEffectId || id > lastId || count < 0 || pos + 2 + count > numWords)
                    return;
                blocks[id] = { image[pos], count, image + pos + 2 };
                pos += 2 + count;
            }
        }
    };

    juce::String nameFromWords (const int32_t* words)
    {
        juce::String name;
        for (int k = 0; k < 32 && (words[k] & 0x7F) != 0; ++k)
            name << juce::String::charToString ((juce::juce_wchar) (words[k] & 0x7F));
        return name;
    }

    void writeName (int32_t* words, const juce::String& name)
    {
        const auto bytes = SysexCodec::makeSysexName (name);
        for (int k = 0; k < 32; ++k)
            words[k] = bytes[(size_t) k];
    }

    // The modifier rows whose first word is set, as records from word 130; the next free word.
    int appendRows (int32_t* image, const int32_t (*rows)[rowWords], int numRows)
    {
        int pos = recordsWord;
        for (int r = 0; r < numRows; ++r)
            if (rows[r][0] != 0)
            {
                image[pos++] = r + 1;
                image[pos++] = rowWords;
                for (int j = 0; j < rowWords; ++j)
                    image[pos++] = rows[r][j];
            }
        return pos;
    }

    bool isNumber (const juce::String& field)
    {
        auto s = field.startsWithChar ('-') ? field.substring (1) : field;
        return s.isNotEmpty() && s.length() <= 10 && s.containsOnly ("0123456789");
    }

    // The effect ids of the block table that the firmware model knows, in table order.
    std::vector<std::pair<int, iPresetBlockTables::Gen2Block>> gen2Blocks (iPresetBlockTables& t)
    {
        std::vector<std::pair<int, iPresetBlockTables::Gen2Block>> list;
        for (int id = firstEffectId; id <= lastGen2EffectId; ++id)
        {
            iPresetBlockTables::Gen2Block b;
            if (t.findGen2Block (id, b))
            {
                b.instancesLessOne = juce::jlimit (0, 1, b.instancesLessOne);
                b.parameterCount = juce::jlimit (0, maxFileParameters / 2, b.parameterCount);
                list.push_back ({ id, b });
            }
        }
        return list;
    }

    std::vector<std::pair<int, int>> gen1Blocks (iPresetBlockTables& t)
    {
        std::vector<std::pair<int, int>> list;
        for (int id = firstEffectId; id <= lastGen1EffectId; ++id)
        {
            int count = 0;
            if (t.findGen1Block (id, count))
                list.push_back ({ id, juce::jlimit (0, 200, count) });
        }
        return list;
    }
}

PresetCSV::PresetCSV() = default;

PresetCSV::~PresetCSV()
{
    reset();
    clearSingletonInstance();
}

iPresetBlockTables* PresetCSV::tables()
{
    return AssetUtilities::getInstance()->getBlockTables();
}

void PresetCSV::reset()
{
    text.clear();
    source.clear();
    readPosition = 0;
    exhausted = false;
}

//==============================================================================
void PresetCSV::append (const juce::String& field)
{
    text << field.substring (0, maxFieldChars) << ",";
}

void PresetCSV::appendNumber (int value)
{
    append (juce::String (value));
}

void PresetCSV::appendName (const juce::String& name)
{
    // Doubled quotes keep a name with a comma or a quote in one field.
    append ("\"" + name.substring (0, maxFieldChars - 2).replace ("\"", "\"\"") + "\"");
}

juce::String PresetCSV::readField()
{
    const auto length = source.size();
    size_t end = (size_t) readPosition;
    bool quoted = false;

    for (; end < length; ++end)
    {
        const char c = source[end];
        if (c == '"')
            quoted = ! quoted;   // a doubled quote toggles twice
        else if (c == ',' && ! quoted)
            break;
    }

    if (end >= length)
    {
        readPosition = 0;
        exhausted = true;
        return {};
    }

    // Text that is not UTF-8 would let the string walk past the end of its bytes.
    const auto* fieldStart = source.data() + readPosition;
    const auto fieldLength = (int) (end - (size_t) readPosition);
    if (! juce::CharPointer_UTF8::isValidString (fieldStart, fieldLength))
    {
        readPosition = 0;
        exhausted = true;
        return {};
    }

    auto field = juce::String::fromUTF8 (fieldStart, fieldLength);
    readPosition = (int) end + 1;
    return field;
}

bool PresetCSV::readNumber (int& value)
{
    const auto field = readField();
    if (exhausted || ! isNumber (field))
        return false;
    const auto v = field.getLargeIntValue();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = (int) v;
    return true;
}

bool PresetCSV::readName (juce::String& name)
{
    const auto field = readField();
    if (exhausted || field.length() < 2 || ! field.startsWithChar ('"') || ! field.endsWithChar ('"'))
        return false;
    name = field.substring (1, field.length() - 1).replace ("\"\"", "\"");
    return true;
}

bool PresetCSV::readNameAndCells (int32_t* image)
{
    juce::String name;
    if (! readName (name))
        return false;
    writeName (image + 2, name);
    for (int c = 0; c < numCells; ++c)
        if (! readNumber (image[gridWord + 2 * c]) || ! readName (name) || ! readNumber (image[gridWord + 2 * c + 1]))
            return false;
    return true;
}

bool PresetCSV::atEndMark() const
{
    return source.compare ((size_t) readPosition, std::string::npos, "\"EOF\"") == 0;
}

//==============================================================================
juce::String PresetCSV::blockName (int effectId) const
{
    juce::String name, type;
    auto* t = tables();
    return t != nullptr && t->findEffectNames (effectId, name, type) ? name : juce::String();
}

juce::String PresetCSV::blockType (int effectId) const
{
    juce::String name, type;
    auto* t = tables();
    return t != nullptr && t->findEffectNames (effectId, name, type) ? type : juce::String();
}

juce::String PresetCSV::parameterName (const juce::String& type, int index)
{
    if (type.isEmpty())
        return {};
    auto found = parameterNames.find (type);
    if (found == parameterNames.end())
    {
        juce::StringArray names;
        auto* config = ConfigManager::getInstanceWithoutCreating();
        auto* root = config != nullptr ? config->getConfigXml() : nullptr;
        if (auto* lists = root != nullptr ? root->getChildByName ("EffectParameterLists") : nullptr)
            for (auto* list : lists->getChildWithTagNameIterator ("EffectParameters"))
                if (list->getStringAttribute ("name") == type)
                {
                    for (auto* p : list->getChildWithTagNameIterator ("EffectParameter"))
                    {
                        const int id = p->getIntAttribute ("id", -1);
                        if (id >= 0 && id < maxFileParameters)
                        {
                            while (names.size() <= id)
                                names.add ({});
                            if (names[id].isEmpty())
                                names.set (id, p->getStringAttribute ("name"));
                        }
                    }
                    break;
                }
        found = parameterNames.emplace (type, names).first;
    }
    return found->second[index];
}

//==============================================================================
juce::String PresetCSV::formatSecondGeneration (const int32_t* image)
{
    reset();
    parameterNames.clear();
    auto* t = tables();
    StructuredPreset structured;
    AssetUtilities::getInstance()->convertPresetImage (image, structured);

    appendNumber (3);
    appendNumber (image[0]);
    appendNumber (image[1]);
    appendName (nameFromWords (image + 2));

    bool used[206] {};
    used[139] = used[140] = used[141] = true;
    for (int c = 0; c < numCells; ++c)
    {
        const int id = image[gridWord + 2 * c];
        appendNumber (id);
        appendName (id > lastGen2EffectId ? juce::String ("SHUNT") : id < firstEffectId ? juce::String ("0") : blockName (id));
        appendNumber (image[gridWord + 2 * c + 1]);
        if (id >= firstEffectId && id <= lastGen2EffectId)
            used[id] = true;
    }

    const ImageRecords records (image, imageWords, gen2Rows, lastGen2EffectId);
    appendNumber (gen2Rows);
    for (int r = 1; r <= gen2Rows; ++r)
    {
        appendNumber (r);
        appendNumber (records.rows[r - 1][0]);
        appendNumber (rowWords);
        for (int j = 0; j < rowWords; ++j)
            appendNumber (records.rows[r - 1][j]);
    }

    if (t != nullptr)
        for (auto& [id, block] : gen2Blocks (*t))
        {
            const auto found = records.blocks.find (id);
            const int instances = block.instancesLessOne + 1;
            const auto type = blockType (id);
            appendNumber (id);
            appendName (blockName (id));
            appendNumber (used[id] ? 1 : 0);
            appendNumber (found != records.blocks.end() ? (int) ((uint32_t) found->second.header >> 15) : 0);
            appendNumber (block.parameterCount);
            appendNumber (block.instancesLessOne);
            // The instances follow each other from the block's address.
            const auto* values = AssetUtilities::getEffectBlock (structured, id, 0);
            const int stored = values != nullptr ? (int) (structured.words + StructuredPreset::numWords - values) : 0;
            for (int k = 0; k < instances; ++k)
                for (int l = 0; l < block.parameterCount; ++l)
                {
                    const int i = k * block.parameterCount + l;
                    appendNumber (k);
                    appendNumber (l);
                    appendName (parameterName (type, l));
                    appendNumber (i < stored ? values[i] : 0);
                }
        }

    text << "\"EOF\"";
    return text;
}

bool PresetCSV::parseSecondGeneration (const juce::String& csvText, int32_t* image)
{
    loadText (csvText);
    std::vector<int32_t> out ((size_t) imageWords, 0);
    auto* t = tables();
    if (t == nullptr)
        return false;

    int value = 0;
    juce::String name;
    if (! readNumber (value) || value != 3)
        return false;
    if (! readNumber (out[0]) || ! readNumber (out[1]) || ! readNameAndCells (out.data()))
        return false;

    int numRows = 0;
    if (! readNumber (numRows) || numRows < 0 || numRows > gen2Rows)
        return false;
    int32_t rows[gen2Rows][rowWords] {};
    for (int i = 0; i < numRows; ++i)
    {
        int r = 0, on = 0, m = 0;
        if (! readNumber (r) || r < 1 || r > gen2Rows || ! readNumber (on) || ! readNumber (m) || m < 0 || m > rowWords)
            return false;
        for (int j = 0; j < m; ++j)
        {
            if (! readNumber (value))
                return false;
            rows[r - 1][j] = on != 0 ? value : 0;
        }
    }

    int pos = appendRows (out.data(), rows, gen2Rows);

    for (auto& [id, block] : gen2Blocks (*t))
    {
        int idRead = 0, used = 0, flag = 0, p = 0, sLessOne = 0;
        if (! readNumber (idRead) || ! readName (name) || ! readNumber (used) || ! readNumber (flag)
            || ! readNumber (p) || p < 0 || p > maxFileParameters || ! readNumber (sLessOne) || sLessOne < 0 || sLessOne > 1)
            return false;

        const int instances = block.instancesLessOne + 1;
        std::vector<int32_t> values ((size_t) (instances * block.parameterCount), 0);
        for (int k = 0; k <= sLessOne; ++k)
            for (int l = 0; l < p; ++l)
            {
                int kRead = 0, lRead = 0;
                if (! readNumber (kRead) || ! readNumber (lRead) || ! readName (name) || ! readNumber (value))
                    return false;
                // Values this program has no storage for are read past.
                if (k < instances && l < block.parameterCount)
                    values[(size_t) (k * block.parameterCount + l)] = value;
            }

        // A block the file names under another id has no storage here.
        if (used == 0 || idRead != id)
            continue;
        if (pos + 2 + (int) values.size() > imageWords - 1)
            return false;
        out[(size_t) pos++] = (flag != 0 ? 32768 : 0) + id;
        out[(size_t) pos++] = (int32_t) values.size();
        for (auto v : values)
            out[(size_t) pos++] = v;
    }

    if (! atEndMark())
        return false;
    std::copy (out.begin(), out.end(), image);
    return true;
}

//==============================================================================
juce::String PresetCSV::formatFirstGeneration (const int32_t* values, int numValues)
{
    reset();
    parameterNames.clear();
    std::vector<int32_t> image ((size_t) gen1Values, 0);
    std::copy (values, values + juce::jlimit (0, gen1Values, numValues), image.begin());

    appendNumber (image[0]);
    append ("10.0");
    appendName (nameFromWords (image.data() + 2));
    for (int c = 0; c < numCells; ++c)
    {
        const int id = image[(size_t) (gridWord + 2 * c)];
        appendNumber (id);
        appendName (id < firstEffectId || id > lastGen1EffectId ? juce::String ("0") : blockName (id));
        appendNumber (image[(size_t) (gridWord + 2 * c + 1)]);
    }

    const ImageRecords records (image.data(), gen1Values, gen1Rows, lastGen1EffectId);
    for (int r = 0; r < gen1Rows; ++r)
        for (int j = 0; j < rowWords; ++j)
            appendNumber (records.rows[r][j]);

    if (auto* t = tables())
        for (auto& [id, count] : gen1Blocks (*t))
        {
            const auto found = records.blocks.find (id);
            if (found == records.blocks.end())
            {
                appendNumber (0);
                appendName ({});
                for (int k = 0; k < count; ++k)
                {
                    appendNumber (0);
                    appendName ({});
                    appendNumber (0);
                }
                continue;
            }
            const auto type = blockType (id);
            appendNumber (id);
            appendName (blockName (id));
            for (int k = 0; k < count; ++k)
            {
                appendNumber (k);
                appendName (parameterName (type, k));
                appendNumber (k < found->second.count ? found->second.values[k] : 0);
            }
        }

    text << "\"EOF\"";
    return text;
}

bool PresetCSV::parseFirstGeneration (const juce::String& csvText, int32_t* values)
{
    loadText (csvText);
    std::vector<int32_t> out ((size_t) gen1Values, 0);
    auto* t = tables();
    if (t == nullptr)
        return false;

    juce::String name;
    if (! readNumber (out[0]) || readField() != "10.0" || exhausted || ! readNameAndCells (out.data()))
        return false;

    int32_t rows[gen1Rows][rowWords] {};
    for (int r = 0; r < gen1Rows; ++r)
        for (int j = 0; j < rowWords; ++j)
            if (! readNumber (rows[r][j]))
                return false;

    int pos = appendRows (out.data(), rows, gen1Rows);

    for (auto& [id, count] : gen1Blocks (*t))
    {
        int idRead = 0, k = 0, value = 0;
        if (! readNumber (idRead) || ! readName (name))
            return false;
        std::vector<int32_t> params ((size_t) count, 0);
        for (int i = 0; i < count; ++i)
        {
            if (! readNumber (k) || ! readName (name) || ! readNumber (value))
                return false;
            params[(size_t) i] = value;
        }
        if (idRead != id)
            continue;   // not in use, or an id without storage here
        if (pos + 2 + count > gen1Values - 1)
            return false;
        out[(size_t) pos++] = id;
        out[(size_t) pos++] = count;
        for (auto v : params)
            out[(size_t) pos++] = v;
    }

    if (! atEndMark())
        return false;
    std::copy (out.begin(), out.end(), values);
    return true;
}

//==============================================================================
bool PresetCSV::writeText (const juce::String& path)
{
    const auto utf8 = text.toStdString();
    const bool ok = juce::File::isAbsolutePath (path)
                    && AssetExportFiles::writeWhole (juce::File (path), utf8.data(), utf8.size());
    reset();
    if (! ok)
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Error whilst saving",
                                  "Couldn't write to the specified file!");
    return ok;
}

bool PresetCSV::writeFirstGenerationCSV (const int32_t* values, int numValues, const juce::String& path)
{
    formatFirstGeneration (values, numValues);
    return writeText (path);
}

bool PresetCSV::writeSecondGenerationCSV (const int32_t* image, const juce::String& path)
{
    formatSecondGeneration (image);
    return writeText (path);
}

namespace
{
    constexpr const char* csvKind = "preset CSV file";

    // The file's text, or why it has none (empty when it was read). A preset's CSV is a few tens
    // of kilobytes; anything far larger, or a pipe or a device (which could wait or run on for
    // ever), is not one.
    juce::String readTextFile (const juce::String& path, juce::String& out)
    {
        if (! juce::File::isAbsolutePath (path))
            return "The file " + path + " " + platform::refusedReadClause ({}, {}, csvKind, platform::ReadBound::csvTable) + ".";
        const juce::File file (path);
        juce::MemoryBlock data;
        const auto read = platform::readRegularFile (file, platform::ReadBound::csvTable, data);
        if (! read.wasRead())
            return platform::refusedReadSentence (read, file, csvKind, platform::ReadBound::csvTable);
        if (data.getSize() == 0)
            return platform::emptyFileSentence (csvKind);
        const auto* text = static_cast<const char*> (data.getData());
        if (! juce::CharPointer_UTF8::isValidString (text, (int) data.getSize()))
            return "This file is not text (its bytes are not UTF-8), not a " + juce::String (csvKind) + ".";
        out = juce::String::fromUTF8 (text, (int) data.getSize());
        return {};
    }

    juce::String chooseCSV (bool save, const juce::String& pathOrName)
    {
        ModalRunner::FileRequest request;
        request.mode = save ? ModalRunner::FileRequest::Mode::saveFile : ModalRunner::FileRequest::Mode::openFile;
        request.title = save ? "Export Preset as CSV..." : "Import Preset from CSV...";
        const auto workspace = AssetLibraryEnvironment::getWorkspaceFolder();
        request.initial = workspace.getChildFile (juce::File::createLegalFileName (pathOrName) + ".csv");
        request.pattern = "*.csv";
        request.workspacePath = workspace.getFullPathName();
        const auto answer = ModalRunner::chooseFile (request);
        return answer.chosen ? answer.file.getFullPathName() : juce::String();
    }

    bool isSecondGeneration (int model)
    {
        return model == 3 || (model == -1 && DefaultProfile.load() == 3);
    }
}

juce::String PresetCSV::readCSV (bool secondGeneration, int32_t* image, const juce::String& path)
{
    juce::String csvText;
    auto problem = readTextFile (path, csvText);
    if (problem.isEmpty() && ! (secondGeneration ? parseSecondGeneration (csvText, image) : parseFirstGeneration (csvText, image)))
        problem = "This file does not hold a preset in the CSV layout of the "
                  + juce::String (secondGeneration ? "Quartz" : "Basalt and Granite") + ".";
    reset();
    return problem;
}

bool PresetCSV::readFirstGenerationCSV (int32_t* values, const juce::String& path)
{
    return readCSV (false, values, path).isEmpty();
}

bool PresetCSV::readSecondGenerationCSV (int32_t* image, const juce::String& path)
{
    return readCSV (true, image, path).isEmpty();
}

bool PresetCSV::exportPresetAsCSV (const uint8_t* dump, int length, const juce::String& pathOrName, int model, bool askForFile)
{
    if (dump == nullptr || length <= 0)
        return false;
    auto path = askForFile ? chooseCSV (true, pathOrName) : pathOrName;
    if (path.isEmpty())
        return false;

    auto* utilities = AssetUtilities::getInstance();
    if (isSecondGeneration (model))
    {
        if (SysexCodec::getSysexFormat (dump, length) != SYX_PRESET_GEN2)
            return false;
        const auto words = utilities->decodePresetSysex (dump, length);
        if ((int) words.size() < imageWords)
            return false;
        return writeSecondGenerationCSV (words.data(), path);
    }

    // The first generation writes the dump it was given: the asset's own values.
    if (SysexCodec::getSysexFormat (dump, length) != SYX_PRESET_GEN1)
        return false;
    const auto values = utilities->unpackSysexValues (dump, length);
    if ((int) values.size() < gen1Values)
        return false;
    return writeFirstGenerationCSV (values.data(), (int) values.size(), path);
}

bool PresetCSV::importPresetFromCSV (uint8_t* buffer, int bufferSize, const juce::String& pathOrName, int model, bool askForFile)
{
    if (buffer == nullptr)
        return false;
    auto path = askForFile ? chooseCSV (false, pathOrName) : pathOrName;
    if (path.isEmpty())
        return false;

    auto* utilities = AssetUtilities::getInstance();
    std::vector<int32_t> image ((size_t) imageWords, 0);
    const bool secondGeneration = isSecondGeneration (model);
    if (const auto problem = readCSV (secondGeneration, image.data(), path); problem.isNotEmpty())
    {
        LibraryFiles::sayNotRead (path, problem);
        return false;
    }
    const auto dump = secondGeneration ? utilities->buildPresetSysex (image.data(), 0, true)
                                       : utilities->buildGen1PresetSysex (image.data(), gen1Values, -1);

    if ((int) dump.size() != bufferSize)
        return false;
    std::copy (dump.begin(), dump.end(), buffer);
    return true;
}
