/* Stand-in: everything the framework's PNG loader needs is in png.h. */
#pragma once
