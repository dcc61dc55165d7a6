// Minimal until nine-slice drawing is built: the sprite's nine-slice object
// holds only its enabled flag, which the draws that refuse nine-slice sprites
// read. No sprite reader makes one yet.
#pragma once

class CNineSliceData {
public:
    bool enabled = false;
};
