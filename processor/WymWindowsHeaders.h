#pragma once

// The Windows API, for the few files that call it directly, without the
// macros of <windows.h> that clash with the framework and the standard
// library (min, max and the rarely used parts). Include it after a framework
// header, which defines JUCE_WINDOWS; elsewhere it includes nothing.
#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#endif
