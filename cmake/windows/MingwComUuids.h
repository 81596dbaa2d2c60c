// Forced include of the i386 Windows build (see CMakeLists.txt).
//
// For 32-bit MinGW the framework replaces __uuidof with a template of its
// own that its COM interface declarations specialise; that template cannot
// be specialised in the nested namespaces where the framework declares some
// interfaces, and it knows no interface ID of the system's headers. MinGW's
// own __uuidof (which the framework uses with the 64-bit compiler, and which
// its declarations support through __CRT_UUID_DECL) works for both.
//
// The framework chooses its template by JUCE_32BIT, which it uses for
// nothing else in this build. The platform header (included once) is read
// here first and JUCE_32BIT taken back, so the 32-bit build takes the same
// route as the 64-bit one.
#pragma once

#if defined(__MINGW32__) && ! defined(__MINGW64__) && defined(__cplusplus)
 #include <juce_core/system/juce_TargetPlatform.h>
 #undef JUCE_32BIT
#endif
