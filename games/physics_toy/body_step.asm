; The body's speed before the world's step (pixels a frame), for telling a
; landing from a resting touch in the collision events after the step.
;   speed_before = phy_speed
push.v self.phy_speed
pop.v.v self.speed_before
