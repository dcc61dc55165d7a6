; alarm_get("soon"): a runtime error (a string where a number belongs)
push.s "soon"
conv.s.v
call.i alarm_get, 1
popz.v
