; The pause: the menu opens on its first item, every sound pauses, the
; platforms stop on their paths and nothing animates.
;   global.paused = true; global.menu = 0; audio_pause_all()
push.i 1
pop.v.i global.paused
push.i 0
pop.v.i global.menu
call.i audio_pause_all, 0
popz.v
;   with (obj_platform) { held_speed = path_speed; path_speed = 0 }
push.i 5          ; obj_platform
pushenv platforms_done
platforms:
push.v self.path_speed
pop.v.v self.held_speed
push.i 0
pop.v.i self.path_speed
platforms_done:
popenv platforms
;   with (all) image_speed = 0
push.i -3
pushenv all_done
all:
push.i 0
pop.v.i self.image_speed
all_done:
popenv all
;   report("paused", "")
push.s ""
conv.s.v
push.s "paused"
conv.s.v
call.i report, 2
popz.v
