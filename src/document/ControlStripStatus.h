#pragma once

/*  What the control strip's meters and LEDs show, filled in one go by KestrixFilter::getStatus
    under the audio callback's lock. The levels are copies of the document's per-channel peaks of
    the last block (left, right), so a reader never looks into memory the audio thread is writing. */
struct ControlStripStatus
{
    double inputLevels[2] = { 0.0, 0.0 };
    double outputLevels[2] = { 0.0, 0.0 };
    double cpuLoad = 0.0;           // one third fills the CPU meter
    bool midiInActivity = false;
    bool midiOutActivity = false;
    bool inputClip = false;
    bool outputClip = false;
    int lastController = -1;        // the last MIDI controller number received, -1 none
    bool globalBypass = false;      // parameter 1003 is not 0
};
