/*  The firmware file check, over any bytes a chosen file can hold: a file it takes is a run of
    whole messages of one known model from the start message to the end message, and loses that
    when its last byte goes; a file it refuses says why. The seeds are a whole firmware and one
    cut after some of its data messages, as a broken download leaves it.                      */
#include "FuzzSupport.h"
#include "tools/FirmwareFile.h"

namespace
{
using FuzzSupport::Bytes;

Bytes firmware (int model, int dataMessages)
{
    Bytes file;
    auto message = [&] (int function, int length)
    {
        for (int b : { 0xf0, 0x00, 0x2d, 0x49, model, function })
            file.push_back ((uint8_t) b);
        for (int i = 0; i < length; ++i)
            file.push_back ((uint8_t) ((i * 7 + function) & 0x7f));
        file.push_back (0xf7);
    };
    message (0x7d, 8);
    for (int i = 0; i < dataMessages; ++i)
        message (0x7e, 40);
    message (0x7f, 4);
    return file;
}

std::vector<Bytes> seeds()
{
    auto cut = firmware (3, 6);
    cut.resize (cut.size() - 4 - 7 - 2 * 47);
    return { firmware (3, 6), firmware (1, 2), cut };
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    const Bytes image (data, data + size);
    const auto c = FirmwareFile::check (image.data(), image.size());
    if (c.whole != c.problem.isEmpty())
        __builtin_trap();
    if (! c.whole)
        return 0;

    // Taken: at least the start and the end message, a known model, framed to the last byte.
    if (c.messages < 2 || c.dataMessages != c.messages - 2 || c.model < 0 || c.model > 3
        || image.front() != 0xf0 || image.back() != 0xf7)
        __builtin_trap();
    if (FirmwareFile::check (image.data(), image.size() - 1).whole)
        __builtin_trap();
    return 0;
}
