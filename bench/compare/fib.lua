-- The recursion the comparison game runs, in Lua 5.4: fib(n) with one
-- argument, with none (n in a global), with four and as a method of a table.
--   lua5.4 fib.lua fib|fib0|fib4|fibm N
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

N = 0
local function fib0()
  if N < 2 then return N end
  N = N - 1
  local a = fib0()
  N = N - 1
  local b = fib0()
  N = N + 2
  return a + b
end

local function fib4(n, a, b, c)
  if n < 2 then return n end
  return fib4(n - 1, a, b, c) + fib4(n - 2, a, b, c)
end

local s = {}
function s:fib(n)
  if n < 2 then return n end
  return self:fib(n - 1) + self:fib(n - 2)
end

local which, n = arg[1] or "fib", tonumber(arg[2] or "30")
local result
if which == "fib" then result = fib(n)
elseif which == "fib0" then N = n; result = fib0()
elseif which == "fibm" then result = s:fib(n)
else result = fib4(n, 1, 2, 3) end
print(result)
