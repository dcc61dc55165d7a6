; Says how many watchers there are, from inside the walker's run that made it.
push.s "watcher create "
conv.s.v
push.i 1
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
