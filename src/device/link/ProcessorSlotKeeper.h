#pragma once

#include <cstdint>

/*  The one place that learns "slot N of the processor now holds these bytes", whichever road
    brought them there: the editor's SAVE and "Save To New Location...", each of the manager's
    sends (selected, changed, a bank, a backup restored), a bank sent from the strip, a sync, a
    download, a preset fetched by a recall. The same preset otherwise lives in four places that
    each road would have to remember: the processor's slot, the manager's row, the row's cache
    file and the editor. Here the row takes the bytes (numbered for its slot, in step with the
    processor, no longer unsaved), its cache file is written, and the editor is told, which
    shows the new preset when it shows that slot unedited, and otherwise keeps its edit lit and
    asks before a SAVE writes over what the processor now holds.

    Called on the message thread, where the library's databases live; from any other thread
    the whole of it is posted there.                                                          */
class ProcessorSlotKeeper
{
public:
    // Which road brought the bytes: the editor's own store and fetch are the editor's news
    // already; every other road is news to it.
    enum class Road { editorStore, editorFetch, managerSend, bankSend, received };

    /*  slot: 0-383. dump: a preset dump of the configured generation (2,060 or 6,487 bytes).
        notifyRow: the row's database refreshes its views now (a bank's 128 rows refresh once,
        after the last). False when the row is not there or its cache file could not be
        written (the row holds the bytes all the same).                                    */
    static bool slotNowHolds (int slot, const uint8_t* dump, int size, Road road, bool notifyRow = true);
};
