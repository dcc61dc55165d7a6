; Under the object model: a struct without a toString whose member is an
; accessor shows the getter's value in string(); the resource object names
; paths.
; o = Object.create(null)
call.i @@Null@@, 0
push.v global.Object
push.v global.Object
push.v stacktop.create
call.v 1
pop.v.v local.o
; Object.defineProperty(o, "answer", { get: method(undefined, answer) })
push.i 1
conv.i.v
push.s "enumerable"
conv.s.v
push.i 100001
conv.i.v
push.v builtin.undefined
call.i method, 2
push.s "get"
conv.s.v
call.i @@NewObject@@, 4
push.s "answer"
conv.s.v
push.v local.o
push.v global.Object
push.v global.Object
push.v stacktop.defineProperty
call.v 3
popz.v
; Object.defineProperty(o, "plain", { value: 7, enumerable: true })
push.i 1
conv.i.v
push.s "enumerable"
conv.s.v
push.i 7
conv.i.v
push.s "value"
conv.s.v
call.i @@NewObject@@, 4
push.s "plain"
conv.s.v
push.v local.o
push.v global.Object
push.v global.Object
push.v stacktop.defineProperty
call.v 3
popz.v
; string(o)
push.v local.o
call.i string, 1
push.s "string(o)"
conv.s.v
call.i say, 2
popz.v
; resource.pth_loop
call.i @@Global@@, 0
push.v stacktop.resource
push.v stacktop.pth_loop
push.s "resource.pth_loop"
conv.s.v
call.i say, 2
popz.v
; resource.pth_back
call.i @@Global@@, 0
push.v stacktop.resource
push.v stacktop.pth_back
push.s "resource.pth_back"
conv.s.v
call.i say, 2
popz.v
; path_get_name(resource.pth_back)
call.i @@Global@@, 0
push.v stacktop.resource
push.v stacktop.pth_back
call.i path_get_name, 1
push.s "path_get_name(resource.pth_back)"
conv.s.v
call.i say, 2
popz.v
call.i game_end, 0
popz.v
