; Exceptions thrown inside script code that a built-in calls back (a
; throw, a throw 30 calls deep, a division by zero) reach the caller's
; try/catch as themselves.
; thrower = method(undefined, thrower), deep = method(undefined, cmp_deep),
; divider = method(undefined, divider); arr = [3, 1, 2] (a script array)
push.i 100002
conv.i.v
push.v builtin.undefined
call.i method, 2
pop.v.v local.thrower
push.i 100004
conv.i.v
push.v builtin.undefined
call.i method, 2
pop.v.v local.deep
push.i 100005
conv.i.v
push.v builtin.undefined
call.i method, 2
pop.v.v local.divider
push.i 2
conv.i.v
push.i 1
conv.i.v
push.i 3
conv.i.v
call.i @@NewZSLArray@@, 3
pop.v.v local.arr
push.i 0
conv.i.v
pop.v.v global.calls
; try { array_sort(a, thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch0)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.arr
call.i array_sort, 2
popz.v
push.s "array_sort(a, thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after0
catch0:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "array_sort(a, thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after0:
; try { array_sort(a, deep) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch1)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.deep
push.v local.arr
call.i array_sort, 2
popz.v
push.s "array_sort(a, deep) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after1
catch1:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "array_sort(a, deep) threw"
conv.s.v
call.i caught, 2
popz.v
after1:
; try { array_sort(a, divider) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch2)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.divider
push.v local.arr
call.i array_sort, 2
popz.v
push.s "array_sort(a, divider) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after2
catch2:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "array_sort(a, divider) threw"
conv.s.v
call.i caught, 2
popz.v
after2:
; comparator calls made by the sort that threw
push.v global.calls
push.s "comparator calls made by the sort that threw"
conv.s.v
call.i say, 2
popz.v
; js = [3, 1, 2] (an object-model Array)
push.i 2
conv.i.v
push.i 1
conv.i.v
push.i 3
conv.i.v
call.i @@NewArray@@, 3
pop.v.v local.js
; try { [3, 1, 2].sort(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch3)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.sort
call.v 1
popz.v
push.s "[3, 1, 2].sort(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after3
catch3:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].sort(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after3:
; try { [3, 1, 2].sort(divider) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch4)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.divider
push.v local.js
push.v local.js
push.v stacktop.sort
call.v 1
popz.v
push.s "[3, 1, 2].sort(divider) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after4
catch4:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].sort(divider) threw"
conv.s.v
call.i caught, 2
popz.v
after4:
; try { [3, 1, 2].forEach(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch5)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.forEach
call.v 1
popz.v
push.s "[3, 1, 2].forEach(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after5
catch5:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].forEach(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after5:
; try { [3, 1, 2].map(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch6)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.map
call.v 1
popz.v
push.s "[3, 1, 2].map(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after6
catch6:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].map(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after6:
; try { [3, 1, 2].filter(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch7)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.filter
call.v 1
popz.v
push.s "[3, 1, 2].filter(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after7
catch7:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].filter(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after7:
; try { [3, 1, 2].every(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch8)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.every
call.v 1
popz.v
push.s "[3, 1, 2].every(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after8
catch8:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].every(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after8:
; try { [3, 1, 2].some(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch9)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.some
call.v 1
popz.v
push.s "[3, 1, 2].some(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after9
catch9:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].some(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after9:
; try { [3, 1, 2].reduce(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch10)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.reduce
call.v 1
popz.v
push.s "[3, 1, 2].reduce(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after10
catch10:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].reduce(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after10:
; try { [3, 1, 2].reduceRight(thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch11)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.v local.js
push.v local.js
push.v stacktop.reduceRight
call.v 1
popz.v
push.s "[3, 1, 2].reduceRight(thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after11
catch11:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].reduceRight(thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after11:
; try { [3, 1, 2].forEach(deep) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch12)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.deep
push.v local.js
push.v local.js
push.v stacktop.forEach
call.v 1
popz.v
push.s "[3, 1, 2].forEach(deep) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after12
catch12:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].forEach(deep) threw"
conv.s.v
call.i caught, 2
popz.v
after12:
; try { [3, 1, 2].map(divider) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch13)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.divider
push.v local.js
push.v local.js
push.v stacktop.map
call.v 1
popz.v
push.s "[3, 1, 2].map(divider) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after13
catch13:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "[3, 1, 2].map(divider) threw"
conv.s.v
call.i caught, 2
popz.v
after13:
; try { script_execute(thrower, 1) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch14)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.i 1
conv.i.v
push.i 100002
conv.i.v
call.i script_execute, 2
popz.v
push.s "script_execute(thrower, 1) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after14
catch14:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "script_execute(thrower, 1) threw"
conv.s.v
call.i caught, 2
popz.v
after14:
; try { script_execute(divider, 1) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch15)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.i 1
conv.i.v
push.i 100005
conv.i.v
call.i script_execute, 2
popz.v
push.s "script_execute(divider, 1) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after15
catch15:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "script_execute(divider, 1) threw"
conv.s.v
call.i caught, 2
popz.v
after15:
; try { script_execute_ext(thrower, [1]) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch16)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.arr
push.v local.thrower
call.i script_execute_ext, 2
popz.v
push.s "script_execute_ext(thrower, [1]) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after16
catch16:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "script_execute_ext(thrower, [1]) threw"
conv.s.v
call.i caught, 2
popz.v
after16:
; try { new ctor(1) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch17)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.i 1
conv.i.v
push.i 100006
conv.i.v
call.i @@NewZSLObject@@, 2
popz.v
push.s "new ctor(1) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after17
catch17:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "new ctor(1) threw"
conv.s.v
call.i caught, 2
popz.v
after17:
; str = new String("banana"); o = { toString: method(undefined, tostring_thrower) }
push.s "banana"
conv.s.v
push.v global.String
call.i @@new@@, 2
pop.v.v local.str
; try { "banana".replace("an", thrower) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch18)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.thrower
push.s "an"
conv.s.v
push.v local.str
push.v local.str
push.v stacktop.replace
call.v 2
popz.v
push.s "\"banana\".replace(\"an\", thrower) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after18
catch18:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "\"banana\".replace(\"an\", thrower) threw"
conv.s.v
call.i caught, 2
popz.v
after18:
push.i 100007
conv.i.v
push.v builtin.undefined
call.i method, 2
push.s "toString"
conv.s.v
call.i @@NewObject@@, 2
pop.v.v local.o
; try { string({ toString: thrower }) } catch (e) { show e }
push.i -1
conv.i.v
push.i.w offset(catch19)
conv.i.v
call.i @@try_hook@@, 2
popz.v
push.v local.o
call.i string, 1
popz.v
push.s "string({ toString: thrower }) returned"
conv.s.v
call.i show_debug_message, 1
popz.v
call.i @@try_unhook@@, 0
popz.v
b after19
catch19:
call.i @@try_unhook@@, 0
popz.v
call.i @@finish_catch@@, 0
popz.v
pop.v.v local.e
push.v local.e
push.s "string({ toString: thrower }) threw"
conv.s.v
call.i caught, 2
popz.v
after19:
; a after the failed sorts
push.v local.arr
push.s "a after the failed sorts"
conv.s.v
call.i say, 2
popz.v
; callback calls in all
push.v global.calls
push.s "callback calls in all"
conv.s.v
call.i say, 2
popz.v
call.i game_end, 0
popz.v
