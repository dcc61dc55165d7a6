; A crate or a ball: not touching anything yet, and still.
;   last_touch = -10; speed_before = 0
push.i -10
pop.v.i self.last_touch
push.i 0
pop.v.i self.speed_before
