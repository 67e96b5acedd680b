#include "manager/AssetColumns.h"
#include "library/OMXMLParserHelper.h"

namespace
{
    const char* const fieldNames[AssetColumns::numFields] =
    {
        "", "USER_KEEPER", "DB_ICON", "DB_ID", "ASSET_LOCATION", "DB_UID", "ASSET_NAME", "DB_FILE_NAME",
        "ASSET_TYPE", "", "DB_FILE_TYPE", "DB_FILE_SIZE", "DB_DATE_CREATED", "DB_DATE_MODIFIED",
        "ASSET_PRODUCT", "ASSET_VERSION", "ASSET_EFFECT_TYPE", "ASSET_EFFECTS_USED", "ASSET_AMPS_USED",
        "ASSET_CABS_USED", "ASSET_GLOBAL_AMPS", "USER_DESCRIPTION", "DB_URL", "USER_CLIP_URL", "DB_RATING",
        "DB_DOWNLOADS", "USER_ASSET_NAME", "USER_HANDLE", "DB_DATE_UPLOADED", "DB_USER_UPLOADS",
        "USER_SETUP", "USER_GUITAR", "USER_CABS_USED", "USER_GAIN", "USER_MIX", "USER_GENRE",
        "USER_ARTIST", "USER_SONG", "USER_GUITARIST", "USER_URL",
        "", "", "", "", "", "", "", "", "", "", "",
        "DB_VOLUME_FREE", "DB_VOLUME_SIZE"
    };
}

bool AssetColumns::isNumericField (int f) noexcept
{
    return f == DB_ID || f == ASSET_LOCATION || f == DB_UID || f == DB_FILE_SIZE || f == DB_RATING
        || f == DB_VOLUME_FREE || f == DB_VOLUME_SIZE;
}

bool AssetColumns::isDateField (int f) noexcept
{
    return f == DB_DATE_CREATED || f == DB_DATE_MODIFIED || f == DB_DATE_UPLOADED;
}

int OMXMLParserHelper::getColumnIdForName (const juce::String& name)
{
    if (name.isEmpty())
        return -1;
    for (int id = 1; id < AssetColumns::numFields; ++id)
        if (name == fieldNames[id])
            return id;
    return -1;
}

juce::String OMXMLParserHelper::getColumnIdName (int id)
{
    if (id < 0 || id >= AssetColumns::numFields)
        return {};
    return fieldNames[id];
}
