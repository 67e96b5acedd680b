#pragma once

#include "AssetManager/AssetDB.h"

/*  Orders of a transfer's selection. Each entry names a record of the source database by its
    id; the comparators look the two records up and compare what they stand for. Both are used
    through stable sorts, so records that compare equal keep their order.                      */
struct AssetSlotComparator
{
    const AssetDB& db;

    // By the number stored in each image; an entry without a record sorts last.
    int compareElements (int idA, int idB) const
    {
        const auto* a = db.getAssetByUid (idA);
        const auto* b = db.getAssetByUid (idB);
        if (a == nullptr || b == nullptr)
            return (a == nullptr) - (b == nullptr);
        return a->number < b->number ? -1 : (a->number > b->number ? 1 : 0);
    }
};

struct AssetDateComparator
{
    const AssetDB& db;

    // By modification time, oldest first.
    int compareElements (int idA, int idB) const
    {
        const auto* a = db.getAssetByUid (idA);
        const auto* b = db.getAssetByUid (idB);
        if (a == nullptr || b == nullptr)
            return (a == nullptr) - (b == nullptr);
        return a->modifiedTime < b->modifiedTime ? -1 : (b->modifiedTime < a->modifiedTime ? 1 : 0);
    }
};
