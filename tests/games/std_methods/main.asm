; Every standard object's methods called from script code (call.v of a
; method whose native has the object model's form) and their results.
; Math.abs(-3.5)
push.d -3.5
conv.d.v
push.v global.Math
push.v global.Math
push.v stacktop.abs
call.v 1
push.s "Math.abs(-3.5)"
conv.s.v
call.i say, 2
popz.v
; Math.max(4, 9, 2)
push.i 2
conv.i.v
push.i 9
conv.i.v
push.i 4
conv.i.v
push.v global.Math
push.v global.Math
push.v stacktop.max
call.v 3
push.s "Math.max(4, 9, 2)"
conv.s.v
call.i say, 2
popz.v
; Math.floor(7.8)
push.d 7.8
conv.d.v
push.v global.Math
push.v global.Math
push.v stacktop.floor
call.v 1
push.s "Math.floor(7.8)"
conv.s.v
call.i say, 2
popz.v
; Math.pow(2, 10)
push.i 10
conv.i.v
push.i 2
conv.i.v
push.v global.Math
push.v global.Math
push.v stacktop.pow
call.v 2
push.s "Math.pow(2, 10)"
conv.s.v
call.i say, 2
popz.v
; parseInt("42px")
push.s "42px"
conv.s.v
call.i @@Global@@, 0
call.i @@Global@@, 0
push.v stacktop.parseInt
call.v 1
push.s "parseInt(\"42px\")"
conv.s.v
call.i say, 2
popz.v
; parseFloat("2.5e1")
push.s "2.5e1"
conv.s.v
call.i @@Global@@, 0
call.i @@Global@@, 0
push.v stacktop.parseFloat
call.v 1
push.s "parseFloat(\"2.5e1\")"
conv.s.v
call.i say, 2
popz.v
; isNaN("x")
push.s "x"
conv.s.v
call.i @@Global@@, 0
call.i @@Global@@, 0
push.v stacktop.isNaN
call.v 1
push.s "isNaN(\"x\")"
conv.s.v
call.i say, 2
popz.v
; Math.max.call(null, 3, 11)
push.i 11
conv.i.v
push.i 3
conv.i.v
call.i @@Null@@, 0
push.v global.Math
push.v stacktop.max
push.v global.Math
push.v stacktop.max
push.v stacktop.call
call.v 3
push.s "Math.max.call(null, 3, 11)"
conv.s.v
call.i say, 2
popz.v
push.i 8
conv.i.v
push.i 4
conv.i.v
push.i 6
conv.i.v
call.i @@NewArray@@, 3
pop.v.v local.nums
; Math.min.apply(null, [6, 4, 8])
push.v local.nums
call.i @@Null@@, 0
push.v global.Math
push.v stacktop.min
push.v global.Math
push.v stacktop.min
push.v stacktop.apply
call.v 2
push.s "Math.min.apply(null, [6, 4, 8])"
conv.s.v
call.i say, 2
popz.v
push.i 2
conv.i.v
push.i 1
conv.i.v
push.i 3
conv.i.v
call.i @@NewArray@@, 3
pop.v.v local.a
; a.push(5)
push.i 5
conv.i.v
push.v local.a
push.v local.a
push.v stacktop.push
call.v 1
push.s "a.push(5)"
conv.s.v
call.i say, 2
popz.v
; a.join("-")
push.s "-"
conv.s.v
push.v local.a
push.v local.a
push.v stacktop.join
call.v 1
push.s "a.join(\"-\")"
conv.s.v
call.i say, 2
popz.v
; a.indexOf(1)
push.i 1
conv.i.v
push.v local.a
push.v local.a
push.v stacktop.indexOf
call.v 1
push.s "a.indexOf(1)"
conv.s.v
call.i say, 2
popz.v
; a.sort()
push.v local.a
push.v local.a
push.v stacktop.sort
call.v 0
push.s "a.sort()"
conv.s.v
call.i say, 2
popz.v
; a.slice(1, 3)
push.i 3
conv.i.v
push.i 1
conv.i.v
push.v local.a
push.v local.a
push.v stacktop.slice
call.v 2
push.s "a.slice(1, 3)"
conv.s.v
call.i say, 2
popz.v
; a.reverse().join()
push.v local.a
push.v local.a
push.v stacktop.reverse
call.v 0
push.v local.a
push.v local.a
push.v stacktop.reverse
call.v 0
push.v stacktop.join
call.v 0
push.s "a.reverse().join()"
conv.s.v
call.i say, 2
popz.v
; a.map(Math.sqrt)
push.v global.Math
push.v stacktop.sqrt
push.v local.a
push.v local.a
push.v stacktop.map
call.v 1
push.s "a.map(Math.sqrt)"
conv.s.v
call.i say, 2
popz.v
; a.pop()
push.v local.a
push.v local.a
push.v stacktop.pop
call.v 0
push.s "a.pop()"
conv.s.v
call.i say, 2
popz.v
; Array.isArray(a)
push.v local.a
push.v global.Array
push.v global.Array
push.v stacktop.isArray
call.v 1
push.s "Array.isArray(a)"
conv.s.v
call.i say, 2
popz.v
push.s "text"
conv.s.v
push.s "s"
conv.s.v
push.d 5
conv.d.v
push.s "k"
conv.s.v
call.i @@NewObject@@, 4
pop.v.v local.o
; o.hasOwnProperty("k")
push.s "k"
conv.s.v
push.v local.o
push.v local.o
push.v stacktop.hasOwnProperty
call.v 1
push.s "o.hasOwnProperty(\"k\")"
conv.s.v
call.i say, 2
popz.v
; o.hasOwnProperty("z")
push.s "z"
conv.s.v
push.v local.o
push.v local.o
push.v stacktop.hasOwnProperty
call.v 1
push.s "o.hasOwnProperty(\"z\")"
conv.s.v
call.i say, 2
popz.v
; o.toString()
push.v local.o
push.v local.o
push.v stacktop.toString
call.v 0
push.s "o.toString()"
conv.s.v
call.i say, 2
popz.v
; Object.keys(o)
push.v local.o
push.v global.Object
push.v global.Object
push.v stacktop.keys
call.v 1
push.s "Object.keys(o)"
conv.s.v
call.i say, 2
popz.v
; Object.isExtensible(o)
push.v local.o
push.v global.Object
push.v global.Object
push.v stacktop.isExtensible
call.v 1
push.s "Object.isExtensible(o)"
conv.s.v
call.i say, 2
popz.v
push.s "Hello, world"
conv.s.v
push.v global.String
call.i @@new@@, 2
pop.v.v local.str
; str.toUpperCase()
push.v local.str
push.v local.str
push.v stacktop.toUpperCase
call.v 0
push.s "str.toUpperCase()"
conv.s.v
call.i say, 2
popz.v
; str.charAt(4)
push.i 4
conv.i.v
push.v local.str
push.v local.str
push.v stacktop.charAt
call.v 1
push.s "str.charAt(4)"
conv.s.v
call.i say, 2
popz.v
; str.indexOf("o")
push.s "o"
conv.s.v
push.v local.str
push.v local.str
push.v stacktop.indexOf
call.v 1
push.s "str.indexOf(\"o\")"
conv.s.v
call.i say, 2
popz.v
; str.split(", ")
push.s ", "
conv.s.v
push.v local.str
push.v local.str
push.v stacktop.split
call.v 1
push.s "str.split(\", \")"
conv.s.v
call.i say, 2
popz.v
; str.replace("world", "there")
push.s "there"
conv.s.v
push.s "world"
conv.s.v
push.v local.str
push.v local.str
push.v stacktop.replace
call.v 2
push.s "str.replace(\"world\", \"there\")"
conv.s.v
call.i say, 2
popz.v
; new Boolean(1).toString()
push.i 1
conv.i.v
push.v global.Boolean
call.i @@new@@, 2
push.i 1
conv.i.v
push.v global.Boolean
call.i @@new@@, 2
push.v stacktop.toString
call.v 0
push.s "new Boolean(1).toString()"
conv.s.v
call.i say, 2
popz.v
; new Number(3.14159).toFixed(2)
push.i 2
conv.i.v
push.d 3.14159
conv.d.v
push.v global.Number
call.i @@new@@, 2
push.d 3.14159
conv.d.v
push.v global.Number
call.i @@new@@, 2
push.v stacktop.toFixed
call.v 1
push.s "new Number(3.14159).toFixed(2)"
conv.s.v
call.i say, 2
popz.v
; new Number(255).toString(16)
push.i 16
conv.i.v
push.i 255
conv.i.v
push.v global.Number
call.i @@new@@, 2
push.i 255
conv.i.v
push.v global.Number
call.i @@new@@, 2
push.v stacktop.toString
call.v 1
push.s "new Number(255).toString(16)"
conv.s.v
call.i say, 2
popz.v
; new Error("boom").toString()
push.s "boom"
conv.s.v
push.v global.Error
call.i @@new@@, 2
push.s "boom"
conv.s.v
push.v global.Error
call.i @@new@@, 2
push.v stacktop.toString
call.v 0
push.s "new Error(\"boom\").toString()"
conv.s.v
call.i say, 2
popz.v
; new TypeError("bad type").toString()
push.s "bad type"
conv.s.v
push.v global.TypeError
call.i @@new@@, 2
push.s "bad type"
conv.s.v
push.v global.TypeError
call.i @@new@@, 2
push.v stacktop.toString
call.v 0
push.s "new TypeError(\"bad type\").toString()"
conv.s.v
call.i say, 2
popz.v
; Date.UTC(2020, 0, 15)
push.i 15
conv.i.v
push.i 0
conv.i.v
push.i 2020
conv.i.v
push.v global.Date
push.v global.Date
push.v stacktop.UTC
call.v 3
push.s "Date.UTC(2020, 0, 15)"
conv.s.v
call.i say, 2
popz.v
; new Date(0).toISOString()
push.i 0
conv.i.v
push.v global.Date
call.i @@new@@, 2
push.i 0
conv.i.v
push.v global.Date
call.i @@new@@, 2
push.v stacktop.toISOString
call.v 0
push.s "new Date(0).toISOString()"
conv.s.v
call.i say, 2
popz.v
; Date.parse("1970-01-02T00:00:00Z")
push.s "1970-01-02T00:00:00Z"
conv.s.v
push.v global.Date
push.v global.Date
push.v stacktop.parse
call.v 1
push.s "Date.parse(\"1970-01-02T00:00:00Z\")"
conv.s.v
call.i say, 2
popz.v
push.s "g"
conv.s.v
push.s "b+"
conv.s.v
push.v global.RegExp
call.i @@new@@, 3
pop.v.v local.rx
; /b+/g.test("abbbc")
push.s "abbbc"
conv.s.v
push.v local.rx
push.v local.rx
push.v stacktop.test
call.v 1
push.s "/b+/g.test(\"abbbc\")"
conv.s.v
call.i say, 2
popz.v
; /b+/g.exec("abbbc")
push.s "abbbc"
conv.s.v
push.v local.rx
push.v local.rx
push.v stacktop.exec
call.v 1
push.s "/b+/g.exec(\"abbbc\")"
conv.s.v
call.i say, 2
popz.v
; /b+/g.lastIndex
push.v local.rx
push.v stacktop.lastIndex
push.s "/b+/g.lastIndex"
conv.s.v
call.i say, 2
popz.v
push.s "(\\d+)-(\\d+)"
conv.s.v
push.v global.RegExp
call.i @@new@@, 2
pop.v.v local.rx
; /(\d+)-(\d+)/.exec("from 12-34")
push.s "from 12-34"
conv.s.v
push.v local.rx
push.v local.rx
push.v stacktop.exec
call.v 1
push.s "/(\\d+)-(\\d+)/.exec(\"from 12-34\")"
conv.s.v
call.i say, 2
popz.v
; /(\d+)-(\d+)/.exec("none")
push.s "none"
conv.s.v
push.v local.rx
push.v local.rx
push.v stacktop.exec
call.v 1
push.s "/(\\d+)-(\\d+)/.exec(\"none\")"
conv.s.v
call.i say, 2
popz.v
; /(\d+)-(\d+)/.toString()
push.v local.rx
push.v local.rx
push.v stacktop.toString
call.v 0
push.s "/(\\d+)-(\\d+)/.toString()"
conv.s.v
call.i say, 2
popz.v
; the match limits: /(a|b)*c/ over 100,000 bytes of "ab" ends as a failed match
push.i 50000
conv.i.v
push.s "ab"
conv.s.v
call.i string_repeat, 2
pop.v.v local.long
; /(a|b)*c/.test("abab...")
push.v local.long
push.s "(a|b)*c"
conv.s.v
push.v global.RegExp
call.i @@new@@, 2
push.s "(a|b)*c"
conv.s.v
push.v global.RegExp
call.i @@new@@, 2
push.v stacktop.test
call.v 1
push.s "/(a|b)*c/.test(\"abab...\")"
conv.s.v
call.i say, 2
popz.v
; JSON.stringify(o)
push.v local.o
push.v global.JSON
push.v global.JSON
push.v stacktop.stringify
call.v 1
push.s "JSON.stringify(o)"
conv.s.v
call.i say, 2
popz.v
; JSON.parse("[1,[2,3]]")
push.s "[1,[2,3]]"
conv.s.v
push.v global.JSON
push.v global.JSON
push.v stacktop.parse
call.v 1
push.s "JSON.parse(\"[1,[2,3]]\")"
conv.s.v
call.i say, 2
popz.v
call.i game_end, 0
popz.v
