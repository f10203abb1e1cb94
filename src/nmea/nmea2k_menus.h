// The NMEA 2000 menus beside the source lists: the offsets the user adds to readings (and
// which items take them), the choice of the device that supplies each kind of data (rebuilt
// from the source lists whenever "NMEA2K Gateway" is opened), and the pressure and volume units.
// Registration calls run in the view task; the check-list calls in the menu task.
#pragma once

#include "l_types.h"

enum { NMEA2K_MAX_SOURCE_ITEMS = 128 };

// The offset menu: the 'SOT0' slider while NMEA 2000 is connected, else 'SOTP' and 'SOAX';
// then depth, heading and speed-through-water.
void GUI_vRegisterDataOffsetMenus(BOOLEAN bNmea2kConnected);
void GUI_vUnRegisterDataOffsetMenus(BOOLEAN bNmea2kConnected);
// TRUE for the items the store adds the user's offset to.
BOOLEAN GUI_bDataAdjustOffset(U32 dataId);
// 0 into 'SOT0', 'SOD1', 'SOHD' and 'SOSW'; TRUE.
BOOLEAN GUI_vSetDataOffsetDefaultVal(void);
// The user offset of every data id (333 floats; the gauge pages keep them, nmea2k_gui.cpp).
float* GUI_pGetDataOffsetArray(void);

// "NMEA2K Gateway" under "Accessories" with its source sub-menus.
void GUI_vRegisterGatewayMenus(void);
void GUI_vUnRegisterGatewayMenus(void);
// Rebuilds every source check-list from the source lists (the action of "NMEA2K Gateway").
void GUI_vSetupDataSourceMenus(void);
BOOLEAN GUI_bUserSelectDataSource(U32 u32Context);
BOOLEAN GUI_bIsDataSourceSelected(U32 u32Context);
// The text of a source item from its block: the lines after the first, the second line break
// written ", SN" ("None" for the "None" entry); at most u32Size - 1 characters.
void GUI_vSourceItemText(const char* pBlock, char* pText, U32 u32Size);
// Source items registered and the text of one (tests and the screens read them).
U32 GUI_u32SourceItemCount(void);
const char* GUI_pcSourceItemText(U32 u32Item);

// The units of NMEA 2000 pressure ('SUPN') and volume ('SUFR'): selectors outside the domestic
// models; there only a valid value is made sure of.
void GUI_vRegisterNMEA2KUnits(void);
void GUI_vUnRegisterNMEA2KUnits(void);
