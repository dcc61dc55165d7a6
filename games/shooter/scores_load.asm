; scores_load(): the game's own table from scores.json in the save area, an
; array of structs (name, points, kills), best first; empty when there is
; no file.
;   if (!file_exists("scores.json"))
push.s "scores.json"
conv.s.v
call.i file_exists, 1
conv.v.b
bt else1
;       return []
call.i @@NewZSLArray@@, 0
ret.v
else1:
;   var b = buffer_load("scores.json")
push.s "scores.json"
conv.s.v
call.i buffer_load, 1
pop.v.v local.b
;   var text = buffer_read(b, buffer_string)
push.i 11          ; buffer_string
conv.i.v
push.v local.b
call.i buffer_read, 2
pop.v.v local.text
;   buffer_delete(b)
push.v local.b
call.i buffer_delete, 1
popz.v
;   return json_parse(text)
push.v local.text
call.i json_parse, 1
ret.v
