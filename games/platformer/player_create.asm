; The player's motion state: speeds, the platform it stands on, its jumps
; and the footsteps its run cycle has sounded (the run sprite's frame events).
;   hsp = 0; vsp = 0; riding = noone; jumps = 0; footsteps = 0
push.i 0
pop.v.i self.hsp
push.i 0
pop.v.i self.vsp
push.i -4
pop.v.i self.riding
push.i 0
pop.v.i self.jumps
push.i 0
pop.v.i self.footsteps
