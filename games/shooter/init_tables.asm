; The tables (the test's second run, after the round): the game shows both
; high-score tables as the first run left them in the save area, and ends.
;   global.tables_only = true
push.i 1
pop.v.i global.tables_only
