#pragma once

#include <cstdint>

/*  The kinds of things the library shows, the exact SysEx forms it recognises, what a database
    mirrors and the numbered folders of the library. Shared by every part of the asset library. */

// Bit flags; a value below FILE marks a SysEx asset that carries an image.
enum AssetType : int
{
    ASSET_BANK      = 1,
    ASSET_PRESET    = 2,
    ASSET_EFFECT    = 4,
    ASSET_CAB       = 8,
    ASSET_FILE      = 16,
    ASSET_FOLDER    = 32,
    ASSET_FAVORITE  = 64,
    ASSET_DRIVE     = 128,
    ASSET_CDROM     = 256,
    ASSET_REMOVABLE = 512,
    ASSET_ANY       = 1024
};

inline bool isSysexAssetType (int type) noexcept   { return type > 0 && type < ASSET_FILE; }

// One value per exact image form.
enum SysexFormat : int
{
    SYX_BANK_GEN1   = 1,
    SYX_PRESET_GEN1 = 2,
    SYX_EFFECT_GEN1 = 4,
    SYX_CAB_GEN1    = 8,
    SYX_PRESET_GEN2 = 16,
    SYX_CAB_GEN2    = 32,
    SYX_EFFECT_GEN2 = 64,
    SYX_BANK_GEN2   = 128,
    SYX_UNKNOWN     = 256
};

// Exact lengths of the forms.
namespace SysexSize
{
    constexpr int bankGen1       = 262156;
    constexpr int presetGen1     = 2060;
    constexpr int effectGen1     = 663;
    constexpr int effectGen1Long = 689;
    constexpr int cabGen1        = 8204;
    constexpr int presetGen2     = 6487;
    constexpr int cabGen2        = 10904;
    constexpr int effectGen2     = 1687;
    constexpr int bankGen2       = 830336;

    constexpr int headerLength   = 9;      // F0, id x 3, model, function, kind, number x 2
    constexpr int presetWords    = 2048;   // words of a second-generation preset or cabinet
    constexpr int gen1Values     = 1024;   // values of a first-generation preset
    constexpr int presetsPerBank = 128;
    constexpr int processorPresets = 3 * presetsPerBank;   // the processor's stored presets, banks A to C
    constexpr int gen1PresetPayload = 2048; // bytes of one first-generation preset, in a dump or a bank
}

// What a database mirrors. Kinds 1-3 are slot containers.
enum AssetDBKind : int
{
    DB_FOLDER        = 0,
    DB_BANK_FILE     = 1,
    DB_DEVICE_BANK   = 2,
    DB_DEVICE_CABS   = 3,
    DB_PACKAGE       = 4,
    DB_RESERVED      = 5,
    DB_UNSET         = 6
};

// The numbered folders of the library under the workspace.
enum LocationId : int
{
    WORKSPACE_ROOT      = 1,
    ORVOEDIT_ROOT       = 2,
    ORVOEDIT_BANKS      = 3,
    ORVOEDIT_PRESETS    = 4,
    ORVOEDIT_EFFECTS    = 5,
    ORVOEDIT_CABS       = 6,
    UTILITIES_ROOT      = 7,
    UTILITIES_CACHE     = 8,
    UTILITIES_BACKUPS   = 9,
    UTILITIES_LIMBO     = 10,
    UTILITIES_SNAPSHOTS = 11,
    UTILITIES_FAVORITES = 12,
    ORVOCHANGE_ROOT     = 13,
    ORVOCHANGE_PRESETS  = 14,
    ORVOCHANGE_CABS     = 15,
    ORVOCHANGE_EFFECTS  = 16,
    KEEPERS_ROOT        = 17,
    KEEPERS_PRESETS     = 18,
    KEEPERS_CABS        = 19,
    KEEPERS_EFFECTS     = 20,
    KESTRIX_ROOT        = 21,
    KESTRIX_BANKA       = 22,
    KESTRIX_BANKB       = 23,
    KESTRIX_BANKC       = 24,
    KESTRIX_CABS        = 25,
    TEMP                = 26,
    CNP                 = 27,
    DESKTOP             = 29,
    DOCUMENTS           = 30
};
