// The NMEA 2000 gauge pages as the rest of the unit reaches them: their start, their making at
// the first run, the once-a-second tick (connection, engine count, alarms), the reaction to
// settings changes, the redraw of the static part of the page on screen, factory defaults, the
// view selection the view key opens, and thin hooks of the menu task and the data store. The
// view, view-key and menu tasks below reach these through the calls the unit installs
// (t_gauge_seam.h); everything but the view selection and the hooks runs in the view task.
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "u_dataid.h"
#include "u_wstring.h"

class CView;

// Once, at the view task's start (after the source lists): view manager, offsets, data table,
// the view task's subscriptions. TRUE.
BOOLEAN GUI_bStart(void);
// Once, at the first run outside ice-fishing mode: the four pages, their layers and slots. TRUE.
BOOLEAN GUI_bRunStart(void);
// Deletes the four pages (their layers go). TRUE.
BOOLEAN GUI_bStop(void);
// At the start of every display refresh; works at most once every 1000 ms.
void GUI_OnTick(void);
void GUI_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void GUI_vSetRedrawStaticPart(void);
// Factory defaults of the slots, the source lists, the page visibility and the units.
BOOLEAN GUI_vRestoreSlotsDefault(void);
// Raises an alarm of the alarm task ('TALR') with the text.
void GUI_vSetUIError(const ARRAY_OF_STRING_PTRS* pText, U32 priority);

// The view selection (view-key task) and the view task's registrations of views.
void GUI_vRegisterSelectViewMenu(void);
void GUI_vUnRegisterSelectViewMenu(void);
void GUI_vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister);
void GUI_vSaveN2KViewsVisibility(void);

// Hooks: TRUE for every source; the rest do nothing.
BOOLEAN GUI_bIsSourceAvailable(U32 u32Context);
void GUI_DataSourceUp(FOURCHARID fcid, DATA_ID dataId, char* pSourceInfo, DATA_TYPE dataType);
void GUI_UpdateData(FOURCHARID fcid, DB_DATA_TYPE* pData);
void GUI_vCheckAlarm(DATA_ID DataId, DB_DATA_TYPE* pData, U8 u8Instance);

// The page of a layer (156 to 159) once made, else none (tests, the readout menus).
CView* GUI_pPage(U32 layer);
// Tests only: the pages deleted and the module's state back to its start.
void GUI_vResetForTest(void);
