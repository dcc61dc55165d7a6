// What the frame step's per-instance passes may skip as a whole.
//
// A note says "some instance may need this pass". The pass lowers it before
// its walk and raises it again for each instance it finds that will need it
// next time; everything else that can give the pass work raises it at once.
// A raise too many costs one walk; a raise missed would skip work, so every
// write of what a note covers raises it:
//   motion  - the move pass: friction, gravity, hspeed or vspeed (all written
//             through the motion operations, the friction and gravity setters
//             and the instance copy), a path (the path block), a skeleton;
//   sprites - the room draw of instances with neither sprite nor draw event:
//             a sprite index set to one, an instance copy, a reactivation.
// Both are raised whenever an instance joins a room's active list and when
// the current room changes, so a note never speaks for a list it has not
// walked. Main thread only.
#pragma once

struct InstancePassNotes {
    bool motion = true;
    bool sprites = true;
};
extern InstancePassNotes g_InstancePassNotes;

inline void InstancePassNotes_Motion() { g_InstancePassNotes.motion = true; }
inline void InstancePassNotes_Sprites() { g_InstancePassNotes.sprites = true; }
inline void InstancePassNotes_All() { g_InstancePassNotes = InstancePassNotes{}; }
