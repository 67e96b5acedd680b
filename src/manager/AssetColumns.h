#pragma once

#include <juce_core/juce_core.h>

/*  The fields of an asset row, by id. A row holds one text per id, 0 to 52; 0, 9 and 40-50 have
    no name and are never shown. A column of the list shows one field: in the table the column
    id is the field id, in the list mode each group of columns adds a multiple of numFields.     */
enum AssetColumnId : int
{
    USER_KEEPER = 1, DB_ICON, DB_ID, ASSET_LOCATION, DB_UID, ASSET_NAME, DB_FILE_NAME, ASSET_TYPE,
    DB_FILE_TYPE = 10, DB_FILE_SIZE, DB_DATE_CREATED, DB_DATE_MODIFIED, ASSET_PRODUCT, ASSET_VERSION,
    ASSET_EFFECT_TYPE, ASSET_EFFECTS_USED, ASSET_AMPS_USED, ASSET_CABS_USED, ASSET_GLOBAL_AMPS,
    USER_DESCRIPTION, DB_URL, USER_CLIP_URL, DB_RATING, DB_DOWNLOADS, USER_ASSET_NAME, USER_HANDLE,
    DB_DATE_UPLOADED, DB_USER_UPLOADS, USER_SETUP, USER_GUITAR, USER_CABS_USED, USER_GAIN, USER_MIX,
    USER_GENRE, USER_ARTIST, USER_SONG, USER_GUITARIST, USER_URL,
    DB_VOLUME_FREE = 51, DB_VOLUME_SIZE = 52
};

namespace AssetColumns
{
    constexpr int numFields = 53;

    // Fields compared as numbers when sorting, and the times among them.
    bool isNumericField (int fieldId) noexcept;
    bool isDateField (int fieldId) noexcept;

    // The framework's column flags every column of the list gets, and its least width.
    constexpr int minimumWidth = 30;
}
