// Nested mutexes, 1..119, owned by task number.
#pragma once

#include "l_types.h"

enum {
  RES_DATABASE = 1, RES_ADC = 2, RES_BDMA1 = 3,
  RES_HISTORY = 4, RES_RTS = 5, RES_FISHID = 6,
  RES_XMODEM = 7, RES_MENU = 8, RES_NAV_DATA = 9,
  RES_NAV_EDIT = 10, RES_NAV_CONF = 11, RES_NAV_INFO = 12,
  RES_ALARMLIST = 13, RES_BAROMETER = 14, RES_FS_FOP = 15,
  RES_VIEW_LIST = 16, RES_CHART_MMC = 17, RES_MMC_HDWR = 18,
  RES_NAND_HDWR = 19, RES_CHART_CACHE = 20, RES_CHART_IMAGES = 21,
  RES_WAVORIN = 22, RES_ACC_200 = 23, RES_ACC_83 = 24,
  RES_ACC_455_L = 25, RES_ACC_455_R = 26, RES_TSU = 27,
  RES_S_INFO = 28, RES_PINGLIST = 29, RES_3D_HISTORY = 30,
  RES_3D_RENDER = 31, RES_MMU_ALLOC = 32, RES_DMA0 = 33,
  RES_DMA1 = 34, RES_DMA2 = 35, RES_DMA3 = 36,
  RES_INLINETEST = 37, RES_STATIC_TRACK = 38, RES_NAND_FILE_OPEN = 39,
  RES_POS_TUTORIAL = 40, RES_DOWNLINK = 41, RES_CHART3D = 42,
  RES_HTML = 43, RES_IIT = 44, RES_DAMTILES = 45,
  RES_MESHLANE = 46, RES_FUSION_0 = 47, RES_FUSION_1 = 48,
  RES_FUSION_2 = 49, RES_FUSION_3 = 50, RES_FUSION_4 = 51,
  RES_FUSION_5 = 52, RES_FUSION_6 = 53, RES_FUSION_7 = 54,
  RES_ETHERNET_QUEUE = 55, RES_GDC_SYNCDATA = 56, RES_GDC0 = 57,
  RES_GDC1 = 58, RES_GDC2 = 59, RES_GDC3 = 60,
  RES_GDC4 = 61, RES_GDC5 = 62, RES_GDC6 = 63,
  RES_GDC_INIT = 64, RES_HSMMC_HDWR = 65, RES_IIC = 66,
  RES_PPI_MOTOR = 67, RES_AIS_DATA = 68, RES_XMWEATHER_DATA = 69,
  RES_XMWEATHER_STATUS = 70, RES_CHART_GENERIC = 71, RES_XMWEATHER_POS_IMAGE = 72,
  RES_SLP = 73, RES_C_SYS = 74, RES_GMSG_MBOX_LIST = 75,
  RES_GMSG_TEST = 76, RES_NMEA = 77, RES_TEMP = 78,
  RES_PRINT = 79, RES_PING = 80, RES_GLOBAL_SERVICE_DIRECTORY = 81,
  RES_NET_DIALOG = 82, RES_TRACE = 83, RES_ALARM = 84,
  RES_SRVMONITOR = 85, RES_NAV = 86, RES_MTRACE = 87,
  RES_RADAR_SERVER = 88, RES_RADAR_SERVER_TCP = 89, RES_RADAR_DATA = 90,
  RES_RADAR_CLIENT = 91, RES_ACC_SHORT_TRANMIT = 92, RES_ETHBCAST = 93,
  RES_NMEADATA_MGR = 94, RES_NMEASRC_MGR = 95, RES_DATA_SOURCE = 96,
  RES_LOG = 97, RES_MSS = 98, RES_PLOTVAULT_MENU = 99,
  RES_SONAR_SHARE = 100, RES_MSS_VIEW = 101, RES_TRAILIX_DATA = 102,
  RES_GMSG_CORVIO = 103, RES_TVM_QZIMAGE = 104, RES_MESSAGEBOX_CONF = 105,
  RES_TRUETYPE_FONT = 106, RES_DPL_BUFFER = 107, RES_COPROC_INIT = 108,
  RES_BT_REMOTE = 109, RES_VUSK = 110, RES_CHIRP_RADAR_SERVER = 111,
  RES_DATA_CHIRP_RADAR_SERVER = 112, RES_FCID = 113, RES_VAREK_DIALOG = 114,
  RES_VAREK_NETWORKING = 115, RES_FS_GUNZIP = 116, RES_DEVICE_LIST = 117,
  RES_QUANDEL_NETWORKING = 118, RES_NMEA2000_STACK = 119,
};

// Mutex names, index = number (0 empty).
extern const char* const str_mutexes[NUM_MUTEXES + 1];

ERC MUTEX_Init(void);
// Each lock returns 0 for the first lock and -lsMUTEX_NESTED when the caller already held it;
// callers treat both as success.
ERC L_MUTEX_Lock(MUTEX mutex);  // no wait: -lsMUTEX_BUSY when another task holds it
ERC L_MUTEX_LockWait(MUTEX mutex);
ERC L_MUTEX_LockTime(MUTEX mutex, TICKS ticks);  // -lsMUTEX_BUSY when the wait ends without it
// 0 when released, -lsMUTEX_NESTED while still held, -lsMUTEX_BUSY for a caller that is not the owner.
ERC L_MUTEX_Unlock(MUTEX mutex);
// L_MUTEX_Unlock, and once released while another task waits for it, returns when a task has
// taken it (10 ms at most): a caller that locks again at once cannot then keep it from the
// waiters, as a plain mutex lets it. Blocks only so; same results as L_MUTEX_Unlock.
ERC L_MUTEX_UnlockToWaiter(MUTEX mutex);
// The owner (0 = free) or -lsMUTEX_INVALID.
TASK L_MUTEX_GetOwnerTaskID(MUTEX mutex);
// How many tasks wait in a blocking lock of it now (0 for a bad number).
U32 L_MUTEX_u32Waiting(MUTEX mutex);
void L_MUTEX_Debug(void);
