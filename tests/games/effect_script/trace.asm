; The effect's constructor: the host's four methods are the scripts after it
; (script indices 1-4), each printing its name when the runtime calls it.
push.i.w 100001
conv.i.v
call.i @@script_ref@@, 1
pop.v.v self.step
push.i.w 100002
conv.i.v
call.i @@script_ref@@, 1
pop.v.v self.layer_begin
push.i.w 100003
conv.i.v
call.i @@script_ref@@, 1
pop.v.v self.layer_end
push.i.w 100004
conv.i.v
call.i @@script_ref@@, 1
pop.v.v self.cleanup
