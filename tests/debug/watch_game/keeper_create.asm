; hits = 7.5; global.score = 42.25: an instance and a global variable for
; the debugger's watches.
push.d 7.5
conv.d.v
pop.v.v self.hits
push.d 42.25
conv.d.v
pop.v.v global.score
