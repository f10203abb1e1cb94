// The "Select Readouts" menus of the NMEA 2000 pages: one group selector a readout slot of the
// current page under Setup, and under eight group sub-menus the check lists of the data items
// the page and slot may show (by the data table's view masks). Choosing an item writes its data
// id into the slot's settings item, which the pages read. One object.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "l_types.h"
#include "nmea2k_map.h"
#include "u_dataid.h"
#include "u_wstring.h"

typedef struct _tag_ReadoutFCID {
  FOURCHARID IndexFCID;  // the slot's menu group, 0 to 7
  FOURCHARID DataFCID;   // the slot's DATA_ID
} READOUTFCID;

class CReadout {
 public:
  static CReadout* pGetInstance(void);
  // A new current view: the old page's items withdrawn and the new page's offered, as one step.
  void vViewChanged(void);
  // The slot key table of a page (156 to 159); none for any other view.
  READOUTFCID* GetReadoutFcid(U32 view);
  void InitReadout(U32 view);
  void SetDataSlot(U32 index) { m_CurrentSlotIndex = index; }
  // Whether the current slot's data item holds the context (without a table: context 0).
  BOOLEAN IsSelected(U32 context);
  // The context into the current slot's data item; TRUE.
  BOOLEAN SetSelected(U32 context);
  void InitMenuItems(void);
  // The menus of the current view ('CVEW'), rebuilt only when it changed.
  void UpdateMenuItems(void);
  // The check lists of the items the current page's slot may show.
  void vRegisterReadoutItems(U32 slot);
  void unRegisterALLReadoutSubMenuItems(U32 view);
  // The group choice text of the slot's group item (the menu task opens that sub-menu).
  void pGetCurrentItemName(U32 slot, const ARRAY_OF_STRING_PTRS** ppName);
  void vResetActivateSubMenStatus(void) { m_bSubMenuItemActivated = FALSE; }
  BOOLEAN bGetSubMenuStatus(void) const { return m_bSubMenuItemActivated; }
  // The group of the slot's current data id (0 for one the menus do not list).
  void vGetCurrentSelectorMenuIndex(U32& group, const READOUTFCID* pFcid);
  // Every slot's group item of the view written from its data id.
  void vCorrectSelectorMenuItem(U32 view);
  ~CReadout() { m_Fcid = nullptr; }

  U32 u32SlotCount(void) const { return m_u32SlotCount; }
  // Tests only: the object forgets the view its menus were built for.
  static void vResetForTest(void);

 private:
  CReadout();
  static CReadout* pInstance;
  U32 m_u32SlotCount = 0;
  READOUTFCID* m_Fcid = nullptr;
  const ICON* const* m_pIcon = nullptr;  // the current page's slot pictures
  U32 m_CurrentSlotIndex = 0;
  const ARRAY_OF_STRING_PTRS* m_BoxBChoices[50] = {};
  U32 m_u32BoxBValues[50] = {};
  U32 m_u32ChoicesB = 0;
  U32 m_u32CurrentView = 0;
  BOOLEAN m_bSubMenuItemActivated = FALSE;
  CN2kMap<unsigned int, const ARRAY_OF_STRING_PTRS*> m_ItemMap;
  CN2kMap<unsigned int, READOUTFCID*> m_MapFcid;
  CN2kMap<unsigned int, const ARRAY_OF_STRING_PTRS*> m_SubItemMap;
};

// The check-list callbacks of the menu task.
BOOLEAN bIsReadoutDataSourceSelected(U32 context);
BOOLEAN bSelectReadoutDataSource(U32 context);

// The menu task's calls into the readout menus (installed by the application's seams); the slot
// is the highlighted row of "Select Readouts".
void GUI_vResetReadoutSubMenuStatus(void);
BOOLEAN GUI_bGetReadoutSubMenuStatus(void);
void GUI_vRegisterReadoutSubMenuItems(U32 u32Slot);
void GUI_vUpdateReadoutMenuItems(void);
DB_TEXT_TABLE GUI_pGetCurrentReadoutItemName(U32 u32Slot);
