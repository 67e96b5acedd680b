#include "FuzzSupport.h"
#include <cstdio>
#include <sys/stat.h>

namespace FuzzSupport
{
void writeSeedsIfAsked (const std::function<std::vector<Bytes>()>& makeSeeds)
{
    const char* folder = std::getenv ("ORVO_FUZZ_WRITE_SEEDS");
    if (folder == nullptr || *folder == 0)
        return;

    ::mkdir (folder, 0755);
    int index = 0;
    for (const auto& seed : makeSeeds())
    {
        const auto path = std::string (folder) + "/seed-" + std::to_string (index++);
        if (auto* f = std::fopen (path.c_str(), "wb"))
        {
            if (! seed.empty())
                std::fwrite (seed.data(), 1, seed.size(), f);
            std::fclose (f);
        }
    }
    std::exit (0);
}
}
