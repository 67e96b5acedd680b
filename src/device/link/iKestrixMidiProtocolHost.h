#pragma once

/*  The owner of a protocol object: it constructs its protocol, opens it with itself, listens to
    its change messages, closes and deletes it. The protocol keeps the pointer and nothing more;
    the hosts' batch transfers and their registry are built on this base.                      */
class iKestrixMidiProtocolHost
{
public:
    virtual ~iKestrixMidiProtocolHost() = default;
};
