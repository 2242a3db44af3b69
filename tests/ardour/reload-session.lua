-- SPDX-License-Identifier: ISC
-- Runs inside ardour7-lua (see README.md in this folder): opens the session
-- that render-session.lua saved and writes the plug-in's parameters as
-- "index<TAB>label<TAB>value" lines to the report file.

local function fail(message)
  io.stderr:write("ardour-session: " .. message .. "\n")
  os.exit(1)
end

local sessionDir = os.getenv("ARDOUR_SESSION_DIR")
local sessionName = os.getenv("ARDOUR_SESSION_NAME") or "test"
local reportPath = os.getenv("ARDOUR_SESSION_REPORT")
local blockSize = tonumber(os.getenv("ARDOUR_SESSION_BLOCK") or "512")

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if not backend then fail("no Dummy backend") end
backend:set_buffer_size(blockSize)
if not load_session(sessionDir, sessionName) then fail("cannot load the session") end

local track = Session:route_by_name("signal")
if track:isnil() then fail("the session has no track") end
-- Processor 0 is the test signal, 1 the plug-in under test.
local processor = track:nth_plugin(1)
if processor:isnil() then fail("the plug-in is missing after reload") end
local insert = processor:to_insert()
local instance = insert:plugin(0)

local report = io.open(reportPath, "w")
if not report then fail("cannot write " .. reportPath) end
-- Parameters are counted as Ardour counts them (control inputs in port
-- order); a label is looked up by the port the n-th parameter is.
for i = 0, instance:parameter_count() - 1 do
  local port, portRefs = instance:nth_parameter(i, false)
  local value, valueRefs = ARDOUR.LuaAPI.get_plugin_insert_param(insert, i, false)
  if portRefs[2] and valueRefs[3] and instance:parameter_is_input(port) then
    report:write(string.format("%d\t%s\t%.9g\n", i, instance:parameter_label(port), value))
  end
end
report:close()
-- Everything the test reads is written now; see ardour-session.sh.
print("ardour-session: work done")
close_session()
quit()
