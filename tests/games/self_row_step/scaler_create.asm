; Starts the scaler's two steps.
push.i 500
pop.v.i self.x
push.i 3
pop.v.i self.y
