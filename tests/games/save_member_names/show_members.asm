; show_members(id): how many members instance id has, then each as
; "name = value", by name.
push.v builtin.argument0
call.i variable_instance_get_names, 1
pop.v.v local.names
push.i 1
conv.i.v
push.v local.names
call.i array_sort, 2
popz.v
push.s "members "
conv.s.v
push.v local.names
call.i array_length, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 0
pop.v.i local.k
next:
push.v local.k
push.v local.names
call.i array_length, 1
set.v.v lt
bf done
push.v local.k
conv.v.i
push.v local.names[]
pop.v.v local.name
push.v local.name
push.v builtin.argument0
call.i variable_instance_get, 2
call.i string, 1
pop.v.v local.text
push.v local.name
push.s " = "
conv.s.v
add.v.v
push.v local.text
add.v.v
call.i show_debug_message, 1
popz.v
push.v local.k
push.i 1
add.i.v
pop.v.v local.k
b next
done:
