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
;   show_debug_message("platformer: resumed in frame " + string(play_frame()))
push.s "platformer: resumed in frame "
conv.s.v
call.i play_frame, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
