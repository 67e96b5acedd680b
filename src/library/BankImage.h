#pragma once

#include "library/SysexCodec.h"

/*  Reading a whole bank image: which bank form it has and the 128 preset dumps it holds. The
    one cut of the library: bank files, banks received from the processor and reverts all go
    through it. Works on the caller's bytes only, checked against the length given.           */
namespace BankImage
{
    // SYX_BANK_GEN2 for exactly one second-generation bank, SYX_BANK_GEN1 when the first
    // 262,156 bytes are a first-generation bank, else SYX_UNKNOWN.
    int formOf (const uint8_t* image, int length) noexcept;

    // The 128 preset dumps, slot by slot: a second-generation bank's dumps unchanged, a
    // first-generation bank's presets each framed as a preset dump of its own (function 4,
    // byte 6 = 1, the slot as two nibbles, checksum repaired). Empty when formOf refuses.
    std::vector<SysexCodec::Bytes> cut (const uint8_t* image, int length);

    // A bank cut short or with bytes missing: how many of its 128 presets are still whole (a
    // second-generation preset that frames and checks; a first-generation preset whose payload
    // is all there), 0 for a bank cut before its first preset ends. -1 for a whole bank, for one
    // whole preset alone and for anything that does not begin as a bank.
    int readablePresetsOfDamagedBank (const uint8_t* image, int length) noexcept;
}
