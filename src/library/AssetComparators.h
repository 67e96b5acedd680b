#pragma once

#include "library/AssetDB.h"

/*  Orders of a transfer's selection. Each entry names a record of the source database by its
    id; the comparators look the two records up and compare what they stand for. Both are used
    through stable sorts, so records that compare equal keep their order; an entry without a
    record sorts last.                                                                          */
namespace AssetComparison
{
    template <typename Less>
    int compareRecords (const AssetDB& db, int idA, int idB, Less less)
    {
        const auto* a = db.getAssetByUid (idA);
        const auto* b = db.getAssetByUid (idB);
        if (a == nullptr || b == nullptr)
            return (a == nullptr) - (b == nullptr);
        return less (*a, *b) ? -1 : (less (*b, *a) ? 1 : 0);
    }
}

// By the number stored in each image.
struct AssetSlotComparator
{
    const AssetDB& db;

    int compareElements (int idA, int idB) const
    {
        return AssetComparison::compareRecords (db, idA, idB, [] (const AssetRecord& a, const AssetRecord& b) { return a.number < b.number; });
    }
};

// By modification time, oldest first.
struct AssetDateComparator
{
    const AssetDB& db;

    int compareElements (int idA, int idB) const
    {
        return AssetComparison::compareRecords (db, idA, idB, [] (const AssetRecord& a, const AssetRecord& b) { return a.modifiedTime < b.modifiedTime; });
    }
};
