#include "engine/gen2/engine2_profile.h"

#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace
{
    struct type_cache
    {
        int count = 0;
        int variant_param = -1;
        std::vector<int> variant_ids;        // sorted
        std::vector<double> defaults;        // variant_ids.size() x count
        std::vector<double> ranges;          // variant_ids.size() x count x (minimum, maximum)
        std::vector<unsigned char> has_range;// variant_ids.size() x count
        std::vector<unsigned char> kept;     // count
        std::vector<Engine2ParamInfo> info;  // count
        std::vector<unsigned char> has_info; // count
    };

    struct profile_cache
    {
        type_cache types[ENGINE2_TYPE_MAX + 1];
    };

    std::unique_ptr<profile_cache> current;
    std::atomic<profile_cache*> published { nullptr };

    const type_cache* cache_for (int type)
    {
        auto* c = published.load (std::memory_order_acquire);
        if (c == nullptr || type < 0 || type > ENGINE2_TYPE_MAX)
            return nullptr;
        return &c->types[type];
    }

    void publish (std::unique_ptr<profile_cache> next)
    {
        Engine2AudioSuspension hold;
        published.store (next.get(), std::memory_order_release);
        current = std::move (next);
    }
}

bool engine2_profile_install (const Engine2ProfileSource& source, std::string& error)
{
    auto next = std::make_unique<profile_cache>();

    for (int type = ENGINE2_TYPE_MIN; type <= ENGINE2_TYPE_MAX; ++type)
    {
        auto& t = next->types[type];
        const int count = source.parameterCount (type);
        const int room = engine2_type_stride (type);

        if (count < 0 || count > room)
        {
            error = "The parameter profile gives effect type " + std::to_string (type) + " "
                  + std::to_string (count) + " parameters, but the preset holds "
                  + std::to_string (room) + " for it. The profile was not loaded.";
            return false;
        }

        t.count = count;
        t.variant_param = source.variantParameter (type);
        if (t.variant_param >= count)
            t.variant_param = -1;

        t.variant_ids = source.variants (type);
        std::sort (t.variant_ids.begin(), t.variant_ids.end());
        t.variant_ids.erase (std::unique (t.variant_ids.begin(), t.variant_ids.end()), t.variant_ids.end());
        if (t.variant_ids.empty())
            t.variant_ids.push_back (0);

        t.defaults.resize (t.variant_ids.size() * (size_t) count);
        for (size_t v = 0; v < t.variant_ids.size(); ++v)
            for (int i = 0; i < count; ++i)
                t.defaults[v * (size_t) count + (size_t) i] = source.defaultValue (type, i, t.variant_ids[v]);

        t.ranges.assign (t.variant_ids.size() * (size_t) count * 2, 0.0);
        t.has_range.assign (t.variant_ids.size() * (size_t) count, 0);
        for (size_t v = 0; v < t.variant_ids.size(); ++v)
            for (int i = 0; i < count; ++i)
            {
                const size_t k = v * (size_t) count + (size_t) i;
                t.has_range[k] = source.parameterRange (type, i, t.variant_ids[v], t.ranges[2 * k], t.ranges[2 * k + 1]) ? 1 : 0;
            }

        t.kept.resize ((size_t) count);
        t.info.resize ((size_t) count);
        t.has_info.resize ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            t.kept[(size_t) i] = source.isParameterKept (type, i) ? 1 : 0;
            t.has_info[(size_t) i] = source.parameterInfo (type, i, t.info[(size_t) i]) ? 1 : 0;
        }
    }

    publish (std::move (next));
    error.clear();
    return true;
}

void engine2_profile_clear()
{
    publish (nullptr);
}

bool engine2_profile_loaded()
{
    return published.load (std::memory_order_acquire) != nullptr;
}

int engine2_profile_param_count (int type)
{
    auto* t = cache_for (type);
    return t ? t->count : 0;
}

int engine2_profile_variant_param (int type)
{
    auto* t = cache_for (type);
    return t ? t->variant_param : -1;
}

bool engine2_profile_is_kept (int type, int index)
{
    auto* t = cache_for (type);
    return t && index >= 0 && index < t->count && t->kept[(size_t) index] != 0;
}

namespace
{
    // The slot of (variant, index) in a type's per-variant tables; -1 when the profile has none.
    long variant_slot (const type_cache* t, int index, int variant)
    {
        if (t == nullptr || index < 0 || index >= t->count)
            return -1;
        auto it = std::lower_bound (t->variant_ids.begin(), t->variant_ids.end(), variant);
        if (it == t->variant_ids.end() || *it != variant)
            return -1;
        return (long) (it - t->variant_ids.begin()) * t->count + index;
    }
}

double engine2_profile_default (int type, int index, int variant)
{
    auto* t = cache_for (type);
    const long k = variant_slot (t, index, variant);
    return k < 0 ? 0.0 : t->defaults[(size_t) k];
}

bool engine2_profile_range (int type, int index, int variant, double& minimum, double& maximum)
{
    minimum = maximum = 0.0;
    auto* t = cache_for (type);
    const long k = variant_slot (t, index, variant);
    if (k < 0 || t->has_range[(size_t) k] == 0)
        return false;
    minimum = t->ranges[2 * (size_t) k];
    maximum = t->ranges[2 * (size_t) k + 1];
    return true;
}

bool engine2_profile_param_info (int type, int index, Engine2ParamInfo& info)
{
    auto* t = cache_for (type);
    if (t == nullptr || index < 0 || index >= t->count || t->has_info[(size_t) index] == 0)
        return false;
    info = t->info[(size_t) index];
    return true;
}
