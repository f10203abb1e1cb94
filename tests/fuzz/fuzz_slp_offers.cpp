// libFuzzer target of the discovery client's readers: any bytes as the attribute lists another
// unit's services give, each list a 0-ended text, applied as appeared and then as vanished to the
// network source lists, read for navigation peers, watched as client lists and searched by the
// remote source connections for a chosen unit's server. Values are copied bounded and never
// used as formats.
#include <stdlib.h>

#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_sources.h"
#include "t_slp_client.h"
#include "t_slp_client_connect.h"
#include "temp_dir.h"
#include "u_service_directory.h"


// A model that supports every beam, with its 360 client connected: every sonar offer a list
// can make is made.
static U32 s_allBeams(void) { return 0xFFFFFFFFu; }
static void s_360Displays(BOOLEAN) {}
static BOOLEAN s_connected(U16) { return TRUE; }

static void s_setUpOffers(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  static T_ETHERNET_CALLS calls = {};
  calls.pfnSupportedBeams = s_allBeams;
  calls.pfnEnableSonar360Displays = s_360Displays;
  calls.pfnNetworkClientConnected = s_connected;
  T_ETHERNET_vSetCalls(&calls);
  fuzz_support::InitServices();
  HP_SetRoot(test_support::MakeTempDir("fuzz-slp-offers").c_str());
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
}

static void s_drain(void)
{
  for (MBOX m : {M_PING, M_WTEMP, M_NMEA, M_NAV})
    while (RTXCMSG* r = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(r);
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_setUpOffers();
  T_ETHERNET_vRemoveAllNetSources();
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i)
    if (i == size || data[i] == 0) {
      const std::string list((const char*)data + start, i - start);
      U_SERVICE_DIRECTORY_bAddElement(d, list.c_str());
      start = i + 1;
    }
  T_SLP_CLIENT_vUpdateMenus(d, TRUE);
  T_SLP_CLIENT_vUpdateMenus(d, FALSE);
  T_SLP_CLIENT_vUpdateNavigationSharing(d, TRUE);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);  // the global one owns it now
  T_SLP_CLIENT_vUpdateClients();
  // Every kind chosen from a unit the lists may name, then withdrawn again.
  for (FOURCHARID k : {FCC("SN2D"), FCC("SNDI"), FCC("SNSI"), FCC("S360"), FCC("SNGP"), FCC("SNT2")})
    H_DATABASE_bUpdateValueU32(k, 0x41ABCDEF, P_NORMAL);
  T_SLP_CLIENT_vReinitializeSelectorServiceMap();
  T_SLP_CLIENT_vHandleConnections();
  for (U32 i = 0; i < 4; ++i) T_SLP_CLIENT_u32GetTransducerFromServerIP(0x0200000A, 50688, i);
  T_SLP_CLIENT_u32GetMACFromAddress(0x0200000A);
  for (FOURCHARID k : {FCC("SN2D"), FCC("SNDI"), FCC("SNSI"), FCC("S360"), FCC("SNGP"), FCC("SNT2")})
    H_DATABASE_bUpdateValueU32(k, 0x123456, P_NORMAL);
  T_SLP_CLIENT_vHandleConnections();
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  while (RTXCMSG* r = L_MBOX_Receive(M_SUDPIN)) H_MEMORY_vDumpMail(r);
  s_drain();
  for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab)
    if (T_ETHERNET_u32EntryCount(tab) > NETSRC_MAX_ENTRIES) abort();
  return 0;
}
