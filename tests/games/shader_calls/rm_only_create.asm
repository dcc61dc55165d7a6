; Game shaders and vertex buffers as a game uses them: the packed shader is
; found by name and compiled; a buffer is built, drawn with the shader,
; frozen, drawn again and deleted; the game then ends.
; show_debug_message(string(shader_get_name(0)))
push.i 0
conv.i.v
call.i shader_get_name, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; show_debug_message(string(shader_is_compiled(0)))
push.i 0
conv.i.v
call.i shader_is_compiled, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; a format of a position and a colour
call.i vertex_format_begin, 0
popz.v
call.i vertex_format_add_position, 0
popz.v
call.i vertex_format_add_colour, 0
popz.v
call.i vertex_format_end, 0
pop.v.v global.f
; global.vb = vertex_create_buffer()
call.i vertex_create_buffer, 0
pop.v.v global.vb
push.v global.f
push.v global.vb
call.i vertex_begin, 2
popz.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.v global.vb
call.i vertex_position, 3
popz.v
push.i 1
conv.i.v
push.i 255
conv.i.v
push.v global.vb
call.i vertex_colour, 3
popz.v
push.i 0
conv.i.v
push.i 64
conv.i.v
push.v global.vb
call.i vertex_position, 3
popz.v
push.i 1
conv.i.v
push.i 255
conv.i.v
push.v global.vb
call.i vertex_colour, 3
popz.v
push.i 64
conv.i.v
push.i 0
conv.i.v
push.v global.vb
call.i vertex_position, 3
popz.v
push.i 1
conv.i.v
push.i 255
conv.i.v
push.v global.vb
call.i vertex_colour, 3
popz.v
push.v global.vb
call.i vertex_end, 1
popz.v
; show_debug_message(string(vertex_get_number(global.vb)))
push.v global.vb
call.i vertex_get_number, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
; drawn with the shader, which is then current
push.i 0
conv.i.v
call.i shader_set, 1
popz.v
push.i -1
conv.i.v
push.i 4
conv.i.v
push.v global.vb
call.i vertex_submit, 3
popz.v
call.i shader_current, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
call.i shader_reset, 0
popz.v
call.i shader_current, 0
call.i string, 1
call.i show_debug_message, 1
popz.v
; frozen: drawn from the device buffer
push.v global.vb
call.i vertex_freeze, 1
popz.v
push.i -1
conv.i.v
push.i 4
conv.i.v
push.v global.vb
call.i vertex_submit, 3
popz.v
push.v global.vb
call.i vertex_get_buffer_size, 1
call.i string, 1
call.i show_debug_message, 1
popz.v
push.v global.vb
call.i vertex_delete_buffer, 1
popz.v
call.i game_end, 0
popz.v
