#!/usr/bin/env bash
# Checks the Windows DLLs that scripts/build.sh made:
#
#   static  both DLLs import Windows system DLLs only (the compiler's runtime
#           is linked in); the x86-64 DLL exports VSTPluginMain; the i386 DLL
#           exports VSTPluginMain and main at one address
#   smoke   the smoke host (tests/host/win/SmokeHost.cpp) runs under Wine,
#           with Xvfb, against the x86-64 DLL; its session must equal the one
#           that the Linux build of the same host writes from the Linux
#           plug-in; it opens the editor, captures it and checks the settings
#           file. Then the platform checks run under Wine: the preset folder
#           walk over link loops and the image codec stand-ins
#           (tests/host/win/PlatformCheck.cpp). A screenshot of the display while the editor is open lands
#           in <win64-dir>/smoke/screen.png, the host's capture in
#           <win64-dir>/smoke/editor.bmp.
#   literal the literal-number host (tests/host/literal/, VST2 numbers of its
#           own) runs its checks under Wine against the x86-64 DLL: MIDI
#           channel counts, capability answers, display updates after an
#           audio-thread pattern switch and a worker-thread restore, a host
#           that calls the plug-in back from inside those calls
#           (<win64-dir>/smoke/literal-host.log)
#
#   scripts/windows-check.sh <linux-build-dir> <win64-build-dir> <win32-build-dir>
#
# Wine runs in a prefix of its own inside <win64-build-dir>, and both hosts
# with HOME there too: the real home folder is never touched. The i386 DLL is checked
# statically only: this machine cannot run 32-bit programs.
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: windows-check.sh <linux-build-dir> <win64-build-dir> <win32-build-dir>" >&2; exit 2; }
linux_dir="$(realpath -m "$1")"
win64_dir="$(realpath -m "$2")"
win32_dir="$(realpath -m "$3")"

win64_dll="$win64_dir/Orvanta_artefacts/Release/VST/Orvanta(x64).dll"
win32_dll="$win32_dir/Orvanta_artefacts/Release/VST/Orvanta.dll"
smoke_exe="$win64_dir/tests/host/win/orvanta_smoke_host.exe"
platform_exe="$win64_dir/tests/host/win/orvanta_platform_check.exe"
literal_exe="$win64_dir/tests/host/win/orvanta_literal_host.exe"
linux_so="$linux_dir/Orvanta_artefacts/RelWithDebInfo/VST/libOrvanta.so"
linux_host="$linux_dir/tests/orvanta_smoke_host"
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

faults=0
fault() { echo "FAIL: $*"; faults=$((faults + 1)); }

# DLLs that every Windows installation has.
system_dlls=" $(echo advapi32 comctl32 comdlg32 crypt32 d2d1 d3d11 dwrite dxgi gdi32 imm32 kernel32 \
    msvcrt ole32 oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uxtheme version winhttp \
    wininet winmm ws2_32 wsock32 | sed 's/\([a-z0-9_]*\)/\1.dll/g') "

# exports <objdump> <dll>: "name rva" lines of the export table.
exports() {
    "$1" -p "$2" | awk '
        /^Export Address Table -- Ordinal Base/ { section = "rva"; next }
        /^\[Ordinal\/Name Pointer\] Table/       { section = "names"; next }
        /^$/                                     { section = "" }
        section == "rva"   && /Export RVA/ { gsub(/[\[\]]/, " "); rva[$1] = $4 }
        section == "names" && /^\t\[/      { gsub(/[\[\]]/, " "); name[$1] = $2 }
        END { for (i in name) print name[i], rva[i] }'
}

# check_static <objdump> <dll> <exports that must share one address...>
check_static() {
    local objdump="$1" dll="$2"
    shift 2
    echo "---- static checks of $dll"
    if [ ! -f "$dll" ]; then
        fault "$dll was not built"
        return
    fi
    local imported dll_name
    imported="$("$objdump" -p "$dll" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)"
    echo "imports: $(echo $imported)"
    for dll_name in $imported; do
        [[ "$system_dlls" == *" $dll_name "* ]] || fault "$dll imports $dll_name, which is no Windows system DLL"
    done
    [ -n "$imported" ] || fault "$dll imports nothing (objdump could not read it?)"

    local table name rva first=""
    table="$(exports "$objdump" "$dll")"
    echo "exports: $(echo "$table" | tr '\n' ' ')"
    for name in "$@"; do
        rva="$(echo "$table" | awk -v n="$name" '$1 == n { print $2 }')"
        if [ -z "$rva" ]; then
            fault "$dll does not export $name"
        elif [ -z "$first" ]; then
            first="$rva"
        elif [ "$rva" != "$first" ]; then
            fault "$dll exports $name at $rva, not at the entry point's $first"
        fi
    done
}

check_static x86_64-w64-mingw32-objdump "$win64_dll" VSTPluginMain
check_static i686-w64-mingw32-objdump "$win32_dll" VSTPluginMain main

#------------------------------------------------------------------------------
echo "---- smoke test of $win64_dll under Wine"
reference="$win64_dir/smoke-reference"
smoke="$win64_dir/smoke"
rm -rf "$reference" "$smoke" "$win64_dir/smoke-home"
mkdir -p "$reference" "$smoke" "$win64_dir/smoke-home"

# Both plug-ins keep their settings under HOME (Wine its prefix's user
# folders too): a home folder of this run's own, never the real one.
export HOME="$win64_dir/smoke-home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR

if [ ! -x "$linux_host" ] || [ ! -f "$linux_so" ]; then
    fault "the Linux smoke host or plug-in is missing in $linux_dir"
elif ! timeout 300 "$linux_host" "$linux_so" "$reference" >"$reference/host.log" 2>&1; then
    cat "$reference/host.log"
    fault "the Linux smoke host failed"
fi

if [ ! -f "$smoke_exe" ] || [ ! -f "$platform_exe" ] || [ ! -f "$literal_exe" ] || [ ! -f "$win64_dll" ]; then
    fault "the Windows smoke host, platform check, literal host or DLL is missing in $win64_dir"
else
    export WINEPREFIX="$win64_dir/wineprefix"
    export WINEDEBUG=-all
    # No Mono or Gecko installers when the prefix is made.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # A new prefix each run: the settings file must be this run's.
    rm -rf "$WINEPREFIX"

    # A preset folder whose links lead back into it (made on the Unix side,
    # where Wine shows them as folders): two presets, each listed once.
    presets="$win64_dir/smoke-presets"
    rm -rf "$presets"
    mkdir -p "$presets/A"
    echo '<ORVANTA/>' >"$presets/top.wympreset"
    echo '<ORVANTA/>' >"$presets/A/a.wympreset"
    ln -s .. "$presets/A/loop"
    ln -s . "$presets/A/self"
    presets_windows="Z:${presets//\//\\}"

    cat >"$smoke/run.sh" <<EOF
#!/usr/bin/env bash
set -u
timeout 300 "$wine64" wineboot --init >"$smoke/wineboot.log" 2>&1
ORVANTA_SMOKE_SCREENSHOT=1 timeout 300 "$wine64" "$smoke_exe" "$win64_dll" "$smoke" >"$smoke/host.log" 2>&1 &
host=\$!
for _ in \$(seq 1 600); do
    [ -f "$smoke/editor-open" ] && break
    kill -0 \$host 2>/dev/null || break
    sleep 0.1
done
if [ -f "$smoke/editor-open" ]; then
    import -window root "$smoke/screen.png" >"$smoke/import.log" 2>&1
    touch "$smoke/screenshot-taken"
fi
wait \$host
status=\$?
timeout 300 "$wine64" "$platform_exe" "$presets_windows" 2 >"$smoke/platform-check.log" 2>&1 || status=1
timeout 300 "$wine64" "$literal_exe" "$win64_dll" >"$smoke/literal-host.log" 2>&1
echo \$? >"$smoke/literal-host.status"
timeout 60 "$wineserver" -k >/dev/null 2>&1
exit \$status
EOF
    chmod +x "$smoke/run.sh"
    if ! xvfb-run -a -s "-screen 0 1280x800x24" "$smoke/run.sh"; then
        fault "the smoke host under Wine failed"
    fi
    cat "$smoke/host.log" "$smoke/platform-check.log" "$smoke/literal-host.log"
    [ "$(cat "$smoke/literal-host.status" 2>/dev/null)" = 0 ] ||
        fault "the literal-number host failed against $win64_dll (see $smoke/literal-host.log)"
    [ -s "$smoke/screen.png" ] || fault "no screenshot of the editor was taken"

    if [ -f "$reference/session.txt" ] && [ -f "$smoke/session.txt" ]; then
        if ! diff -u "$reference/session.txt" "$smoke/session.txt" >"$smoke/session.diff"; then
            head -40 "$smoke/session.diff"
            fault "the Windows DLL's session differs from the Linux plug-in's (see $smoke/session.diff)"
        else
            echo "session equal to the Linux plug-in's: $(grep -c . "$smoke/session.txt") lines," \
                 "note-ons per two bars: $(sed -n 's/^noteOns //p' "$smoke/session.txt" | paste -sd, -)"
        fi
    else
        fault "a session file is missing"
    fi
fi

echo "---- $faults fault(s)"
[ "$faults" -eq 0 ]
