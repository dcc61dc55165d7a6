-- The workloads of the comparison game, in Lua (5.4 and LuaJIT alike):
-- fib(n) with one argument, with none (n in a global), with four and as a
-- method of a table; member reads and writes of one table; strings built by
-- concatenation; an array made at its size, filled and summed; the same
-- array grown from empty. Each prints its result.
--   lua5.4 workloads.lua fib|fib0|fib4|fibm|fields|strings|array|grown N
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

local function fields(n)
  local p = {x = 0, y = 0}
  for _ = 1, n do
    p.x = p.x + 1
    p.y = p.y + p.x
  end
  return p.y
end

local function strings(n)
  local total = 0
  for _ = 1, n do
    local str = ""
    for _ = 1, 50 do str = str .. "x" end
    total = total + #str
  end
  return total
end

-- The game's arrays count from 0; so does this one. array_create(n) makes n
-- zeros: Lua has no sized constructor of its own (LuaJIT's table.new sizes
-- the table), so the made array is filled with zeros first.
local new_table = (pcall(require, "table.new")) and require("table.new") or function() return {} end

local function arrays(n, grown)
  local a
  if grown then
    a = {}
  else
    a = new_table(n, 1)
    for i = 0, n - 1 do a[i] = 0 end
  end
  for i = 0, n - 1 do a[i] = i end
  local sum = 0
  for i = 0, n - 1 do sum = sum + a[i] end
  return sum
end

local which, n = arg[1] or "fib", tonumber(arg[2] or "30")
local result
if which == "fib" then result = fib(n)
elseif which == "fib0" then N = n; result = fib0()
elseif which == "fibm" then result = s:fib(n)
elseif which == "fib4" then result = fib4(n, 1, 2, 3)
elseif which == "fields" then result = fields(n)
elseif which == "strings" then result = strings(n)
elseif which == "array" then result = arrays(n, false)
elseif which == "grown" then result = arrays(n, true)
else error("unknown workload " .. which) end
print(string.format("%.0f", result))
