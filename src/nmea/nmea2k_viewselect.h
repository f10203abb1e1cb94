// The view selection the view key opens: groups "Sonar", "Chart", "System" and, when available,
// "NMEA 2000" and "Radar", each listing the registered views of the group; choosing one makes
// it the view. Registered as the hot menu of the virtual display layer (354), full screen. The
// view task marks views registered (vSetViewRegisteration), the view-key task rebuilds the
// menu on each press, the menu task runs the choice.
#pragma once

#include "l_types.h"
#include "u_wstring.h"

typedef void (*pFun)(void);

typedef struct tag_View {
  const ARRAY_OF_STRING_PTRS* pSubMenuItem;     // the entry
  const ARRAY_OF_STRING_PTRS* pParentMenuItem;  // its group
  const U32 pri;                                // menu priority, also the view's layer
  const pFun fun;                               // makes the view current
  const FOURCHARID fcid;                        // the view's visibility item
  BOOLEAN bRegistered;                          // the view task holds the layer
} VIEW;

class CViewSelectMenu {
 public:
  static CViewSelectMenu* pGetInstance(void);
  void vRegisterMenuItem(void);
  void vUnRegisterMenuItem(void);
  // Every row of the layer is marked.
  void vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister);
  // Rows of the table (tests).
  static U32 u32RowCount(void);
  static const VIEW* pRow(U32 i);

 private:
  CViewSelectMenu() = default;
  pFun m_Fun = nullptr;
  static CViewSelectMenu* pInstance;
};
