; with (obj_walker) show_debug_message("watcher sees " + string(x))
push.i 0
pushenv done
body:
push.s "watcher sees "
conv.s.v
push.v self.x
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
done:
popenv body
