-- Run by Ardour's headless Lua session tool: records two seconds of the dummy backend's
-- impulse generator onto a stereo track, inserts a Linux VST 2.4 plug-in after it, sets some of
-- its parameters and saves the session, for Ardour's exporter to render afterwards. The report
-- gets the lead-in and length of the recording ("recorded"), the block size ("block"), the
-- plug-in's identity and parameters; "done" is its last line.
--   SESSION_FOLDER     where the session is created (its name is "shaped")
--   PLUGIN_NAME        the plug-in to insert
--   PLUGIN_PARAMETERS  "index=value ..." (plug-in parameter indices, values 0 to 1)
--   REPORT_FILE        the report

local report = assert(io.open(os.getenv("REPORT_FILE"), "w"))
report:setvbuf("line")

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no dummy backend")
backend:set_device_name("Impulses")
assert(create_session(os.getenv("SESSION_FOLDER"), "shaped", 48000), "no session")

local track = Session:new_audio_track(2, 2, nil, 1, "Impulses", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()

track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(2000000)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(500000)
track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
Session:disable_record(false, false)

-- Ardour fades in what it plays when the export starts: the recording starts a second later,
-- on a block boundary, and the plug-in gets it unfaded after a lead-in of silence.
local leadIn = 48 * backend:buffer_size()
Session:cfg():set_use_region_fades(false)
for region in track:playlist():region_list():iter() do
  region:set_position(Temporal.timepos_t(leadIn))
  report:write("recorded\t", leadIn, "\t", region:length():samples(), "\n")
  Session:locations():session_range_location():set(Temporal.timepos_t(0),
                                                   Temporal.timepos_t(leadIn + region:length():samples()))
end

local insert = ARDOUR.LuaAPI.new_plugin(Session, os.getenv("PLUGIN_NAME"), ARDOUR.PluginType.LXVST, "")
assert(not insert:isnil(), "the plug-in was not found")
assert(track:add_processor_by_index(insert, 0, nil, true) == 0, "the plug-in could not be inserted")

for index, value in string.gmatch(os.getenv("PLUGIN_PARAMETERS") or "", "(%d+)=([%d.]+)") do
  assert(ARDOUR.LuaAPI.set_processor_param(insert, tonumber(index), tonumber(value)), "parameter " .. index)
end

local plugin = insert:to_insert():plugin(0)
report:write("block\t", backend:buffer_size(), "\n")
report:write("plugin\t", plugin:name(), "\t", plugin:maker(), "\t", plugin:unique_id(), "\n")
report:write("parameters\t", plugin:parameter_count(), "\n")
for i = 0, plugin:parameter_count() - 1 do
  report:write("parameter\t", i, "\t", plugin:parameter_label(i), "\t",
               (ARDOUR.LuaAPI.get_processor_param(insert, i, true)), "\n")
end

assert(Session:save_state("", false, false, false, false, false) == 0, "the session was not saved")
close_session()
report:write("done\n")
report:close()
