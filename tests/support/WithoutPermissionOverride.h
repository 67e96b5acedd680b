#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

/*  While it lives, the calling thread obeys folders' and files' permissions even when it runs as
    root: the rights to pass over them (and to act as any file's owner) leave its effective set,
    as a user's program never has them, and come back from the permitted set afterwards. Without
    them a read-only folder stops every write, rename and delete, as it would for a user.       */
struct WithoutPermissionOverride
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};

    WithoutPermissionOverride()
    {
        syscall (SYS_capget, &header, saved);
        __user_cap_data_struct dropped[2] { saved[0], saved[1] };
        for (int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            dropped[0].effective &= ~(1u << capability);
        syscall (SYS_capset, &header, dropped);
    }

    ~WithoutPermissionOverride()
    {
        syscall (SYS_capset, &header, saved);
    }

    WithoutPermissionOverride (const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator= (const WithoutPermissionOverride&) = delete;
};
