# The version of the Debian package this folder forwards to; no check of the
# target's pointer size (see JUCEConfig.cmake).
set(PACKAGE_VERSION "7.0.5")
if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
    set(PACKAGE_VERSION_EXACT TRUE)
else()
    set(PACKAGE_VERSION_COMPATIBLE FALSE)
endif()
