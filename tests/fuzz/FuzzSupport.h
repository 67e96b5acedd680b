#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

/*  What every fuzz target shares. A target's seeds are made by the program's own code: run a
    target with ORVO_FUZZ_WRITE_SEEDS=<folder> and it writes its seed files there and exits
    (scripts/fuzz.sh does this before each run).                                              */
namespace FuzzSupport
{
    using Bytes = std::vector<uint8_t>;

    // Writes seeds to the folder named by ORVO_FUZZ_WRITE_SEEDS and exits, when it is set.
    void writeSeedsIfAsked (const std::function<std::vector<Bytes>()>& makeSeeds);

    inline Bytes bytesOf (const std::string& text)   { return Bytes (text.begin(), text.end()); }
}
