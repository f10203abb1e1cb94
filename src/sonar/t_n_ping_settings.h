// The ping task's settings: registration of every item it owns (defaults, subscriptions of
// M_PING, the statics it keeps) and the handler of their change notifications.
#pragma once

#include "h_database.h"

// Defaults with priority 15 (a stored user value stays), or 2 after a factory reset; ends by
// publishing 'TPNG' and asking for one notification of every subscribed item.
void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
// Applies one notification (key and value; unknown keys are ignored). Runs in the ping task.
void vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// Recomputes 'ISEN': a playback runs, or a network unit shows here, or the local sonar senses.
void T_N_PING_vSetSonarViewEnable(void);
// 'SSSR', 'SSDR', 'YSSR' back to 100 ft (domestic models) or 30 m.
void T_N_PING_vResetSIRange(void);
// Puts each character of the text, up to its ending zero, into the second serial port's
// transmit queue (Q_TRANSMIT_UART1), waiting while it is full.
void T_N_PING_vSendString(const char* pcString);
// Kept for callers of the side-looking range; the history sets that range itself.
void T_N_PING_vSetSideBeamRange(float fRange);
// The receiver noise filter of a noise-filter menu value ('YSNF'): 2, 1 or 0 (off).
U32 T_N_PING_u32NoiseFilterValue(U32 u32Menu);

// Test seam: the sleep of the factory-defaults pause (null restores it).
void T_N_PING_vSetSettingsSleepForTest(void (*pfnSleep)(TICKS ticks));
// Test seam: the wait for the history and processing tasks' registrations before the saved
// settings are copied into the keys in use (null restores it).
void T_N_PING_vSetSettingOwnersWaitForTest(void (*pfnWait)(void));
