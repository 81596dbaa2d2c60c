-- Headless check of the plug-in in Ardour 7, run by scripts/ardour-check.sh
-- through ardour7-lua with the dummy audio backend. The environment names
-- the session folder (ORVANTA_SESSION_DIR). Any failed check raises an
-- error, which makes ardour7-lua exit with a non-zero status.
io.stdout:setvbuf ("no")

local sessionDir = assert (os.getenv ("ORVANTA_SESSION_DIR"), "ORVANTA_SESSION_DIR is not set")
local sessionName = "orvanta-check"
local sampleRate = 48000
local expectedParameters = 594

local function check (condition, message)
    if not condition then
        error ("CHECK FAILED: " .. message, 2)
    end
    print ("ok: " .. message)
end

local function findOrvantaOnTrack ()
    for route in Session:get_routes ():iter () do
        local i = 0
        while true do
            local proc = route:nth_plugin (i)
            if proc:isnil () then break end
            if proc:name () == "Orvanta" then return route, proc end
            i = i + 1
        end
    end
    return nil, nil
end

local function parameterValues (proc)
    local values = {}
    for i = 0, expectedParameters - 1 do
        values[i] = ARDOUR.LuaAPI.get_processor_param (proc, i, true)
    end
    return values
end

-- The dummy backend is hidden unless asked for.
ARDOUR.config ():set_hide_dummy_backend (false)
check (AudioEngine:set_backend ("None (Dummy)", "", "") ~= nil, "dummy audio backend selected")

-- A session must exist before plug-ins are listed.
create_session (sessionDir, sessionName, sampleRate)
check (Session ~= nil, "session created")

local info = nil
for p in ARDOUR.LuaAPI.list_plugins ():iter () do
    if p.name == "Orvanta" and p.type == ARDOUR.PluginType.LXVST then info = p end
end
check (info ~= nil, "Ardour lists the plug-in as a Linux VST")
check (info.creator == "Tarnwick", "maker is Tarnwick (got " .. tostring (info.creator) .. ")")
check (info.unique_id == "1450258995", "unique id is 'Vq23' (got " .. tostring (info.unique_id) .. ")")

-- A MIDI track with the plug-in as its instrument.
local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                       ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                       true, info, nil, nil, 1, "Sequencer",
                                       ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
check (tracks:size () == 1, "MIDI track created")

local route, proc = findOrvantaOnTrack ()
check (proc ~= nil, "plug-in inserted on the MIDI track")
local plugin = proc:to_insert ():plugin (0)
check (plugin:name () == "Orvanta", "plug-in name is Orvanta")
check (plugin:parameter_count () == expectedParameters,
       "plug-in has " .. expectedParameters .. " parameters (got " .. plugin:parameter_count () .. ")")

local labels = { [0] = "Seq Type", [288] = "M5816 Direction1", [394] = "Hexa Prob", [513] = "Pattern Snapshot",
                 [593] = "ModMtrx4 Target SeqEngine" }
for index, label in pairs (labels) do
    check (plugin:parameter_label (index) == label, "parameter " .. index .. " is '" .. label .. "'")
end
for i = 0, expectedParameters - 1 do
    if plugin:parameter_label (i) == "" then check (false, "parameter " .. i .. " has a name") end
end

-- Some parameters away from their defaults, so the reload can show them.
local changed = { [0] = 0.5, [554] = 0.75, [555] = 0.25, [558] = 10 / 17 }
for index, value in pairs (changed) do
    ARDOUR.LuaAPI.set_processor_param (proc, index, value)
end

-- Two seconds of playback.
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
sleep (2)
check (Session:transport_rolling (), "transport rolls")
local position = Session:transport_sample ()
check (position >= sampleRate, "transport moved on while the plug-in ran (" .. position .. " samples)")
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep (0.5)
check (not Session:transport_rolling (), "transport stopped")

local before = parameterValues (proc)
for index, value in pairs (changed) do
    check (math.abs (before[index] - value) < 1e-4, "parameter " .. index .. " holds " .. value .. " (got " .. before[index] .. ")")
end

Session:save_state ("", false, false, false, false, false)
route, proc, plugin, tracks = nil, nil, nil, nil
close_session ()
check (Session == nil, "session closed")

load_session (sessionDir, sessionName)
check (Session ~= nil, "session reloaded")
route, proc = findOrvantaOnTrack ()
check (proc ~= nil, "plug-in found again after reloading")

local after = parameterValues (proc)
local differing = 0
for i = 0, expectedParameters - 1 do
    if math.abs (after[i] - before[i]) > 1e-4 then
        differing = differing + 1
        print ("parameter " .. i .. " was " .. before[i] .. ", is " .. after[i])
    end
end
check (differing == 0, "all " .. expectedParameters .. " parameters restored")

-- Saved again as a second snapshot: the shell script compares the state
-- chunk Ardour stored for the plug-in before and after the reload.
Session:save_state ("reloaded", false, false, false, false, false)

-- A second roll after the reload.
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
sleep (0.5)
check (Session:transport_rolling (), "transport rolls after reloading")
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep (0.2)

route, proc = nil, nil
close_session ()
print ("ARDOUR CHECK PASSED")
