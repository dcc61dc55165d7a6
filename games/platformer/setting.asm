; A setting of this run (speed, shot1 .. shot4, end, trace, continue): the
; settings map, which init.asm makes first of all maps in every run, so a
; saved game's index of it names this run's map.
;   return ds_map_find_value(global.settings, argument0)
push.v builtin.argument0
push.v global.settings
call.i ds_map_find_value, 2
ret.v
