// The card export's and import's calls upward (see the header) and their least forms.
#include "t_nav_data_seam.h"

#include <atomic>

#include "l_utils.h"
#include "t_nav_data.h"
#include "u_wstring.h"

// Keeps the calls into the upper subsystems callable at any time by putting a default behind each
// one. T_NAV_DATA_vRegisterCalls fills the gaps of a table once, so users of T_NAV_DATA_pCalls
// need no null test. The backtrack hand-over has its own pointer, and registering a table leaves
// it alone.
static void s_note(DB_TEXT_TABLE p) { log_me("[%d]%s: %s", __LINE__, __func__, p ? p[0] : ""); }
static void s_rawNote(const char* p) { log_me("[%d]%s: %s", __LINE__, __func__, p ? p : ""); }
static TRACK* s_noTrack(void) { return nullptr; }
static void s_noFollow(U16 u16Trailix)
{
  log_me("[%d]%s: backtrack %u stored, no autopilot to follow it", __LINE__, __func__, (unsigned)u16Trailix);
}
static void s_nothing(void) {}
static SELECT_EXPORT_DATA* s_nothingChosen(SELECT_EXPORT_DATA* p)
{
  // With a count of 0 the loop in T_NAV_DATA_vCopySelectedBufferSegment copies no items.
  if (p) p->SelectedExportCount = 0;
  return p;
}

static constexpr NAV_DATA_CALLS s_least = {s_note,    s_rawNote,       s_noTrack, s_nothing,
                                           s_nothing, s_nothingChosen, s_nothing};
static NAV_DATA_CALLS s_calls = s_least;

template <typename F>
static F s_or(F pfn, F pfnLeast)
{
  return pfn ? pfn : pfnLeast;
}

void T_NAV_DATA_vRegisterCalls(const NAV_DATA_CALLS* p)
{
  const NAV_DATA_CALLS none = {};
  if (!p) p = &none;
  // Gaps are filled from s_least, not from the current table: a null member drops what an earlier
  // registration set there, and a null p resets the whole table.
  s_calls = {s_or(p->pfnSetNavUINote, s_least.pfnSetNavUINote), s_or(p->pfnSetNavUIRawNote, s_least.pfnSetNavUIRawNote),
             s_or(p->pfnCurrentTrack, s_least.pfnCurrentTrack),
             s_or(p->pfnRefreshDirectory, s_least.pfnRefreshDirectory),
             s_or(p->pfnActivateUpdateHideStatus, s_least.pfnActivateUpdateHideStatus),
             s_or(p->pfnExportSelectedDataItems, s_least.pfnExportSelectedDataItems),
             s_or(p->pfnReturnToBrowseState, s_least.pfnReturnToBrowseState)};
}

const NAV_DATA_CALLS* T_NAV_DATA_pCalls(void) { return &s_calls; }

// Atomic because the installer and the caller may be different tasks; a call runs either the old
// or the new function.
static std::atomic<void (*)(U16)> s_pfnFollowBackTrack{s_noFollow};

void T_NAV_DATA_vInstallFollowBackTrack(void (*pfnFollow)(U16 u16Trailix))
{
  s_pfnFollowBackTrack.store(pfnFollow ? pfnFollow : s_noFollow);
}

void T_NAV_DATA_vFollowBackTrack(U16 u16Trailix) { s_pfnFollowBackTrack.load()(u16Trailix); }
