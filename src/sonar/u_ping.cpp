// Shared ping state: plain accessors over file statics and the client address lists.
#include "u_ping.h"

#include <stdio.h>
#include <string.h>

#include "h_memory.h"
#include "l_utils.h"
#include "u_shutdown.h"

// Every source starts undecided: the first choice of a source copies its shared settings into
// the network keys (a source that started at no state would never get this unit's settings).
static NETWORK_CLIENT_STATE s_eNetworkClientState[NUM_SONAR_SOURCES] = {
    NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT, NETWORK_CLIENT_STATE_INIT};
static SYSTEM_STATE s_eSystemState;
// Separate from the static of the same name in the playback task's file, which remembers the value
// seen at the last step so that a start of playback can be recognised.
static BOOLEAN s_bPlayback;
static BOOLEAN s_bDeepWaterMode;
static U32 s_u32DepthKnownCnt;
static GMSG_ADDRESS ServerAddress[NUM_SONAR_SOURCES];
static S32 s_s32ServerMonitorHandle[NUM_SONAR_SOURCES] = {-1, -1, -1, -1};  // no server-monitor slot yet
static float s_fCurrentDepth;
static BEAM s_BeamSelected;
static LAYER_ID s_CurrentView;
static BOOLEAN s_bDeploy;

NETWORK_CLIENT_STATE U_PING_eGetNetworkClientState(U16 u16Index) { return s_eNetworkClientState[u16Index]; }
void U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE eNew, U16 u16Index) { s_eNetworkClientState[u16Index] = eNew; }
// Zeroes the addresses of all the sources at once; the monitor handles and client states keep
// their values.
void U_PING_vInitServerAddress(void) { memset(ServerAddress, 0, sizeof ServerAddress); }
// Copies the whole structure out, so the caller holds a snapshot that a later set does not alter.
void U_PING_vGetServerAddress(GMSG_ADDRESS* pAddress, U16 u16Index) { *pAddress = ServerAddress[u16Index]; }
void U_PING_vSetServerAddress(GMSG_ADDRESS address, U16 u16Index) { ServerAddress[u16Index] = address; }
S32 U_PING_s32GetServerMonitorHandle(U16 u16Index) { return s_s32ServerMonitorHandle[u16Index]; }
void U_PING_vSetServerMonitorHandle(S32 s32Handle, U16 u16Index) { s_s32ServerMonitorHandle[u16Index] = s32Handle; }

S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 s32Handle)
{
  // Unassigned slots hold -1 as well, so the argument should be a real handle. With handles {-1,
  // 7, -1, -1}, asking for 7 gives 1, asking for 9 gives -1, and asking for -1 gives 0, the first
  // source without a slot.
  for (S32 i = 0; i < NUM_SONAR_SOURCES; ++i)
    if (s_s32ServerMonitorHandle[i] == s32Handle) return i;
  return -1;
}

SYSTEM_STATE U_PING_eGetSystemState(void) { return s_eSystemState; }
void U_PING_vSetSystemState(SYSTEM_STATE eNewSystemState) { s_eSystemState = eNewSystemState; }
// Read by the playback task at the start of each step; a change from FALSE to TRUE between two
// steps makes it reset its beam countdowns and due time.
BOOLEAN U_PING_bGetPlayback(void) { return s_bPlayback; }
void U_PING_vSetPlayback(BOOLEAN bNewPlayback) { s_bPlayback = bNewPlayback; }
BOOLEAN U_PING_bGetDeepWaterMode(void) { return s_bDeepWaterMode; }
void U_PING_vSetDeepWaterMode(BOOLEAN bDeepWaterMode) { s_bDeepWaterMode = bDeepWaterMode; }
U32 U_PING_u32GetDepthKnownCnt(void) { return s_u32DepthKnownCnt; }
void U_PING_vSetDepthKnownCnt(U32 u32Count) { s_u32DepthKnownCnt = u32Count; }
// Unsigned addition: the count wraps past 0xFFFFFFFF instead of stopping there.
void U_PING_vIncrementDepthKnownCnt(U32 u32IncrementValue) { s_u32DepthKnownCnt += u32IncrementValue; }
float U_PING_fGetCurrentDepth(void) { return s_fCurrentDepth; }
void U_PING_vSetCurrentDepth(float fDepth) { s_fCurrentDepth = fDepth; }
BEAM U_PING_beamGetBeamSelected(void) { return s_BeamSelected; }
void U_PING_vSetBeamSelected(BEAM beam) { s_BeamSelected = beam; }
LAYER_ID U_PING_layeridGetCurrentView(void) { return s_CurrentView; }
void U_PING_vSetCurrentView(LAYER_ID view) { s_CurrentView = view; }
BOOLEAN U_PING_bGetMSSDeployState(void) { return s_bDeploy; }
void U_PING_vSetMSSDeployState(BOOLEAN bDeploy) { s_bDeploy = bDeploy; }

static void s_printWholeList(const sonarRegisteredClientNode* node)
{
  for (; node; node = node->next)
    printf("[%d]: u_ping - (add node) whole list %08X\n", __LINE__, node->u32ClientAddress);
}

// Walks the list once, both to look for a duplicate and to find the end. The head is passed by
// address because adding to an empty list has to change the owner's pointer.
void U_PING_vAddClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress)
{
  // Points at the pointer to be filled in, at first the head itself. For a list A, B it moves to
  // A's next and then B's next, where the new node is attached; for an empty list it stays on the
  // head.
  sonarRegisteredClientNode** link = p;
  int i = 0;
  for (sonarRegisteredClientNode* node = *p; node; node = node->next, ++i) {
    printf("[%d]: u_ping - <QVX> node[%d] address [%08X] new client address [%08X]\n", __LINE__, i,
           node->u32ClientAddress, u32ClientAddress);
    // The address alone identifies a client, so registering twice leaves one node, and a single
    // delete is enough to remove it.
    if (node->u32ClientAddress == u32ClientAddress) {
      printf("[%d]: u_ping - client at %08X already registered\n", __LINE__, u32ClientAddress);
      return;
    }
    link = &node->next;
  }
  auto* fresh = (sonarRegisteredClientNode*)H_MEMORY_pvMalloc(sizeof(sonarRegisteredClientNode));
  if (!fresh) {
    ERROR_error("./Working/SOURCE/u_ping", __LINE__, "Cannot allocate memory");
    U_RESET_vReset(FALSE, FALSE);
  }
  // Both fields are set before the node is linked, since the heap memory is not relied on to be
  // zero and the null next marks the new end of the list.
  fresh->u32ClientAddress = u32ClientAddress;
  fresh->next = nullptr;
  *link = fresh;
  s_printWholeList(*p);
}

void U_PING_vDeleteClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress)
{
  if (!*p) {
    printf("[%d]: u_ping - empty list for sonar source, cannot delete address %08X\n", __LINE__, u32ClientAddress);
    return;
  }
  // The loop keeps the address of the pointer that leads to the node, so removing the head and
  // removing a later node are the same assignment. If no node has the address, the loop ends with
  // the list unchanged and nothing printed.
  for (sonarRegisteredClientNode** link = p; *link; link = &(*link)->next) {
    sonarRegisteredClientNode* node = *link;
    if (node->u32ClientAddress != u32ClientAddress) continue;
    // The three cases differ in their message alone; the unlinking below serves them all.
    if (link == p && !node->next)
      printf("[%d]: u_ping - deleted address %08X (only member in list) for sonar source\n", __LINE__,
             u32ClientAddress);
    else if (link == p)
      printf("[%d]: u_ping - deleted address %08X (first member in list) for sonar source\n", __LINE__,
             u32ClientAddress);
    else
      printf("[%d]: u_ping - deleted address %08X for sonar source\n", __LINE__, u32ClientAddress);
    *link = node->next;
    H_MEMORY_vFree(node);
    // Leaving here matters: the loop step would go through the pointer just rewritten, which is
    // null when the last node was removed.
    return;
  }
}

void U_PING_vAllDeleteClientNodes(sonarRegisteredClientNode** p)
{
  sonarRegisteredClientNode* node = *p;
  while (node) {
    // The successor is read before the node is freed, because the node's memory must not be
    // touched afterwards. The head is cleared after the loop, so the owner is not left pointing at
    // freed nodes and a second call does nothing.
    sonarRegisteredClientNode* next = node->next;
    printf("[%d]: u_ping - <QVX> deleting %08X\n", __LINE__, node->u32ClientAddress);
    H_MEMORY_vFree(node);
    node = next;
  }
  *p = nullptr;
}
