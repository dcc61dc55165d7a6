-- The measures that count CPU at 60 fps run without a window, graphics or
-- sound (korvelt runs them under SDL's dummy video driver with -noaudio);
-- the drawing measures open a 1280x720 window without vsync.
function love.conf(t)
  local measure = os.getenv("PEER_MEASURE") or "empty"
  local draws = measure == "sprites" or measure == "rects" or measure == "particles"
  t.identity = "korvelt_peers"
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  if draws then
    t.window.title = "peers"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
  else
    t.window = false
    t.modules.window = false
    t.modules.graphics = false
  end
end
