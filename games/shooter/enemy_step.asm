; Toward the nearest ship.
;   if (global.over)
push.v global.over
conv.v.b
bf else1
;       speed = 0
push.i 0
pop.v.i self.speed
;       exit
exit.i
else1:
;   var ship = instance_nearest(x, y, obj_ship)
push.i 1          ; obj_ship
conv.i.v
push.v self.y
push.v self.x
call.i instance_nearest, 3
pop.v.v local.ship
;   direction = point_direction(x, y, ship.x, ship.y)
push.v local.ship
push.v stacktop.y
push.v local.ship
push.v stacktop.x
push.v self.y
push.v self.x
call.i point_direction, 4
pop.v.v self.direction
;   speed = 1
push.i 1
pop.v.i self.speed
