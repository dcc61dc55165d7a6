; scores_save(table): the table as JSON text into scores.json.
;   var text = json_stringify(argument0)
push.v builtin.argument0
call.i json_stringify, 1
pop.v.v local.text
;   var b = buffer_create(256, buffer_grow, 1)
push.i 1
conv.i.v
push.i 1          ; buffer_grow
conv.i.v
push.i 256
conv.i.v
call.i buffer_create, 3
pop.v.v local.b
;   buffer_write(b, buffer_string, text)
push.v local.text
push.i 11          ; buffer_string
conv.i.v
push.v local.b
call.i buffer_write, 3
popz.v
;   buffer_save_ext(b, "scores.json", 0, buffer_tell(b))
push.v local.b
call.i buffer_tell, 1
push.i 0
conv.i.v
push.s "scores.json"
conv.s.v
push.v local.b
call.i buffer_save_ext, 4
popz.v
;   buffer_delete(b)
push.v local.b
call.i buffer_delete, 1
popz.v
