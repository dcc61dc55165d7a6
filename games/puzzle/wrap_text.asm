; The lines a text breaks into at a width, the way a typewriter dialog box
; finds its line breaks: paragraph by paragraph (a line feed ends one, an
; empty paragraph is an empty line), and within one word by word, a word
; going on the line while the line stays within the width.
;   var width = argument1
push.v builtin.argument1
pop.v.v local.width
;   var lines = []
call.i @@NewZSLArray@@, 0
pop.v.v local.lines
;   var paragraphs = argument0 + "\n"
push.v builtin.argument0
push.s "\n"
conv.s.v
add.v.v
pop.v.v local.paragraphs
;   while (string_length(paragraphs) > 0) {
loop1:
push.v local.paragraphs
call.i string_length, 1
push.i 0
set.i.v gt
bf done2
;       var end_at = string_pos("\n", paragraphs)
push.v local.paragraphs
push.s "\n"
conv.s.v
call.i string_pos, 2
pop.v.v local.end_at
;       var rest = string_copy(paragraphs, 1, end_at - 1) + " "
push.v local.end_at
push.i 1
sub.i.v
push.i 1
conv.i.v
push.v local.paragraphs
call.i string_copy, 3
push.s " "
conv.s.v
add.v.v
pop.v.v local.rest
;       paragraphs = string_delete(paragraphs, 1, end_at)
push.v local.end_at
push.i 1
conv.i.v
push.v local.paragraphs
call.i string_delete, 3
pop.v.v local.paragraphs
;       var line = ""
push.s ""
conv.s.v
pop.v.v local.line
;       while (string_length(rest) > 0) {
loop3:
push.v local.rest
call.i string_length, 1
push.i 0
set.i.v gt
bf done4
;           var at = string_pos(" ", rest)
push.v local.rest
push.s " "
conv.s.v
call.i string_pos, 2
pop.v.v local.at
;           var word = string_copy(rest, 1, at - 1)
push.v local.at
push.i 1
sub.i.v
push.i 1
conv.i.v
push.v local.rest
call.i string_copy, 3
pop.v.v local.word
;           rest = string_delete(rest, 1, at)
push.v local.at
push.i 1
conv.i.v
push.v local.rest
call.i string_delete, 3
pop.v.v local.rest
;           var joined = line == "" ? word : line + " " + word
push.v local.line
push.s ""
conv.s.v
set.v.v eq
bf else5
push.v local.word
b then6
else5:
push.v local.line
push.s " "
conv.s.v
add.v.v
push.v local.word
add.v.v
then6:
pop.v.v local.joined
;           if (line != "" && string_width(joined) > width) {
push.v local.line
push.s ""
conv.s.v
set.v.v ne
bf else7
push.v local.joined
call.i string_width, 1
push.v local.width
set.v.v gt
bf else7
;               lines[array_length(lines)] = line
push.v local.line
push.v local.lines
call.i array_length, 1
conv.v.i
pop.v.v local.lines[]
;               line = word
push.v local.word
pop.v.v local.line
b endif8
else7:
;           } else {
;               line = joined
push.v local.joined
pop.v.v local.line
endif8:
b loop3
done4:
;       lines[array_length(lines)] = line
push.v local.line
push.v local.lines
call.i array_length, 1
conv.v.i
pop.v.v local.lines[]
b loop1
done2:
;   return lines
push.v local.lines
ret.v
