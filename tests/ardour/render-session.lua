-- SPDX-License-Identifier: ISC
-- Runs inside ardour7-lua (see README.md in this folder): builds a session with
-- one track that plays the input WAV into the plug-in, sets its parameters,
-- exports the session to a WAV and saves it. Settings come from the
-- environment that ardour-session.sh prepares.

local function env(name, default)
  local value = os.getenv(name)
  if value == nil or value == "" then
    if default == nil then error("missing " .. name) end
    return default
  end
  return value
end

local function fail(message)
  io.stderr:write("ardour-session: " .. message .. "\n")
  os.exit(1)
end

-- The input WAV: 16, 24 or 32-bit PCM or 32/64-bit float, any channel count.
local function readWav(path)
  local file = io.open(path, "rb")
  if not file then fail("cannot open " .. path) end
  local bytes = file:read("a")
  file:close()
  if bytes:sub(1, 4) ~= "RIFF" or bytes:sub(9, 12) ~= "WAVE" then fail(path .. " is not a WAV file") end
  local format, channels, rate, bits, data
  local at = 13
  while at + 8 <= #bytes + 1 do
    local id = bytes:sub(at, at + 3)
    local size = string.unpack("<I4", bytes, at + 4)
    if id == "fmt " then
      format, channels, rate = string.unpack("<I2I2I4", bytes, at + 8)
      bits = string.unpack("<I2", bytes, at + 22)
      if format == 0xFFFE then format = string.unpack("<I2", bytes, at + 32) end
    elseif id == "data" then
      data = { from = at + 8, size = math.min(size, #bytes - (at + 7)) }
    end
    at = at + 8 + size + (size % 2)
  end
  if not format or not data then fail(path .. " has no fmt or data chunk") end
  local width = bits // 8
  local codes = { [1] = { [2] = "<i2", [3] = "<i3", [4] = "<i4" }, [3] = { [4] = "<f", [8] = "<d" } }
  local code = codes[format] and codes[format][width]
  if not code then fail(path .. ": unsupported sample format " .. format .. "/" .. bits) end
  local scale = (format == 1) and (1.0 / (1 << (bits - 1))) or 1.0
  local frames = data.size // (width * channels)
  local samples = {}
  for c = 1, channels do samples[c] = {} end
  local position = data.from
  for f = 1, frames do
    for c = 1, channels do
      samples[c][f] = string.unpack(code, bytes, position) * scale
      position = position + width
    end
  end
  return { channels = channels, rate = rate, frames = frames, samples = samples }
end

-- A Lua DSP processor that plays the signal in its shared memory (filled by
-- loadSignal below) at the transport position, and is silent when the
-- transport stands so that the plug-in starts from rest. Its memory lies
-- outside the processor's small Lua heap, which a long signal would exhaust.
local function writeSignalProcessor(path, name)
  local file = io.open(path, "wb")
  if not file then fail("cannot write " .. path) end
  file:write('ardour { ["type"] = "dsp", name = "', name, '", category = "Utility",\n',
    '  license = "MIT", author = "vodrin tests", description = [[plays a fixed test signal]] }\n')
  file:write([[
function dsp_ioconfig () return { { audio_in = -1, audio_out = -1 } } end
function dsp_runmap (bufs, in_map, out_map, n_samples, offset)
  local shm = self:shmem ()
  local header = shm:to_int (0):array ()
  local frames, channels = header[1], header[2]
  local signal = shm:to_float (2):array ()
  local rolling = Session:transport_rolling ()
  local start = Session:transport_sample () + offset
  for c = 1, channels do
    local index = out_map:get (ARDOUR.DataType ("audio"), c - 1)
    if index ~= ARDOUR.ChanMapping.Invalid then
      local out = bufs:get_audio (index):data (offset):array ()
      for i = 1, n_samples do
        local f = start + i - 1
        out[i] = (rolling and f >= 0 and f < frames) and signal[f * channels + c] or 0
      end
    end
  end
end
]])
  file:close()
end

local function loadSignal(processor, audio)
  local shm = processor:to_insert():plugin(0):to_luaproc():shmem()
  shm:allocate(2 + audio.frames * audio.channels)
  local header = shm:to_int(0):array()
  header[1] = audio.frames
  header[2] = audio.channels
  local signal = shm:to_float(2):array()
  local i = 1
  for f = 1, audio.frames do
    for c = 1, audio.channels do
      signal[i] = audio.samples[c][f]
      i = i + 1
    end
  end
end

local scriptsDir = env("ARDOUR_SESSION_SCRIPTS")
local sessionDir = env("ARDOUR_SESSION_DIR")
local sessionName = env("ARDOUR_SESSION_NAME", "test")
local inputPath = env("ARDOUR_SESSION_INPUT")
local exportDir = env("ARDOUR_SESSION_EXPORT_DIR")
local pluginType = env("ARDOUR_SESSION_FORMAT")
local pluginId = env("ARDOUR_SESSION_PLUGIN")
local blockSize = tonumber(env("ARDOUR_SESSION_BLOCK", "512"))
local presetId = env("ARDOUR_SESSION_PRESET")
local params = env("ARDOUR_SESSION_PARAMS", "")

local audio = readWav(inputPath)
local signalName = "vodrin test signal"
writeSignalProcessor(scriptsDir .. "/vodrin_test_signal.lua", signalName)

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if not backend then fail("no Dummy backend") end
backend:set_sample_rate(audio.rate)
backend:set_buffer_size(blockSize)

if not create_session(sessionDir, sessionName, audio.rate) then fail("cannot create the session") end

local types = { lxvst = ARDOUR.PluginType.LXVST, lv2 = ARDOUR.PluginType.LV2, vst3 = ARDOUR.PluginType.VST3 }
local ptype = types[pluginType]
if not ptype then fail("unknown format " .. pluginType) end

-- The plug-in by path (LXVST .so; VST3: the bundle holding the module), URI
-- (LV2) or name.
local function named(candidate)
  return candidate.unique_id == pluginId or candidate.name == pluginId or candidate.path == pluginId
    or candidate.path:sub(1, #pluginId + 1) == pluginId .. "/"
end
local info = nil
for candidate in ARDOUR.LuaAPI.list_plugins():iter() do
  if candidate.type == ptype and named(candidate) then
    info = candidate
    break
  end
end
if not info then fail("the " .. pluginType .. " plug-in " .. pluginId .. " was not found") end

local tracks = Session:new_audio_track(audio.channels, audio.channels, nil, 1, "signal", -1,
  ARDOUR.TrackMode.Normal, true)
local track = tracks:front()
local signal = ARDOUR.LuaAPI.new_luaproc(Session, signalName)
if signal:isnil() then fail("the test-signal processor did not load") end
loadSignal(signal, audio)
track:add_processor_by_index(signal, 0, nil, true)
local plugin = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, ptype, "")
if plugin:isnil() then fail("cannot instantiate " .. info.name) end
track:add_processor_by_index(plugin, 1, nil, true)
local insert = plugin:to_insert()

-- Parameters as "index=value;index=value" or "label=value", in the
-- plug-in's own units (normalised for VST).
local instance = insert:plugin(0)
for item in params:gmatch("[^;]+") do
  local key, value = item:match("^(.-)=(.*)$")
  if not key then fail("bad parameter " .. item) end
  local index = tonumber(key)
  if not index then
    for i = 0, instance:parameter_count() - 1 do
      local port, refs = instance:nth_parameter(i, false)
      if refs[2] and instance:parameter_label(port) == key then index = i end
    end
  end
  if not index or not ARDOUR.LuaAPI.set_plugin_insert_param(insert, index, tonumber(value)) then
    fail("cannot set parameter " .. item)
  end
end

local export = Session:simple_export()
if not export:set_preset(presetId) then fail("the export preset is missing") end
export:set_folder(exportDir)
export:set_range(0, audio.frames)
if not export:run_export() then fail("the export failed") end
Session:save_state("", false, false, false, false, false)
-- Everything the test reads is written now; see ardour-session.sh.
print("ardour-session: work done")
close_session()
quit()
