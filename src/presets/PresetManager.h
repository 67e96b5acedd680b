#pragma once

#include "config/iResourceManager.h"
#include "config/SettingsText.h"
#include "config/TransferStopButton.h"
#include "device/link/iKestrixMidiProtocolClient.h"
#include "device/link/iPresetManager.h"
#include "library/AssetDB.h"
#include "library/AssetTypes.h"
#include <juce_gui_extra/juce_gui_extra.h>
#include <array>
#include <atomic>
#include <functional>
#include <vector>

// The first-generation dump builder writes each byte of the dump it builds here, one per int;
// valid while the preset manager exists.
extern int32_t* dumpWorkBuffer;

class KestrixFilter;
class AssetDB;
class AssetRecord;

/*  Stands between the editor and where its presets come from: the preset source (a preset
    folder, a bank file, the processor's banks or a single preset file), the current preset, a
    cache of up to 384 preset images with their names, paths and state words, the default source
    folders and the pending recalls and stores. It reacts to what the processor sends and
    remembers the last source across runs.

    The engine's dump parser belongs to the engine and the protocol to the device link: each is
    reached through Services, wired by its owner; an unset one is skipped. Opening a source,
    recalling a preset and loading it into the editor are the manager's own.                    */
class PresetManager : public juce::FileBasedDocument,
                      public iResourceManager,
                      public juce::ChangeListener,
                      public juce::MultiTimer,
                      public juce::Button::Listener,
                      public iKestrixMidiProtocolClient,
                      public iPresetManager
{
public:
    static constexpr int numSlots = SysexSize::processorPresets;
    static constexpr int slotsPerBank = 128;
    static constexpr int firstGenerationPresetSize = 2060;
    static constexpr int secondGenerationPresetSize = 6487;

    enum SourceType { presetFolderSource = 0, bankFileSource = 1, processorSource = 2, exchangeSource = 4, singleFileSource = 6 };

    // What the current protocol reports after a change message.
    struct ProtocolMessage
    {
        int functionId = -1;
        int lastError = 0;
        int editBufferPatch = 0;
        struct { int sysexId = -1, model = -1, version = -1, revision = -1; } version;
        struct { int function = -1, result = -1; } status;
        int reportedProgramNumber = -1;
        const uint8_t* receivedDump = nullptr;   // the last received preset dump of this generation
        size_t receivedDumpSize = 0;
        // How many preset dumps and program-number answers the protocol has had (-1: not
        // counted). Change messages merge, and a later message (a keep-alive's reply) can replace
        // the record before it is read: a count that moved tells an answer that was not seen.
        int presetDumps = -1, programNumberReplies = -1;
        // How many presets the processor has said it took (a status answering a preset's
        // receive with success); -1: not counted.
        int presetsTaken = -1;
        // How many blocks the protocol could not send whole (refused or cut short); -1: not counted.
        int blocksCut = -1;
    };

    // How the protocol host's last batch ended (the bank-send window watches it).
    struct BankSendOutcome
    {
        int serial = 0;          // counts the host's ended batches
        bool done = false;       // every item acknowledged
        juce::String reason;     // the host's words when it was not done
    };

    struct Services
    {
        // Device link and protocol.
        juce::ChangeBroadcaster* protocol = nullptr;             // the current protocol's broadcaster
        std::function<juce::ChangeBroadcaster*()> currentProtocol;
        std::function<ProtocolMessage()> readProtocolMessage;
        std::function<bool()> hasTransferOwner;
        std::function<bool()> isDeviceConnected;
        std::function<bool()> isRequestingCabNames;
        std::function<void (int program)> sendProgramChange;
        std::function<void (int sysexId, int model)> queryVersion;
        std::function<void()> requestProgramNumber;
        std::function<void()> finishTransfer;
        std::function<void (int number, bool stored)> requestPreset;   // stored false: the edit buffer
        std::function<bool()> isSettingGrid;
        std::function<bool()> isSendingSysEx;
        std::function<int()> isEditBufferPatch;

        // Processor document, engine and profiler.
        std::function<bool()> isHardwareMode;
        std::function<bool()> isProfiling;
        std::function<bool (int kind, int number, const uint8_t* dump, size_t size)> parseDeviceDump;
        std::function<int (int effectId, int parameter)> findModifier2;
        std::function<int (int effectId, int parameter)> findModifierRow;
        std::function<void (const uint8_t* image, size_t size)> receiveImageForEditor;

        // Asset library.
        std::function<juce::String (int slot)> deviceBankLocationPath;
        std::function<void (const juce::String& path, int type, int number)> setEditorSource;

        // Asset actions: the processor's edit buffer and the engine's effect paste buffer (its
        // owner loads the bytes into the target effect).
        std::function<void (const uint8_t* image, int size)> sendPresetToEditBuffer;
        std::function<bool (int effectId, const uint8_t* settings, int size, int model)> pasteEffectData;

        // Waits that the processor's timing needs; tests replace them.
        std::function<void (int milliseconds)> wait;

        // Store, bank send and source lookup.
        std::function<void (int number, const uint8_t* dump, int size, bool stored)> sendPreset;
        std::function<void (const juce::String& name)> setPresetName;
        std::function<bool()> hasBankSendTarget;           // a current host and protocol
        std::function<double()> readBankSendProgress;      // the host's batch progress (model 3), else the protocol's
        std::function<bool (int bank, AssetDB* db)> sendBank;
        // How the host's last batch ended: a serial that counts ends, whether it was done, and
        // the host's words otherwise. The bank-send window closes when it moves.
        std::function<BankSendOutcome()> readBankSendOutcome;
        // The report the asset manager's batches share, which a bank send from the strip ends
        // in as well: begun just before the host starts the send ("Send Bank"), dropped when the
        // host took nothing; its progress and words ("Preset 36 of 128") while it runs. It tells
        // the send's end itself, so the window then only closes. begin answers whether the report
        // follows the send (it follows only the program's own hosts).
        std::function<bool()> beginBankSendReport;
        std::function<void()> abandonBankSendReport;
        std::function<bool (double& value, juce::String& words)> readBankSendReport;
        // The save dialog for preset n: fills the save target (setSaveTarget); false when cancelled.
        std::function<bool (int number)> runSavePresetDialog;
    };

    PresetManager();
    ~PresetManager() override;

    juce::String getResourceName() const override   { return "PresetManager"; }

    void setServices (Services s);
    Services& getServices() noexcept   { return services; }

    static int getPresetSysexSize();
    uint8_t* getPresetDumpSlot (int slot);            // current generation's image of a slot, or null
    static int getFirstEffectId()   { return 100; }
    static int getLastEffectId();
    bool isPresetEdited() const noexcept override   { return presetEdited; }
    void setBankPresetStates (int bank, int value) override;
    int getSlotState (int slot) const;
    int getModifierForParameter (int effectId, int firstGenerationParameter, int secondGenerationParameter) const override;

    juce::String getPresetName (int slot) const   { return presetNames[slot]; }
    juce::String getPresetPath (int slot) const   { return presetPaths[slot]; }
    int getSlotCount() const noexcept             { return slotCount; }
    void clearPresetNames();
    void setPresetEditedAndNotify (bool edited, bool secondFlag);
    // The amp names that the displays show changed (an amp model was chosen): they are worked
    // out again and the unchanged edited state is announced, so that every display redraws.
    void refreshAmpNames (int ignored);

    // Source state shared with the control strip.
    int getSourceType() const noexcept            { return sourceType; }
    void setSourceType (int type) noexcept        { sourceType = type; }
    int getCurrentPresetNumber() const noexcept override   { return currentPreset; }
    void setCurrentPresetNumber (int number)      { currentPreset = number; }
    int getRecallTarget() const noexcept          { return recallTarget; }
    void setRecallTarget (int number)             { recallTarget = number; }
    bool isAwaitingPatchDump() const noexcept     { return awaitingPatchDump; }
    void setAwaitingPatchDump (bool waiting)      { awaitingPatchDump = waiting; }
    void setStoreState (bool statusPending, bool programChangeAfter) { statusReplyPending = statusPending; programChangeAfterStatus = programChangeAfter; }
    bool isStatusReplyPending() const noexcept    { return statusReplyPending; }
    // A SAVE to the processor source waits for the processor to confirm it (the preset's number).
    int getUnconfirmedDeviceStore() const noexcept  { return deviceStoreNumber; }
    void setPendingPresetName (const juce::String& name) { pendingPresetName = name; }
    void setWriteEditBufferOnSave (bool b)        { writeEditBufferOnSave = b; }
    void setEditBufferImage (const uint8_t* image, size_t size);
    bool isDeviceVersionValid() const noexcept    { return deviceVersionValid; }
    int getNamesModel() const noexcept            { return namesModel; }
    bool willOpenDeviceAtStartup() const noexcept { return openDeviceAtStartup; }

    // --- Sources and recall (i24-recall: PresetManagerSourceOpen.cpp, PresetManagerRecall.cpp) --
    enum RecallMode { recallNormal = -1, recallEditBuffer = 1, recallStoredPreset = 2,
                      recallImportPreset = 3, recallImportCsv = 4, recallImportFailed = 7 };
    enum LoadOrigin { loadReceivedDump = 1, loadImport = 10, loadSlotImage = 11, loadSourceAsset = 14 };

    // Makes preset n (-1: the current one) of the source the editor's. True when a request went
    // to the processor (its reply loads the preset later). Every road that takes the editor's
    // preset out of it passes the one gate here first (mayReplaceEditorPreset): an edited preset
    // is asked about, and the strip's tuner goes off. A recall the user cancelled changes
    // nothing; wasRecallDeclined() then answers true until the next recall.
    bool recallPreset (int number, int mode) override;
    bool followProcessorPreset (int number) override   { return recall (number, -1); }
    bool wasRecallDeclined() const noexcept   { return recallDeclined; }

    // Told just before the editor's preset is replaced on the user's word, after its question
    // (the control strip switches its tuner off).
    struct ReplacementListener
    {
        virtual ~ReplacementListener() = default;
        virtual void editorPresetReplacing() = 0;
    };
    void addReplacementListener (ReplacementListener* listener)      { replacementListeners.addIfNotAlreadyThere (listener); }
    void removeReplacementListener (ReplacementListener* listener)   { replacementListeners.removeAllInstancesOf (listener); }
    // Takes one image into the editor; true when it was loaded.
    bool loadPresetIntoEditor (int number, int origin);
    // The processor's preset dump that the listener just received: loaded when it answers the
    // request that is waiting, else dropped (false), the request still waiting.
    bool takeReceivedDump (const uint8_t* dump, size_t size);

    // Opens a source of the type; interactive opens ask for the file or folder and recall.
    bool openSource (int type, bool interactive);
    // The folder or bank file's database becomes the held source document (empty: getSourceText).
    void openSourceDocument (const juce::String& path);
    AssetDB* getHeldSourceDocument() const noexcept;
    void requestProgramNumber();

    int getPresetCount() const;
    int getSlotIndex (int number) const;
    // A preset number any table can take: 1..min(count, 384); 0 when the source has no preset.
    int clampPresetNumber (int number) const;
    juce::String getCurrentPresetName() const   { return currentPresetName; }
    // Non-const: the source lookup may switch the processor's bank database.
    AssetRecord* getPresetAsset (int number);
    const AssetRecord* getPresetAssetData (int number);
    juce::String getPresetNameText (int number, bool fromSource);
    juce::String getDevicePresetName (int number) const;
    uint8_t* getPresetDumpBuffer();
    static uint8_t* getImportImage();
    static uint8_t* getReceivedDumpImage();
    int getDumpPresetNumber (const uint8_t* image) const;
    bool isEditBufferDump (const uint8_t* image) const;
    juce::String getEnginePresetName() const;
    bool isOnline() const;
    void setPresetEdited (bool edited) override;
    void markSlotLoaded (int number, bool loaded, bool edited);
    bool isCurrentPresetEmpty() const noexcept override   { return sourceType != singleFileSource && imageEmpty; }
    // The last change message told of a recall, a load or a stored preset (the grid reloads).
    bool hasNewPresetContent() const noexcept    { return newPresetContent; }
    // Counts the messages that brought preset content. Change messages are asynchronous and a
    // later re-announcement can overwrite hasNewPresetContent() before a listener hears the load;
    // a listener that remembers the count it last followed misses no load.
    uint32_t getPresetContentSerial() const noexcept   { return presetContentSerial; }
    const uint8_t* getLoadedImage() const noexcept   { return loadedImage; }
    // The editor could not take the current preset (another model's, or refused by the engine):
    // it shows what it is, and SAVE refuses to write the editor's preset over it.
    bool isCurrentPresetRefused() const noexcept  { return currentPresetRefused; }
    bool isLoadingPreset() const noexcept        { return loadingPreset; }
    // The stored-preset number the waiting request asked for (0-383), -1 for the edit buffer.
    int getRequestedDumpSlot() const noexcept    { return requestedDumpSlot; }

    // The SOURCE button's text for a source type.
    static juce::String getSourceButtonText (int type);
    // The SOURCE menu at the button; the button's new text, empty when nothing was opened.
    juce::String showSourceMenu (juce::Component* sourceButton);
    // The RECALL menu at the button for preset n.
    void showRecallMenu (juce::Component* recallButton, int number);
    // --- end of sources and recall -----------------------------------------------------------

    // --- Asset actions into the editor and the processor (PresetManagerActions.cpp) ----------
    static constexpr int effectPasteBufferSize = 2155;

    KestrixFilter* getFilter() const noexcept   { return processor; }
    // A library preset into the editor and the processor's edit buffer (or recalled, when its
    // database is the source); false when nothing was loaded.
    bool editPresetViaImport (AssetDB* db, int index, bool atSlot);
    // The image becomes the edit buffer of the editor and the processor; -1 keeps the number.
    // An image this model cannot take is refused with a message, and nothing is sent or loaded.
    // It replaces the editor's preset as a recall does, through the same gate; false when
    // nothing was loaded (refused, or the user kept the edited preset).
    bool loadPresetImage (const uint8_t* image, int size, int presetNumber);
    // An effect asset's settings into the grid's selected block; false when nothing changed.
    bool applyEffectAssetToSelectedBlock (AssetDB* db, int index);

    // --- Effect settings buffers (PresetManagerEffectSettings.cpp) ---------------------------
    // Two buffers of 720 words, the effect clipboard and the custom effect buffer: name (0-31, one
    // character per word), block state word (32), effect id (33), value count (34), the values
    // (from 35) and the attached modifiers (from 235, 13 words each). Only the first 2,155 bytes
    // are ever used.
    static constexpr int effectBufferWords = 720, effectNameWords = 32, effectStateWord = 32, effectIdWord = 33,
                         effectCountWord = 34, effectValuesWord = 35, effectModifierWord = 235,
                         effectModifierRecordWords = 13;
    static int32_t* getEffectClipboard() noexcept;
    static int32_t* getCustomEffectBuffer() noexcept;
    // The first 2,155 bytes of an effect's settings (an effect file's decoded words, the other
    // buffer) into a buffer; the rest of the buffer becomes 0.
    static void loadEffectSettings (int32_t* buffer, const void* bytes, int size);
    static void copyClipboardToCustomBuffer();
    // Words 0-31: the name padded with spaces, 31 seven-bit characters and a 0.
    static void writeEffectName (int32_t* buffer, const juce::String& name);
    static juce::String readEffectName (const int32_t* buffer);

    // The engine's settings of an effect into a buffer (cleared first; left clear for an effect
    // the preset does not hold).
    void copyEffectToClipboard (int effectId, bool toCustomBuffer);
    // A buffer's settings onto the engine's effect instance; modelOfSource is the model the
    // settings came from (-1: this one). False when the engine has no such instance.
    bool pasteEffectFromClipboard (int effectId, bool fromCustomBuffer, int modelOfSource);
    // The effect file of the selected cell's effect, named name (empty: its type); the settings
    // pass through the custom effect buffer.
    std::vector<uint8_t> buildSelectedEffectSysex (const juce::String& name);
    // Makes a folder, bank file or processor bank the source (unless it is) and recalls a preset.
    bool setEditorSource (const juce::String& path, int type, int index);
    // Opens a preset where it lies: its database becomes the source and the preset is recalled.
    bool editPresetAtSource (AssetDB* db, int index);
    // Set by the list view's double click around Edit from Source: only then the warning shows.
    static std::atomic<int> sourceChangeWarningArmed;
    // The question before the current preset's unsaved edits are dropped: "Changing Editor
    // Source..." with its tick box, offering to save where SAVE stores at once. True when the
    // action may go on: no edits, the warning switched off, OK, or saved. Every replacement of
    // the editor's preset asks it through the gate of recallPreset; a change of source asks it
    // itself before its chooser opens, and recalls as the program's own road.
    bool confirmDiscardingEdits();
    // The same before the program quits, titled and worded for quitting ("Quitting Orvo-Edit...").
    bool confirmQuittingWithEdits();

    // Reacting to the protocol and the source database.
    void connectToCurrentProtocol() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleProtocolMessage (const ProtocolMessage& message);
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button* button) override;

    // Default source folders and the start-up source.
    void resetDefaultFolders (KestrixFilter* processorDocument);
    KestrixFilter* getProcessorDocument() const noexcept   { return processor; }
    // A document that goes away leaves no pointer to it behind.
    void forgetProcessorDocument (juce::AudioProcessor* document) noexcept override;
    /*  A road other than the editor's own put a preset into the processor's slot (a send from the
        manager, a bank, a sync, a download): the editor showing that slot unedited shows it
        now (nothing goes to the processor, which holds it); showing it edited, it keeps the
        edit lit, and the next SAVE asks before it writes over what the slot now holds.       */
    void processorSlotChanged (int slot, bool byEditor) override;
    void applyDefaultSourceFolders();
    juce::String getSourceText() const;
    bool setSourcePath (const juce::String& path, int type, bool reopen);
    juce::String getPresetFolder() const   { return presetFolder; }
    juce::String getPresetFile() const     { return presetFile; }
    juce::String getBankFile() const       { return bankFile; }
    juce::String getCacheFolder() const    { return cacheFolder; }

    // Filling slots from the source folder (the cache folder for the processor, else the preset
    // folder): one bank (0-2) or all of them (-1). Files named after their slot ("001" to "384")
    // take that slot, then files whose names do not begin with two digits fill the free slots.
    void loadSlotsFromFolder (int bank);

    // After the files of a source changed: reload one bank (-1: all), or the slots of a bank
    // marked in flags, and set their state to 2. Only for the processor source, or a preset
    // folder source that path names; false, changing nothing, for any other.
    bool reloadBankSlots (const juce::String& path, int bank);
    bool reloadFlaggedSlots (const juce::String& path, int bank, const std::array<bool, slotsPerBank>& flags);

    // Empties the slot names when path names the bank file that is the current source.
    bool clearPresetNamesForBankFile (const juce::String& path);

    // Writes the 128 slot images into the bank file in place of its own; false when it cannot.
    bool writeSlotsToBankFile();
    void storePresetElement (const juce::XmlElement& element);
    const juce::XmlElement& getPresetElement() const noexcept   { return presetElement; }

    // The bank-send progress window (the control strip's bank send fills it). With the host's
    // outcome wired, it closes when the processor has acknowledged the bank or the send ended
    // otherwise (a refusal, no answer: said in an alert), never on the progress alone.
    void checkBankSendEnd();
    void setBankSendWindow (std::unique_ptr<juce::Component> window, std::function<double()> progress);
    juce::Component* getBankSendWindow() const noexcept   { return bankSendWindow.get(); }
    juce::Button* getBankSendCancelButton() const noexcept   { return bankSendCancelButton.get(); }
    void deleteBankSendWindow();

    // ---- Store, bank send and source lookup (PresetManagerStore.cpp, PresetManagerBankSend.cpp,
    //      PresetManagerSourceLookup.cpp) -------------------------------------------------------
    // The modes are iPresetManager's StoreMode: the document below names storeToEditBuffer.
    // Writes the editor's preset where the mode says (number -1: the current preset). False when
    // nothing reached the processor or the source that the mode names.
    bool storePreset (int number, int mode) override;

    // ---- X/Y parameter sets of the second generation (PresetManagerXY.cpp) -----------------
    enum XYOperation { xyPasteFromClipboard = 1, xyCopySet = 2, xySwapSets = 3 };

    // Runs the operation on the effect's engine block on the second generation (target and
    // source are sets 0 X, 1 Y; for a paste the source is a clipboard slot), then marks the preset
    // edited on every model. True when the block's words were changed.
    bool applyXYCopy (int effectId, int target, int source, int operation);
    // The word copying itself, with the audio thread held off. Refused (false, nothing written):
    // no engine block, a set the block does not have, an unknown operation, a paste from an empty
    // clipboard or from sets of another block type.
    static bool copyXYParameterSet (int effectId, int target, int source, int operation);
    // Fills the clipboard with both sets of the effect (second generation only).
    void storeXYClipboard (int effectId);
    static bool copyXYSetsToClipboard (int effectId);
    // The editor's preset as preset n's dump in the dump buffer (and the slot's cache); false when
    // the engine's preset does not fit a dump.
    bool buildPresetImage (int number, const juce::String& name, bool alsoCache);
    void setEnginePresetName (const juce::String& name);
    void updateEngineGridSummary();
    void encodeEnginePreset (int slotIndex);
    // The editor's preset as a file in the Snapshots location; false when nothing was written.
    bool takeSnapshot();

    // What the save dialog chose.
    void setSaveTarget (int number, const juce::String& name, const juce::String& path);
    void setSaveDialogCancelled (bool cancelled) noexcept   { saveDialogCancelled = cancelled; }
    juce::String getExportPath() const                       { return exportPath; }
    juce::String getCurrentPresetNameForStore() const        { return currentPresetName; }

    // A store to the processor waits this long for its status reply before its flags clear.
    static constexpr int defaultStoreReplyTimeoutMs = 4000;
    static constexpr int storeReplyTimerId = 1002;
    // Tests over a slow (instrumented) link lengthen it; the processor answers well within it.
    void setStoreReplyTimeout (int milliseconds) noexcept   { storeReplyTimeoutMs = juce::jmax (1, milliseconds); }

    // An edit-buffer store refused while the link is busy is kept and sent once the link is
    // free, so a quick second edit still reaches the processor; a preset loaded meanwhile drops it.
    static constexpr int editBufferRetryTimerId = 1003;
    static constexpr int editBufferRetryMs = 50;
    bool isEditBufferStorePending() const noexcept           { return editBufferStorePending; }
    void cancelPendingEditBufferStore();

    // The processor as the source recalls its current preset: the second generation is asked
    // for its program number, and a processor that refuses the question or leaves it unanswered
    // for programNumberWaitMs has the editor's number recalled instead, so the editor never stays
    // without a preset. A start that reopens the processor waits for it to answer, at most
    // startupWaitTicks ticks of timer 1001, and then takes the library's copy of the preset.
    static constexpr int programNumberTimerId = 1004;
    static constexpr int programNumberWaitMs = 2000;
    static constexpr int startupWaitTicks = 150;
    bool isAwaitingProgramNumber() const noexcept            { return programNumberAsked; }


    // Overwrites processor bank 0-2 with the bank file that is the source.
    void sendBankToDevice (int bank);
    double getBankSendBarValue() const noexcept   { return bankSendBarValue; }

    // The database of the current source, switched to the current preset's device bank or made
    // for the single preset first; null when none is open.
    AssetDB* getSourceDocument();
    void releaseSourceDocument();
    int getPresetSyncState (int index) const;
    void renameCurrentPreset (const juce::String& name);
    // How long getSourceDocument waits for the Temp folder's scan of the single preset: up to 5 s,
    // looking often, since the scan of one file takes a few milliseconds and the start-up
    // preset's recall waits for it before the first paint.
    static constexpr int tempScanWaitStepMs = 2;
    static constexpr int tempScanMaxWaitSteps = 2500;
    bool didTempPresetWriteFail() const noexcept   { return tempPresetWriteFailed; }

    // --- What the control strip shows (PresetManagerStripTexts.cpp) ------------------------
    // Amp 1 (block 106) or amp 2 (block 107): its amp type's name, "(NOT USED)" when not placed;
    // both texts are kept.
    juce::String getAmpNamesText (int amp);
    // The source field: the folder or bank file path, the connected processor, or "Select Source :".
    juce::String getSourceFieldText();
    static juce::String formatDeviceSourceText (int sysexId, int model, int version, int revision);
    // The editor's preset as a record of its own, for a drag of it: the source's asset of the
    // current preset (or a bare record) carrying the edit buffer. Nothing is stored: the source,
    // its asset and the slot cache stay as they are.
    std::unique_ptr<AssetRecord> makeEditBufferAsset();

    // Document hooks.
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

    ORVO_DECLARE_SINGLETON (PresetManager)

private:
    void waitMs (int ms);
    void copyEffectToClipboard1 (int effectId, bool toCustomBuffer);
    void copyEffectToClipboard2 (int effectId, bool toCustomBuffer);
    bool pasteEffectFromClipboard1 (int effectId, bool fromCustomBuffer);
    bool pasteEffectFromClipboard2 (int effectId, bool fromCustomBuffer, int modelOfSource);
    // The program's own recalls (a retry, the load after a store, the preset of a source opened
    // after its own question, a reload of the preset the source changed under the editor): no
    // question and the tuner left alone. The flag is taken by the recall it marks alone.
    bool recall (int number, int mode);
    bool programRecall = false, recallDeclined = false;
    /*  The one gate before the user's road replaces the editor's preset with preset number of the
        source (a recall in the mode) or with another image (a library preset, recallMode -2):
        an edited preset is asked about, unless the recall itself stores it first (auto-save on
        a change of preset within the source) or the question is switched off; then the strip's
        tuner goes off. False when the user kept the edited preset.                            */
    bool mayReplaceEditorPreset (int number, int mode);
    // Leaving the current preset for preset number stores its edits first: auto-save on, a
    // change of preset within the same source (never the preset itself over again: that would
    // store the edits over the version the user asked to go back to).
    bool storesEditsOnLeaving (int number, int mode) const;
    static constexpr int replacedByImage = -2;
    juce::Array<ReplacementListener*> replacementListeners;
    void storeSmartStartup();
    juce::String chooseDefaultPath (SettingsText& setting, int location);
    std::vector<uint8_t>& imagesOfCurrentGeneration();

    struct FolderPreset { int slot; juce::File file; juce::MemoryBlock image; };
    juce::File getSlotSourceFolder() const;
    std::vector<FolderPreset> readFolderPresets (const juce::File& folder, int first, int end) const;
    void placeFolderPreset (const FolderPreset& preset);
    bool isSlotSource (const juce::String& path) const;

    // ---- Store, bank send and source lookup -----------------------------------------------
    void holdSourceDocument (AssetDB::Ptr db);
    AssetDB* getSourceDocumentIfMade();
    void giveImageToAsset (int number, bool writeFile);
    // Sends the editor's image as a store into the processor's preset number, and waits for its answer.
    void sendStoreToProcessor (int number, int size);
    void markStoreSent (bool deviceStore);
    bool storeNewLocation (int number);
    void clearStoreFlagsAfterTimeout();
    // The store waiting for its confirmation never reached the processor whole: said so, at once.
    void failStoreNotSentWhole();
    bool protocolIsFree() const;
    // Tells the user why nothing was stored ("Error whilst saving ..."); always false.
    bool refuseStore (const juce::String& message);
    // Refuses (in words) a store into the editor's own slot while the recalled preset is still
    // on its way from the processor: what the engine holds then is the preset left.
    bool refuseStoreBeforeRecallArrives();
    // Stores to the processor need one that answered as ours; a refusal says so.
    bool needsIdentifiedProcessor();
    // The processor's number of preset n of the source: a bank file stands for its own bank.
    int processorNumberOf (int number);
    // The store to the processor source that waits for the processor's confirmation: the preset's
    // number (0: none), name and dump.
    int deviceStoreNumber = 0;
    juce::String deviceStoreName;
    std::vector<uint8_t> deviceStoreImage;
    void completeDeviceStore();
    // The library's row of the current processor preset as the editor last knew it (loaded
    // from it, or stored into it), and its number (-1: none). A row that holds other bytes at a
    // SAVE was written by another road since: sent or restored to the processor, or changed in
    // the manager and not sent.
    std::vector<uint8_t> rowKnownToEditor;
    int rowKnownNumber = -1;
    void rememberRowKnownToEditor();
    // Before a SAVE over the processor's preset n: true when its row holds what the editor knew
    // it to hold, or the user chose to overwrite what it holds now.
    bool confirmSavingOverProcessorRow (int number);
    // Counts the edits (every setPresetEdited (true) but a re-announcement), and what it was
    // when a store to the processor went out: an edit made while the store waits for its
    // confirmation is not in what was stored, and stays lit.
    uint32_t editSerial = 0, editSerialAtStore = 0;
    // The question of both: Cancel (the default), goOn, and Save where the source can take it.
    bool askAboutUnsavedEdits (const juce::String& title, const juce::String& consequence, const juce::String& goOn);
    // "Preset A001 \"name\"": the preset as the strip numbers it.
    juce::String describePreset (int number, const juce::String& name);
    int storeReplyTimeoutMs = defaultStoreReplyTimeoutMs;
    bool saveDialogCancelled = false, tempPresetWriteFailed = false;
    juce::String targetPresetName, targetPresetPath, exportPath;
    double bankSendBarValue = 0.0;
    int bankSendSerial = 0;
    bool bankSendWatched = false, bankSendReported = false;
    juce::ProgressBar* bankSendBar = nullptr;
    void tickBankSendBar (const std::function<double()>& progress);
    struct BankBarTimer : juce::Timer { std::function<void()> tick; void timerCallback() override { if (tick) tick(); } };
    BankBarTimer bankBarTimer;

    Services services;
    juce::ChangeBroadcaster* protocol = nullptr;
    juce::ChangeBroadcaster* listenedDatabase = nullptr;

    juce::XmlElement presetElement { "PRESET" };
    bool presetEdited = false, presetEdited2 = false;
    int currentPreset = 1;
    juce::String currentPresetName;
    int recallTarget = -1;
    juce::String storeText, pendingPresetName;
    bool openDeviceAtStartup = false, deviceVersionValid = false, awaitingPatchDump = false;
    // The dump awaited is the recalled preset the editor is to show: until it comes the engine
    // still holds the preset shown before, under the new number.
    bool recalledPresetAwaited = false;
    // The second generation was asked for its program number and its answer is still due.
    bool programNumberAsked = false;
    // The answer did not come in time and the editor's number was recalled instead: an answer
    // that comes after all still shows the processor's preset, until anything else is recalled.
    bool programNumberStillWelcome = false;
    // The protocol's counts as last read (-1: none read from this protocol yet).
    int presetDumpsHeard = -1, programNumberRepliesHeard = -1, presetsTakenHeard = -1, blocksCutHeard = -1;
    void handleOneProtocolMessage (const ProtocolMessage& message);
    // Reads the message's counts; says which of them moved since the last read.
    struct MovedCounts { bool programNumberReplies, presetDumps, presetsTaken, blocksCut; };
    MovedCounts noteProtocolCounts (const ProtocolMessage& message);
    // The preset the start reopens on the processor source, and how long it has waited for it.
    int startupPreset = 1, startupTicks = 0;
    // The processor's current preset once it answers (its edit buffer), the editor's number
    // when it cannot (recalled as preset up and down recall it).
    void recallProcessorPreset (int number, int mode);
    void giveUpOnProgramNumber (bool silent);
    bool editBufferStorePending = false;
    bool writeEditBufferOnSave = false, programChangeAfterStatus = false;
    // A store to a new location that leaves the editor on its preset: once the processor confirms
    // it and plays this preset again as stored, the editor shows it as stored too (0: none).
    int showStoredAfterStatus = 0;
    int namesModel = 1, sysexIdAtReset = 0, slotCount = -1, deviceTextPreset = 1;
    bool statusReplyPending = false;
    std::vector<uint8_t> presetImages, presetImages2;   // 384 images of each generation, back to back
    std::array<juce::String, numSlots> presetNames, presetPaths;
    KestrixFilter* processor = nullptr;
    struct { int sysexId = -1, model = -1, version = -1, revision = -1; } versionReply;
    std::unique_ptr<juce::Component> bankSendWindow;
    std::function<double()> bankSendProgress;
    std::unique_ptr<TransferStopButton> bankSendCancelButton;
    int sourceType = singleFileSource;
    int pendingRecallMode = 2;
    std::array<int, numSlots> slotStates {}, slotStates2 {};
    juce::String presetFolder, presetFile, bankFile, cacheFolder;
    std::vector<uint8_t> editBufferImage;               // the editor's received edit-buffer image
    std::vector<int32_t> dumpWork;

    // --- Sources and recall (i24-recall) -----------------------------------------------------
    bool openFileSource (int type);
    // A bank file cut short or damaged is not another model's bank: says so, with how many of
    // its presets could be read, and answers true; the file is neither opened nor written.
    bool refuseDamagedBank (const juce::File& file, const void* data, size_t size);
    // Says why a file handed to the editor as its bank source is not opened.
    void refuseBankSource (const juce::File& file, const juce::String& why);
    /*  Reads a file handed to the editor as its bank source (the remembered source at start-up,
        a chosen bank, a bank opened from the manager): only a regular file, and only as much of
        it as a bank can hold, so that a pipe, a device or a huge file never stalls the editor.
        What cannot be a bank, and a bank cut short or damaged, is refused in words; a file that
        is not there (or a folder) is left to the caller.                                      */
    enum BankSourceRead { bankSourceRead, bankSourceEmpty, bankSourceAbsent, bankSourceRefused };
    BankSourceRead readBankSource (const juce::File& file, juce::MemoryBlock& data);
    bool auditionPreset (int number);
    void sendEditorPresetToEditBuffer (int number);
    /*  The source's copy of the current preset changed under the editor (a save of this program
        or another, a paste in the manager, a rescan): the editor shows it again, but nothing goes
        to the processor, whose edit buffer holds what the guitarist plays and was not asked to
        change. Only a preset the user chooses (or imports) is auditioned.                     */
    void reloadCurrentPresetFromSource();
    bool reloadingFromSource = false;
    bool storeBeforeLeaving (int number);
    bool presetAssetDiffersFromEditor (int number);
    // A stored preset the processor sent: kept in its slot of the processor's banks (library
    // record and cache file) and marked in step; nothing for a dump that names no slot.
    void keepStoredDump (int slot, const uint8_t* dump, size_t size);
    // The library's record of preset n (1-384) of the processor while it holds the preset
    // stored in that slot in step with the processor; null otherwise.
    const AssetRecord* storedSlotInStep (int number) const;
    // The edit buffer is asked for once the stored preset asked for first has come (or failed).
    bool editBufferAfterStored = false;
    void askForEditBufferAfterStored();
    const uint8_t* blankPresetImage();

    juce::ReferenceCountedObjectPtr<AssetDB> heldSourceDocument;
    int previousSourceType = singleFileSource;
    int lastRecallMode = 8;
    int requestedDumpSlot = -1;
    bool loadingPreset = false, imageEmpty = true, newPresetContent = false, currentPresetRefused = false;
    uint32_t presetContentSerial = 0;
    const uint8_t* loadedImage = nullptr;
    std::vector<uint8_t> blankImage, bankImage, bankImage2, dumpBuffers, loadedCopy;
    juce::String ampNameText1, ampNameText2;

    // --- A folder source's current preset follows its file (PresetManagerFolderFollow.cpp) --
    // The file of the current preset, the number it had when last seen, the bytes the editor
    // took from it, which file it was (device and inode) and whether it is known to be gone. A
    // folder's rescan moves the current number with the file, also when the file was renamed;
    // a change of the file itself while the preset is edited is asked about.
    juce::String currentPresetFile;
    int currentPresetFileNumber = -1;
    std::vector<uint8_t> currentPresetFileImage;
    std::uint64_t currentPresetFileDevice = 0, currentPresetFileInode = 0;
    bool currentPresetFileGone = false;
    void rememberCurrentPresetFile();
    void rememberPresetFile (const juce::String& path, std::vector<uint8_t> image);
    void followCurrentPresetFile();
    bool askToLoadChangedFile (const juce::String& fileName, bool gone);
    // The same file under a new name in the folder on disk (the same inode, the bytes last seen);
    // none when there is no such file.
    juce::File findRenamedCurrentPresetFile() const;
    // The number the folder lists a file at; 0 when the listing does not hold it.
    int presetNumberOfFile (const juce::String& path);
    // Before a SAVE into the folder: the current preset's own file, followed when it was renamed
    // (the number then moves with it). False, having said why, when the file left the folder:
    // the preset at its number is another one, which a SAVE must not overwrite. An empty file
    // when the editor follows no file (the store then goes by number).
    bool findCurrentPresetFileForStore (juce::File& file);

    // --- A bank file's slot another program saved into (PresetManagerStore.cpp) -------------
    // The slot's bytes as the bank file held them when the editor's preset was loaded from it,
    // the preset's number and the file: a save into a slot that holds other bytes on disk now
    // asks before writing over them.
    std::vector<uint8_t> bankSlotAtLoad;
    int bankSlotAtLoadNumber = -1;
    juce::String bankSlotAtLoadFile;
    void rememberBankSlotAtLoad (int number);
    // True when the slot of preset number holds on disk what the editor (or, for a slot it did
    // not load, the source) knew it to hold, or the user chose to write over what it holds now.
    bool confirmSavingOverChangedBankSlot (AssetDB& db, int number);

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};

// --- The asset manager at the preset source (i24-recall: PresetManagerSourceOpen.cpp) --------
// Shows the asset manager window with a view of the current source, centred on owner. False
// while the program has no asset manager window (its menu entry is then disabled).
bool showAssetManagerAtSource (juce::Component* owner);
// The source's location the window opens at: empty for the single file or without a database.
juce::String getAssetManagerSourcePath();
// The asset manager window registers how it opens at a path; until then there is none.
void setAssetManagerOpener (std::function<bool (const juce::String& path, juce::Component* owner)> opener);
bool isAssetManagerAvailable();
