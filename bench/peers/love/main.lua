-- The LÖVE side of run-peers: each measure as a hand-written LÖVE 11 game
-- writes it, doing what the korvelt game in ../game does. The measure and
-- its sizes come from the environment, as for the korvelt game:
-- PEER_MEASURE (empty, instances, sprites, rects, particles, structs),
-- PEER_COUNT, PEER_FPS (frames a second; the loop sleeps to each frame's
-- deadline), PEER_FRAMES (frames run; particle updates timed) and PEER_WARM
-- (frames before the timing starts). After PEER_FRAMES frames it prints the
-- mean frame interval and its 99th percentile (nearest rank) in
-- microseconds, as "frame_us N" and "p99_us N", and quits.

-- A failure ends the run with its message (LÖVE's own handler would show
-- it in the window and wait).
function love.errorhandler(message)
  io.stderr:write(debug.traceback("Error: " .. tostring(message), 2), "\n")
  os.exit(1)
end

local function setting(name, default)
  local text = os.getenv(name) or default
  return assert(tonumber(text), name .. " is not a number: " .. text)
end
local measure = os.getenv("PEER_MEASURE") or "empty"
local count = setting("PEER_COUNT", "0")
local fps = setting("PEER_FPS", "60")
local frames = setting("PEER_FRAMES", "60")
local warm = setting("PEER_WARM", "0")

local frame, start, last = 0, 0, 0
local gaps = {}

-- Once a frame: the interval since the last one; true when the run is over.
local function clock()
  local t = love.timer.getTime() * 1e6
  if frame == warm then start = t end
  if frame > warm then gaps[#gaps + 1] = t - last end
  last = t
  frame = frame + 1
  if frame <= frames then return false end
  local n = frames - warm
  table.sort(gaps)
  print(string.format("frame_us %d", math.floor((t - start) / n)))
  print(string.format("p99_us %d", math.floor(gaps[math.ceil(n * 0.99)])))
  return true
end

-- Instances: tables with a step method of their own.
local Mover = {}
Mover.__index = Mover
function Mover:step()
  self.x = self.x + 1
  if self.x >= 1280 then self.x = 0 end
end

local movers = {}
local maker = {}
local box

local function step()
  if measure == "instances" then
    for i = 1, #movers do movers[i]:step() end
  elseif measure == "structs" then
    -- each kept in a member until the next replaces it (a struct nothing
    -- keeps would be no allocation at all to LuaJIT's compiler)
    for _ = 1, count do maker.last = {a = 1, b = 2} end
  end
end

local function draw()
  if measure == "sprites" then
    local f = frame
    for i = 0, count - 1 do
      love.graphics.draw(box, (i * 13) % 1280, (i * 7) % 720, math.rad((i + f) % 360), 1, 1, 16, 16)
    end
  elseif measure == "rects" then
    for i = 0, count - 1 do
      love.graphics.rectangle("fill", (i * 13) % 1264, (i * 7) % 704, 16, 16)
    end
  end
end

-- The particle system of the korvelt game's particles(): long lives, speed
-- and direction spread, gravity, spin and a size and alpha ramp; one update
-- untimed, then PEER_FRAMES updates of a 60th of a second timed.
local function particles()
  local image = love.graphics.newImage("box.png")
  local ps = love.graphics.newParticleSystem(image, count)
  ps:setParticleLifetime(1e9, 1e9)
  ps:setEmissionRate(0)
  ps:setSpeed(60, 180)
  ps:setDirection(0)
  ps:setSpread(2 * math.pi)
  ps:setLinearAcceleration(0, 360, 0, 360)
  ps:setRotation(0, 2 * math.pi)
  ps:setSpin(math.rad(60))
  ps:setSizes(0.5, 1.5)
  ps:setSizeVariation(1)
  ps:setColors(1, 1, 1, 1, 1, 1, 1, 0.5, 1, 1, 1, 0)
  ps:setPosition(640, 360)
  ps:emit(count)
  ps:update(1 / 60)
  local t0 = love.timer.getTime()
  for _ = 1, frames do ps:update(1 / 60) end
  print(string.format("update_us %.2f", (love.timer.getTime() - t0) * 1e6 / frames))
end

function love.run()
  if measure == "particles" then
    particles()
    return function() return 0 end
  end
  if measure == "instances" then
    for i = 0, count - 1 do movers[#movers + 1] = setmetatable({x = i % 1280, y = i % 720}, Mover) end
  elseif measure == "sprites" then
    box = love.graphics.newImage("box.png")
  end
  local period = 1 / fps
  local deadline = love.timer.getTime()
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    step()
    if clock() then return 0 end
    if love.graphics then
      love.graphics.origin()
      love.graphics.clear(0, 0, 0)
      draw()
      love.graphics.present()
    end
    deadline = deadline + period
    local wait = deadline - love.timer.getTime()
    if wait > 0 then love.timer.sleep(wait) else deadline = love.timer.getTime() end
  end
end
