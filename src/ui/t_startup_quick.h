// The start-up task's menu items: the "Language" selector, the languages a model offers, and
// the quick set-up items shown after a factory reset.
#pragma once

#include "l_types.h"

// The languages of the model and mode in force: six Asian ones when 'SLNS' is 1, all 23 on an
// international model, else the two domestic ones.
U32 T_STARTUP_u32ModelLanguages(const U32** ppValues);
BOOLEAN T_STARTUP_bIsModelLanguage(U32 u32Language);
// "Language" under "Setup".
void T_STARTUP_vRegisterLanguageSelector(void);
// The quick set-up items ("Language", "Water Type", "Connected Transducer", and in ice mode
// "Local Time Zone" and "Daylight Saving Time"), and their removal when the menu closes.
void T_STARTUP_vRegisterQuickItems(BOOLEAN bIceMode);
void T_STARTUP_vUnregisterQuickItems(void);
