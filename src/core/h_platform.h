// Board set-up that Main runs once before the tasks start.
#pragma once

void H_PLATFORM_vSetup(void);
