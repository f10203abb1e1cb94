// The autopilot's menu calls as the navigation and view tasks reach them (see the header).
#include "u_corvio_menus.h"

#include <atomic>

// Forwards each menu call to the matching member of the installed table, and skips it while the
// table or that member is null.
static std::atomic<const U_CORVIO_MENU_CALLS*> s_pCalls{nullptr};

void U_CORVIO_MENUS_vInstallCalls(const U_CORVIO_MENU_CALLS* pCalls) { s_pCalls.store(pCalls); }

// Loads the pointer once, so the test and the call use the same table even if it is swaped in
// between. The do/while makes the macro a single statement.
#define CALL(member, ...)                              \
  do {                                                 \
    const U_CORVIO_MENU_CALLS* c = s_pCalls.load();    \
    if (c && c->member) c->member(__VA_ARGS__);        \
  } while (0)

void U_CORVIO_MENUS_vGoToMenu(DB_TEXT_TABLE pMenu, BOOLEAN bRemove) { CALL(pfGoToMenu, pMenu, bRemove); }
void U_CORVIO_MENUS_vGoToRouteAnchorix(void) { CALL(pfGoToRouteAnchorix); }
void U_CORVIO_MENUS_vGoToRouteMenu(BOOLEAN bRemove) { CALL(pfGoToRouteMenu, bRemove); }
void U_CORVIO_MENUS_vActivateGoToRouteMenu(DB_TEXT_TABLE* pEntries, U8* pu8Count)
{
  CALL(pfActivateGoToRouteMenu, pEntries, pu8Count);
}
void U_CORVIO_MENUS_vUpdateMenus(BOOLEAN bRemove) { CALL(pfUpdateMenus, bRemove); }
void U_CORVIO_MENUS_vResetRemoteSplitControls(void) { CALL(pfResetRemoteSplitControls); }
