; Counts frames; at the screenshot frames saves what the window shows, and
; after the last one ends; otherwise starts the room again every 600 frames, before the
; scrolling tiles run out.
;   global.frames += 1
;   if (global.frames == global.crates_shot) screen_save("crates.png")
;   if (global.frames == global.shot_frame) { screen_save("demo.png"); game_end() }
;   else if (global.frames mod 600 == 0) room_restart()
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.v global.crates_shot
set.v.v eq
bf end_shot
push.s "crates.png"
conv.s.v
call.i screen_save, 1
popz.v
end_shot:
push.v global.frames
push.v global.shot_frame
set.v.v eq
bf loop
push.s "demo.png"
conv.s.v
call.i screen_save, 1
popz.v
call.i game_end, 0
popz.v
b done
loop:
push.v global.frames
push.i 600
mod.i.v
push.i 0
set.i.v eq
bf done
call.i room_restart, 0
popz.v
done:
