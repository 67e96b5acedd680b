#include "editor/EffectsLayoutManager.h"

// Placeholder until the poll of the processor lands: with no poll running there is nothing to
// stop, and edits flow again.
void EffectsLayoutManager::stopPolling()
{
    pollingIdle = true;
}

// Placeholder until the preset manager recomputes the amp texts: nothing to bring up to date.
void EffectsLayoutManager::refreshAmpNamesAfterLoad()
{
}
