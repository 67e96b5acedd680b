#include "editor/EffectsLayoutManager.h"

// Placeholder until the poll of the processor lands: with no poll there is nothing to stop
// beyond the type query, and edits flow again.
void EffectsLayoutManager::stopPolling()
{
    stopTimer (typeQueryTimer);
    pollingIdle = true;
}

// Placeholder until the preset manager recomputes the amp texts: nothing to bring up to date.
void EffectsLayoutManager::refreshAmpNamesAfterLoad()
{
}
