; Back to the game: sounds, platforms and animations go on where they were.
;   global.paused = false; audio_resume_all()
push.i 0
pop.v.i global.paused
call.i audio_resume_all, 0
popz.v
;   with (obj_platform) path_speed = held_speed
push.i 5          ; obj_platform
pushenv platforms_done
platforms:
push.v self.held_speed
pop.v.v self.path_speed
platforms_done:
popenv platforms
;   with (all) image_speed = 1
push.i -3
pushenv all_done
all:
push.i 1
pop.v.i self.image_speed
all_done:
popenv all
;   report("resumed", "")
push.s ""
conv.s.v
push.s "resumed"
conv.s.v
call.i report, 2
popz.v
