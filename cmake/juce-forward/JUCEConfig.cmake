# Forwards to Debian's JUCE CMake package (juce-modules-source). Used by the
# Windows cross builds: the package's own version file refuses a target whose
# pointer size differs from the machine it was built on (so the i386 build
# could not use it), and a cross build does not search the host's library
# folders for packages.
file(GLOB _orvanta_juce_configs
     "/usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake"
     "/usr/lib/cmake/JUCE-7.0.5/JUCEConfig.cmake")
if(NOT _orvanta_juce_configs)
    message(FATAL_ERROR "Debian's JUCE 7.0.5 CMake package (juce-modules-source) is not installed")
endif()
list(GET _orvanta_juce_configs 0 _orvanta_juce_config)
unset(_orvanta_juce_configs)
include("${_orvanta_juce_config}")
unset(_orvanta_juce_config)
