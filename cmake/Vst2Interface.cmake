# The VST2 interface headers, made from Debian's fst-dev into
# ORVANTA_VST2_SDK (the build folder's vst2sdk/):
#
#   pluginterfaces/fst/fst.h, aeffect.h, aeffectx.h   fst-dev's, numbered
#   pluginterfaces/vst2.x/aeffect.h, aeffectx.h       the names the framework
#                                                     includes, forwarding
#
# fst-dev gives the opcodes it has not confirmed no number of their own:
# each becomes 100000 plus its line in fst.h, which no host knows. The copy
# of fst.h made here numbers those that the framework's VST2 client calls the
# host with or answers, with the numbers VST2 hosts use (the table below);
# every other declaration stays as fst-dev has it. The table is checked
# against fst.h: a name it lacks, or a number of its own that differs, stops
# the configure run.
#
# The headers are self-contained (a cross compiler does not search the
# host's /usr/include) and are rewritten only when their content changes,
# so that a new configure run does not recompile the plug-in wrapper.

set(ORVANTA_VST2_OPCODE_NUMBERS
    # HOST: the plug-in calls the host; EFFECT: the host calls the plug-in.
    # kind | name (after audioMaster / eff) | number
    "HOST|IOChanged|13"
    "HOST|VendorSpecific|35"
    "HOST|UpdateDisplay|42"
    "EFFECT|SetBypass|44"
    "EFFECT|GetTailSize|52"
    "EFFECT|KeysRequired|57"
    "EFFECT|GetNumMidiInputChannels|78"
    "EFFECT|GetNumMidiOutputChannels|79")

find_path(ORVANTA_FST_INCLUDE_DIR pluginterfaces/fst/aeffectx.h
          PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ORVANTA_VST2_SDK "${CMAKE_BINARY_DIR}/vst2sdk")

function(orvanta_write_if_changed path content)
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${content}")
endfunction()

function(orvanta_generate_vst2_interface)
    set(fst_dir "${ORVANTA_FST_INCLUDE_DIR}/pluginterfaces/fst")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${fst_dir}/fst.h" "${fst_dir}/aeffect.h" "${fst_dir}/aeffectx.h")
    file(READ "${fst_dir}/fst.h" fst)

    foreach(entry IN LISTS ORVANTA_VST2_OPCODE_NUMBERS)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 kind)
        list(GET entry 1 name)
        list(GET entry 2 number)
        set(unknown "FST_${kind}_OPCODE_UNKNOWN(${name})")
        string(FIND "${fst}" "${unknown}" at)
        if(at GREATER -1)
            string(REPLACE "${unknown}" "FST_${kind}_OPCODE(${name}, ${number})" fst "${fst}")
        elseif(fst MATCHES "FST_${kind}_OPCODE(_EXPERIMENTAL)?\\(${name}, *([0-9]+)\\)")
            if(NOT CMAKE_MATCH_2 EQUAL number)
                message(FATAL_ERROR "${fst_dir}/fst.h numbers ${name} ${CMAKE_MATCH_2}, "
                                    "cmake/Vst2Interface.cmake ${number}")
            endif()
        else()
            message(FATAL_ERROR "${fst_dir}/fst.h declares no opcode ${name} (cmake/Vst2Interface.cmake)")
        endif()
    endforeach()

    set(out "${ORVANTA_VST2_SDK}/pluginterfaces")
    # The note goes before fst-dev's first line, on it: the opcodes left
    # unknown keep their numbers (derived from their lines).
    string(CONCAT fst "/* Made by the build (cmake/Vst2Interface.cmake) from ${fst_dir}/fst.h, "
                      "with the opcodes of ORVANTA_VST2_OPCODE_NUMBERS numbered. */ " "${fst}")
    orvanta_write_if_changed("${out}/fst/fst.h" "${fst}")
    foreach(header aeffect.h aeffectx.h)
        file(READ "${fst_dir}/${header}" content)
        orvanta_write_if_changed("${out}/fst/${header}" "${content}")
        orvanta_write_if_changed("${out}/vst2.x/${header}" "#pragma once\n#include \"../fst/${header}\"\n")
    endforeach()
endfunction()

orvanta_generate_vst2_interface()
