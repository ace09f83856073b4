-- Puts the plug-in on a track, moves its crossfader, saves the session, opens it again and looks at the crossfader.
local folder, wanted = arg[1] .. "/session", 0.8125

local function findCrossfade(insert)
    local plugin = insert:plugin(0)
    local control = 0
    for port = 0, plugin:parameter_count() - 1 do
        if plugin:parameter_is_control(port) and plugin:parameter_is_input(port) then
            if plugin:parameter_label(port) == "Crossfade" then return control end
            control = control + 1
        end
    end
    error("the plug-in has no parameter Crossfade")
end

local function awaitValue(insert)
    for _ = 1, 200 do
        local value = ARDOUR.LuaAPI.get_plugin_insert_param(insert, findCrossfade(insert), false)
        if math.abs(value - wanted) < 0.001 then return end
        ARDOUR.LuaAPI.usleep(50000)
    end
    error("the crossfader is not where it was put")
end

local function letAudioRun(cycles)
    for _ = 1, cycles do ARDOUR.LuaAPI.wait_for_process_callback(1, 1000) end
end

AudioEngine:set_backend("None (Dummy)", "", "")
assert(create_session(folder, "set", 48000), "no session")

local track = Session:new_audio_track(2, 2, nil, 1, "Deck", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local processor = ARDOUR.LuaAPI.new_plugin(Session, "Spinroll", ARDOUR.PluginType.VST3, "")
assert(not processor:isnil(), "Ardour does not know the plug-in")
assert(track:add_processor_by_index(processor, 0, nil, true) == 0, "the track refused the plug-in")

ARDOUR.LuaAPI.set_plugin_insert_param(processor:to_insert(), findCrossfade(processor:to_insert()), wanted)
awaitValue(processor:to_insert())
letAudioRun(30)
Session:save_state("", false, false, false, false, false)

track, processor = nil, nil
collectgarbage()
close_session()

assert(load_session(folder, "set"), "the session did not open")
letAudioRun(60)
awaitValue(Session:route_by_name("Deck"):nth_plugin(0):to_insert())

collectgarbage()
close_session()
print("The crossfader came back.")
