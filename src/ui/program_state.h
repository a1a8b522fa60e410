// Program-wide state: the screen flags. Everything else belongs to a window
// or to the order session.
#pragma once

// The windowing system left the designed sizes alone, so the program scales its windows itself.
extern bool ScaleToScreen;
// Screen width / height is greater than 4/3.
extern bool WideScreen;

// The version shown in the titles of the main window and the login dialog.
inline constexpr auto ProgramVersionTitle = "v1.1.7";

// Back to the values at program start.
void resetProgramState();
