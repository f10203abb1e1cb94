// Power driver: the process exit that powers the unit down.
#pragma once

// Logs the exit line and ends the process with status 10; the restart or power-off that
// follows is outside the application.
[[noreturn]] void DD_POWER_vShutdown(void);
// Power pins need no set-up on this board.
void DD_POWER_vSetupPins(void);
