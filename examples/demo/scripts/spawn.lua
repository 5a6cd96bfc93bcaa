-- Spawns the forest's rocks again after a reset.
function respawn(level)
  for _, object in ipairs(level.objects) do
    if object.kind == "rock" then spawn(object) end
  end
end
