#pragma once

#include "library/iDBHost.h"

/*  Listening to an asset of the library on the processor, as the manager's lists, its command
    and a drop on the control strip ask for it.                                               */
namespace AssetAudition
{
    // Plays the host's first selected asset on the processor: a preset into the edit buffer,
    // a cabinet loaded for listening; nothing for other kinds or without a current host.
    void play (iDBHost* host, bool altHeld);
}
