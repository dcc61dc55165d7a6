; Counts frames; saves the screenshot frames' pictures, and after the last
; one ends; otherwise starts the room again every 600 frames, before the
; scrolling tiles run out. A step runs before its frame is drawn, so the
; window still shows the frame before: frame N's picture is saved in the
; step of frame N + 1.
;   global.frames += 1
;   if (global.frames == global.crates_shot + 1) screen_save("crates.png")
;   if (global.frames == global.shot_frame + 1) { screen_save("demo.png"); game_end() }
;   else if (global.frames mod 600 == 0) room_restart()
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.v global.crates_shot
push.i 1
add.i.v
set.v.v eq
bf end_shot
push.s "crates.png"
conv.s.v
call.i screen_save, 1
popz.v
end_shot:
push.v global.frames
push.v global.shot_frame
push.i 1
add.i.v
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
