; The world as the physics library sees it, over the game while the debug
; drawing is on (the controller's layer is drawn last).
;   if (global.debug) physics_world_draw_debug(phy_debug_render_shapes | phy_debug_render_joints | phy_debug_render_coms)
push.v global.debug
conv.v.b
bf done
push.i 7
conv.i.v
call.i physics_world_draw_debug, 1
popz.v
done:
