#pragma once

/*  The device's codec control port: register/value pairs go out as two control words
    (0x200 + register, then 0x300 + value). The port takes one word at a time; a word offered while
    it is busy waits in a short queue and goes out when the port reports it has taken the last one
    (codec_port_acknowledge), so a writer never spins on a flag nothing on its thread can raise. */

int  codec_try_write (int word);            // 1 when the port took the word, 0 while it is busy
int  codec_write_pair (int reg, int value); // 1 when both words went out or wait in order, 0 when the queue is full
void codec_port_acknowledge();              // the port took its word: the next waiting word goes out
void codec_control_preset();                // the converter set-up: (5, 5), (6, 133), (4, 64)
