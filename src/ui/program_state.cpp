/*
 * Defines the screen flags; resetProgramState puts both back to false.
 */
#include "ui/program_state.h"

bool ScaleToScreen = false;
bool WideScreen = false;

void resetProgramState()
{
    ScaleToScreen = false;
    WideScreen = false;
}
