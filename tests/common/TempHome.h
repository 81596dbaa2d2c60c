#pragma once

#include <string>

namespace orvanta::test
{
// Points HOME (and the XDG folders) at a fresh temporary folder for this
// process. Returns that folder. Called once by the test main.
std::string installTemporaryHome();

// The temporary home folder made by installTemporaryHome.
const std::string& temporaryHome();
} // namespace orvanta::test
