/*
 * Forwards each call to one member of an installed table, kept in an atomic pointer, and gives a
 * fixed answer when the table or that member is null. The macro loads the pointer once per call,
 * so the test and the call use the same table even if another task swaps it in between.
 */
#include "t_gauge_seam.h"

#include <atomic>

static std::atomic<const T_GAUGE_CALLS*> s_pCalls{nullptr};

void T_GAUGE_SEAM_vSetCalls(const T_GAUGE_CALLS* pCalls) { s_pCalls.store(pCalls); }

// The installed call with the arguments, or the least form's answer.
#define GAUGE_CALL(member, least, ...)                    \
  do {                                                    \
    const T_GAUGE_CALLS* c = s_pCalls.load();             \
    if (c && c->member) return c->member(__VA_ARGS__);    \
    return least;                                         \
  } while (0)

BOOLEAN T_GAUGE_SEAM_bSourceInit(void) { GAUGE_CALL(pfnSourceInit, TRUE); }
// The least argument is left empty here, so the macro ends in a plain return; returning the
// member's void result is allowed in a C++ void function.
void T_GAUGE_SEAM_vRegisterGatewayMenus(void) { GAUGE_CALL(pfnRegisterGatewayMenus, ); }
void T_GAUGE_SEAM_vRegisterUnitMenus(void) { GAUGE_CALL(pfnRegisterUnitMenus, ); }
BOOLEAN T_GAUGE_SEAM_bStart(void) { GAUGE_CALL(pfnStart, TRUE); }
BOOLEAN T_GAUGE_SEAM_bRunStart(void) { GAUGE_CALL(pfnRunStart, TRUE); }
BOOLEAN T_GAUGE_SEAM_bRestoreSlotsDefault(void) { GAUGE_CALL(pfnRestoreSlotsDefault, TRUE); }
void T_GAUGE_SEAM_vTick(void) { GAUGE_CALL(pfnTick, ); }
void T_GAUGE_SEAM_vNewData(const MESSAGE_NEW_DATA* pMsg) { GAUGE_CALL(pfnNewData, , pMsg); }
void T_GAUGE_SEAM_vRedrawStaticPart(void) { GAUGE_CALL(pfnRedrawStaticPart, ); }
void T_GAUGE_SEAM_vSetViewRegistration(U32 u32Layer, BOOLEAN bRegistered)
{
  GAUGE_CALL(pfnSetViewRegistration, , u32Layer, bRegistered);
}
void T_GAUGE_SEAM_vRegisterSelectViewMenu(void) { GAUGE_CALL(pfnRegisterSelectViewMenu, ); }
void T_GAUGE_SEAM_vUnRegisterSelectViewMenu(void) { GAUGE_CALL(pfnUnRegisterSelectViewMenu, ); }
void T_GAUGE_SEAM_vSaveViewsVisibility(void) { GAUGE_CALL(pfnSaveViewsVisibility, ); }
BOOLEAN T_GAUGE_SEAM_bIsSourceAvailable(U32 u32Context) { GAUGE_CALL(pfnIsSourceAvailable, TRUE, u32Context); }
