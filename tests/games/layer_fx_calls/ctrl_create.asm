; Makes the invert filter by name and attaches it to the Effects layer (twice:
; the room lists the layer once), so frame 3 shows the filtered room.
push.i 0
pop.v.i self.frames
; a name that names no effect gives -1
push.s "fx_create of nothing "
conv.s.v
push.s "_filter_none"
conv.s.v
call.i fx_create, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "_filter_invert"
conv.s.v
call.i fx_create, 1
pop.v.v self.fx
push.s "name "
conv.s.v
push.v self.fx
call.i fx_get_name, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "parameter names "
conv.s.v
push.v self.fx
call.i fx_get_parameter_names, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "u_amount "
conv.s.v
push.s "u_amount"
conv.s.v
push.v self.fx
call.i fx_get_parameter, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "unknown parameter "
conv.s.v
push.s "u_other"
conv.s.v
push.v self.fx
call.i fx_get_parameter, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; set to 0.25, then back to 1 through the parameter struct
push.d 0.25
conv.d.v
push.s "u_amount"
conv.s.v
push.v self.fx
call.i fx_set_parameter, 3
popz.v
push.s "u_amount after set "
conv.s.v
push.s "u_amount"
conv.s.v
push.v self.fx
call.i fx_get_parameter, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.fx
call.i fx_get_parameters, 1
pop.v.v self.params
push.i 1
push.v self.params
pop.v.i stacktop.u_amount
push.v self.params
push.v self.fx
call.i fx_set_parameters, 2
popz.v
push.s "u_amount from the struct "
conv.s.v
push.s "u_amount"
conv.s.v
push.v self.fx
call.i fx_get_parameter, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; no effect yet, then set twice (names ignore case)
push.s "Effects before "
conv.s.v
push.s "Effects"
conv.s.v
call.i layer_get_fx, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v self.fx
push.s "Effects"
conv.s.v
call.i layer_set_fx, 2
popz.v
push.v self.fx
push.s "effects"
conv.s.v
call.i layer_set_fx, 2
popz.v
push.s "Effects holds "
conv.s.v
push.s "Effects"
conv.s.v
call.i layer_get_fx, 1
call.i fx_get_name, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; a layer that does not exist: nothing happens
push.s "missing layer "
conv.s.v
push.v self.fx
push.s "Nowhere"
conv.s.v
call.i layer_set_fx, 2
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; Spare gets the effect and loses it again
push.v self.fx
push.s "Spare"
conv.s.v
call.i layer_set_fx, 2
popz.v
push.s "Spare"
conv.s.v
call.i layer_clear_fx, 1
popz.v
push.s "Spare after clear "
conv.s.v
push.s "Spare"
conv.s.v
call.i layer_get_fx, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
