// The version shown in the titles of the main window and the login dialog.
#pragma once

inline constexpr auto ProgramVersionTitle = "v1.1.7";
