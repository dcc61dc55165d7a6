; A paused sequence element placed, moved and queried; its graphic track
; and clip mask draw where it was moved to.
push.i 0
pop.v.i self.frames
; layer_sequence_create(Seq, 0, 0, seq_show)
push.s "seq_show"
conv.s.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "Seq"
conv.s.v
call.i layer_sequence_create, 4
pop.v.v global.s
; show_debug_message(string(layer_sequence_get_length($global.s)))
push.v global.s
call.i layer_sequence_get_length, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sequence_exists(seq, $global.s)))
push.v global.s
push.s "seq"
conv.s.v
call.i layer_sequence_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sequence_instance_exists(0)))
push.i 0
conv.i.v
call.i sequence_instance_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_sequence_pause($global.s)
push.v global.s
call.i layer_sequence_pause, 1
popz.v
; show_debug_message(string(layer_sequence_is_paused($global.s)))
push.v global.s
call.i layer_sequence_is_paused, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_sequence_headpos($global.s, -5)
push.i -5
conv.i.v
push.v global.s
call.i layer_sequence_headpos, 2
popz.v
; show_debug_message(string(layer_sequence_get_headpos($global.s)))
push.v global.s
call.i layer_sequence_get_headpos, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_sequence_headpos($global.s, 99)
push.i 99
conv.i.v
push.v global.s
call.i layer_sequence_headpos, 2
popz.v
; show_debug_message(string(layer_sequence_get_headpos($global.s)))
push.v global.s
call.i layer_sequence_get_headpos, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_sequence_headpos($global.s, 1)
push.i 1
conv.i.v
push.v global.s
call.i layer_sequence_headpos, 2
popz.v
; layer_sequence_headdir($global.s, 0)
push.i 0
conv.i.v
push.v global.s
call.i layer_sequence_headdir, 2
popz.v
; show_debug_message(string(layer_sequence_get_headdir($global.s)))
push.v global.s
call.i layer_sequence_get_headdir, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sequence_get_headdir(12345)))
push.i 12345
conv.i.v
call.i layer_sequence_get_headdir, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(layer_sequence_is_paused(12345)))
push.i 12345
conv.i.v
call.i layer_sequence_is_paused, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_sequence_x(12345, 1)
push.i 1
conv.i.v
push.i 12345
conv.i.v
call.i layer_sequence_x, 2
popz.v
; layer_sequence_x($global.s, 4)
push.i 4
conv.i.v
push.v global.s
call.i layer_sequence_x, 2
popz.v
; show_debug_message(string(layer_sequence_get_x($global.s)))
push.v global.s
call.i layer_sequence_get_x, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; layer_sequence_create(Seq, 0, 0, 0)
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.s "Seq"
conv.s.v
call.i layer_sequence_create, 4
pop.v.v global.t
; layer_sequence_destroy($global.t)
push.v global.t
call.i layer_sequence_destroy, 1
popz.v
; show_debug_message(string(layer_sequence_exists(Seq, $global.t)))
push.v global.t
push.s "Seq"
conv.s.v
call.i layer_sequence_exists, 2
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(sequence_instance_exists(0)))
push.i 0
conv.i.v
call.i sequence_instance_exists, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
