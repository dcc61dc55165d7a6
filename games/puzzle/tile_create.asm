; A tile of the board: its number is set by whoever makes it; it stands
; still until a slide gives it a place to ease to.
;   number = 0
push.i 0
pop.v.i self.number
;   slide = 1
push.i 1
pop.v.i self.slide
;   from_x = x
push.v self.x
pop.v.v self.from_x
;   from_y = y
push.v self.y
pop.v.v self.from_y
;   to_x = x
push.v self.x
pop.v.v self.to_x
;   to_y = y
push.v self.y
pop.v.v self.to_y
