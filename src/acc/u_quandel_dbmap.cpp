// The downrigger controller's items mirrored under the display's own keys: the map, the items'
// creation, controller items into the settings, display changes to the controller, and the
// sharing of the same items between display units.
#include <cstring>

#include "h_database.h"
#include "l_utils.h"
#include "u_quandel_int.h"

namespace {

// The type of a row decides how its item travels. The two Client types use a column for each
// downrigger, the others column 0 alone. Master, Client and Global settings can go from the
// display to the controller; status rows are not sent there through the map.
// ControllerDisabledSetting is refused by both network checks below.
enum QuandelDbType {
  QuandelDbTypeMasterStatus, QuandelDbTypeClientStatus, QuandelDbTypeMasterSetting, QuandelDbTypeClientSetting,
  QuandelDbTypeGlobalSetting, QuandelDbTypeControllerDisabledSetting
};

// fcidControlHead is indexed by downrigger number minus 1. A row with a single display key repeats
// it in all four places, so any device 1..4 finds a valid key: "IDEP" for device 3 still gives
// "ODEP".
struct QuandelDatabaseItemMap {
  FOURCHARID fcidQuandel;
  FOURCHARID fcidControlHead[4];
  QuandelDbType eQuandelDbType;
  DATA_TYPE eDataType;
};

// Stands for "no key": returned for an unmapped item or a device out of range, and at the end of
// the enumeration.
constexpr FOURCHARID SNUL = FCC("SNUL");
#define ONE(k) {FCC(k), FCC(k), FCC(k), FCC(k)}
#define FOUR(a, b, c, d) {FCC(a), FCC(b), FCC(c), FCC(d)}
#define ROW_1(q, h, g, t) {FCC(q), ONE(h), g, t}
#define ROW_4(q, a, b, c, d, g, t) {FCC(q), FOUR(a, b, c, d), g, t}

// Both lookups scan from the top and stop at the first match, so a key entered twice would reach
// only its first row. "SUTE", "SUDP" and "SUSP" are per-downrigger by type but share one display
// key, so loops over the columns visit that key four times.
const QuandelDatabaseItemMap s_QuandelDatabaseItemMap[] = {
    ROW_1("IDEP", "ODEP", QuandelDbTypeMasterStatus, D_DEPTH),
    ROW_1("RJV1", "OFPD", QuandelDbTypeMasterStatus, D_DEPTH),
    ROW_1("RJV2", "OFPT", QuandelDbTypeMasterStatus, D_TEMPERATURE),
    ROW_1("RJV3", "OFPS", QuandelDbTypeMasterStatus, D_SPEED),
    ROW_1("RJV4", "OFST", QuandelDbTypeMasterStatus, D_TEMPERATURE),
    ROW_1("RJV5", "OFSS", QuandelDbTypeMasterStatus, D_SPEED),
    ROW_1("STXS", "OTXS", QuandelDbTypeMasterStatus, D_UNKNOWN),
    ROW_1("SFBT", "OFBT", QuandelDbTypeMasterStatus, D_UNKNOWN),
    ROW_4("RDLC", "OLC1", "OLC2", "OLC3", "OLC4", QuandelDbTypeClientStatus, D_DEPTH),
    ROW_4("RDRM", "ORM1", "ORM2", "ORM3", "ORM4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("IVLT", "OVL1", "OVL2", "OVL3", "OVL4", QuandelDbTypeClientStatus, D_VOLTAGE),
    ROW_4("IBAT", "OBA1", "OBA2", "OBA3", "OBA4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("IACL", "OAL1", "OAL2", "OAL3", "OAL4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("IADC", "OAC1", "OAC2", "OAC3", "OAC4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("IADM", "OAM1", "OAM2", "OAM3", "OAM4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("IADP", "OAP1", "OAP2", "OAP3", "OAP4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("IALV", "OAV1", "OAV2", "OAV3", "OAV4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("IASR", "OAS1", "OAS2", "OAS3", "OAS4", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_4("SD1I", "OPI1", "OPI2", "OPI3", "OPI4", QuandelDbTypeClientSetting, D_VOLTAGE),
    ROW_4("SD1U", "OUS1", "OUS2", "OUS3", "OUS4", QuandelDbTypeClientSetting, D_UNKNOWN),
    ROW_4("SD1F", "ODS1", "ODS2", "ODS3", "ODS4", QuandelDbTypeClientSetting, D_UNKNOWN),
    ROW_4("SD1R", "OLR1", "OLR2", "OLR3", "OLR4", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SD1C", "OCT1", "OCT2", "OCT3", "OCT4", QuandelDbTypeClientSetting, D_UNKNOWN),
    ROW_4("SD1P", "OPT1", "OPT2", "OPT3", "OPT4", QuandelDbTypeClientSetting, D_UNKNOWN),
    ROW_4("SD10", "ODR1", "ODR2", "ODR3", "ODR4", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SD11", "OP11", "OP12", "OP13", "OP14", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SD12", "OP21", "OP22", "OP23", "OP24", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SD13", "OP31", "OP32", "OP33", "OP34", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SD14", "OP41", "OP42", "OP43", "OP44", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SD15", "OP51", "OP52", "OP53", "OP54", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SDCD", "OCD1", "OCD2", "OCD3", "OCD4", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SDCT", "OCP1", "OCP2", "OCP3", "OCP4", QuandelDbTypeClientSetting, D_UNKNOWN),
    ROW_4("SDCR", "OCR1", "OCR2", "OCR3", "OCR4", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SDCU", "OCU1", "OCU2", "OCU3", "OCU4", QuandelDbTypeClientSetting, D_UNKNOWN),
    ROW_4("SDCF", "OCS1", "OCS2", "OCS3", "OCS4", QuandelDbTypeClientSetting, D_UNKNOWN),
    ROW_4("SDTD", "OBO1", "OBO2", "OBO3", "OBO4", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("SDTS", "OBS1", "OBS2", "OBS3", "OBS4", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_4("RDTD", "OTD1", "OTD2", "OTD3", "OTD4", QuandelDbTypeClientSetting, D_DEPTH),
    ROW_1("SUTE", "OUTE", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_1("SUDP", "OUDP", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_1("SUSP", "OUSP", QuandelDbTypeClientStatus, D_UNKNOWN),
    ROW_1("SBL1", "OBL1", QuandelDbTypeGlobalSetting, D_UNKNOWN),
    ROW_1("SBL2", "OBL2", QuandelDbTypeGlobalSetting, D_UNKNOWN),
    ROW_1("SBL3", "OBL3", QuandelDbTypeGlobalSetting, D_UNKNOWN),
    ROW_1("SBL4", "OBL4", QuandelDbTypeGlobalSetting, D_UNKNOWN),
};
constexpr int ROWS = (int)(sizeof s_QuandelDatabaseItemMap / sizeof s_QuandelDatabaseItemMap[0]);
// Adding or removing a row must change this number too, or the build stops.
static_assert(ROWS == 45);

bool s_perDownrigger(const QuandelDatabaseItemMap& r)
{
  return r.eQuandelDbType == QuandelDbTypeClientStatus || r.eQuandelDbType == QuandelDbTypeClientSetting;
}
bool s_setting(const QuandelDatabaseItemMap& r)
{
  return r.eQuandelDbType == QuandelDbTypeMasterSetting || r.eQuandelDbType == QuandelDbTypeClientSetting ||
         r.eQuandelDbType == QuandelDbTypeGlobalSetting;
}
int s_columns(const QuandelDatabaseItemMap& r) { return s_perDownrigger(r) ? 4 : 1; }

// Takes the controller's key, where s_byDisplay takes the display's; the two sets of names are not
// interchangeable. An unmapped key gives nullptr, which callers must test.
const QuandelDatabaseItemMap* s_byController(FOURCHARID k)
{
  for (const QuandelDatabaseItemMap& r : s_QuandelDatabaseItemMap)
    if (r.fcidQuandel == k) return &r;
  return nullptr;
}

// The row and column of a display key; rows whose four keys repeat one key match in column 0.
const QuandelDatabaseItemMap* s_byDisplay(FOURCHARID k, int* pColumn)
{
  for (const QuandelDatabaseItemMap& r : s_QuandelDatabaseItemMap)
    for (int c = 0; c < 4; c++)
      if (r.fcidControlHead[c] == k) {
        *pColumn = c;
        return &r;
      }
  return nullptr;
}

// Label and mode reports, from the controller or from the master unit.
void s_special(FOURCHARID fcidQuandel, jsonDeviceId eDevice, U32 u32Value)
{
  QuandelProfileState& st = U_QUANDEL_rState();
  // For a label item the downrigger number comes from the key and the label from the value;
  // eDevice is not used. "SBL3" with value '1' sets aeLabelLookup[0] to 3, so label '1' then leads
  // to downrigger 3.
  for (int k = 1; k <= 4; k++) {
    const char key[5] = {'S', 'B', 'L', (char)('0' + k), 0};
    if (fcidQuandel != FCC(key)) continue;
    // The value is a character, not a number: 1 is ignored, '1' is accepted. The test also keeps
    // the index within 0..3.
    if (u32Value >= '1' && u32Value <= '4') {
      st.aeLabelLookup[u32Value - '1'] = (jsonDeviceId)k;
      U_QUANDEL_vRaise(QuandelEventLabelChanged);
    }
    return;
  }
  // The device check protects the per-downrigger arrays: a mode report for all downriggers, or for
  // an unknown one, changes no state here.
  if (fcidQuandel == FCC("RDRM") && eDevice >= jsonDeviceIdDownrigger1 && eDevice <= jsonDeviceIdDownrigger4) {
    const int d = eDevice - 1;
    // a run mode the controller should not send counts as none (its item keeps the value)
    st.aeOpMode[d] = u32Value <= QuandelOpModePresetDepthDown ? (QuandelOpMode)u32Value : QuandelOpModeNone;
    log_me("Downrigger #%d: mode = %d\n", (int)eDevice, (int)u32Value);
    // A held button ends when the reported mode is no longer its own. With Up held, a report of 3
    // (ShortStop) clears the flag, while 4 (ManualUp) keeps it. The raw value is compared, so a
    // mode out of range, such as 15, also releases it.
    if (st.abManualUpPressed[d] && u32Value != QuandelOpModeManualUp) {
      st.abManualUpPressed[d] = FALSE;
      log_me("Manual Up Stopped\n");
    }
    if (st.abManualDownPressed[d] && u32Value != QuandelOpModeManualDown) {
      st.abManualDownPressed[d] = FALSE;
      log_me("Manual Down Stopped\n");
    }
    // Raised after the mode and the held flags are stored, so a handler that reads them sees the
    // new state. It is raised for each report, even if the mode is unchanged.
    U_QUANDEL_vRaise(QuandelEventOpMode);
  }
}

}  // namespace

// Gives each mapped display key a starting value of 0, as an integer for D_UNKNOWN and as a float
// for the typed quantities, so that the item exists in its proper form before any report arrives.
void U_QUANDEL_vCreateItems(void)
{
  for (const QuandelDatabaseItemMap& r : s_QuandelDatabaseItemMap) {
    for (int c = 0; c < s_columns(r); c++) {
      const FOURCHARID k = r.fcidControlHead[c];
      if (r.eDataType == D_UNKNOWN) H_DATABASE_bUpdateEverythingU32(k, 0, P_DEFAULT_SETTING, r.eDataType, nullptr, DB_NEVER_STALE);
      else H_DATABASE_bUpdateEverythingFloat(k, 0.0f, P_DEFAULT_SETTING, r.eDataType, nullptr, DB_NEVER_STALE);
      // Only settings are registered for the Bluetooth task's mailbox, since only they have to
      // travel on to the controller. nDbItemsCallback leaves out this same mailbox when it stores
      // a setting.
      if (s_setting(r)) H_DATABASE_bRegisterForDataWithConditions(k, M_BTNC, TRUE, FALSE, FALSE);
    }
  }
}

// "SD1R" for device 3 gives "OLR3". The id for all downriggers gives the first column, which for a
// per-downrigger row is the key of downrigger 1.
FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FOURCHARID fcidQuandel, jsonDeviceId eId)
{
  const QuandelDatabaseItemMap* r = s_byController(fcidQuandel);
  if (r == nullptr) return SNUL;
  if (eId == jsonDeviceIdDownriggerAll) return r->fcidControlHead[0];
  if (eId >= jsonDeviceIdDownrigger1 && eId <= jsonDeviceIdDownrigger4) return r->fcidControlHead[eId - 1];
  return SNUL;
}

FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetDownriggerLabel(jsonDeviceId eId)
{
  static const FOURCHARID s_labels[] = {FCC("OBL1"), FCC("OBL2"), FCC("OBL3"), FCC("OBL4")};
  return eId >= jsonDeviceIdDownrigger1 && eId <= jsonDeviceIdDownrigger4 ? s_labels[eId - 1] : SNUL;
}

int U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(JSON_CALLBACK_HEAD, jsonDbItemArray* pArray, void*)
{
  (void)pAddress, (void)u32MsgId, (void)eMsgType, (void)eMethod, (void)eResult;
  if (pArray == nullptr) return 0;
  // The count comes with the message, so the loop is also bounded by the capacity of the array.
  for (int i = 0; i < pArray->nSize && i < JSON_DB_ITEMS; i++) {
    const jsonDbItem& item = pArray->aDbItems[i];
    const QuandelDatabaseItemMap* r = s_byController(item.fcid);
    const FOURCHARID key = r != nullptr ? U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(item.fcid, item.eDeviceId) : SNUL;
    if (key != SNUL) {
      // a setting is not sent back to the controller it came from; the raw word is stored as it came
      if (s_setting(*r)) H_DATABASE_bUpdateValueU32Except(key, item.u32Value, P_NORMAL, M_BTNC);
      else H_DATABASE_bUpdateValueU32(key, item.u32Value, P_NORMAL);
    }
    // Runs for unmapped items as well, and after the store, so the database already holds the
    // value when an event is raised.
    s_special(item.fcid, item.eDeviceId, item.u32Value);
    if (item.fcid == FCC("STXS")) {
      QuandelProfileState& st = U_QUANDEL_rState();
      // Must be set before the calls below: vHandleUpdateDbItem sends "RMSD" and "SSEN" only while
      // this flag is FALSE. Neither is a display key in the map, so otherwise both would be
      // dropped.
      st.bUsePellorTransducer = item.u32Value != 0 ? TRUE : FALSE;
      if (item.u32Value == 0) {
        U32 v = 0;
        H_DATABASE_bFetchU32(FCC("YST1"), &v, nullptr, nullptr);
        // The controller gets a plain on/off value: a "YST1" of 3 is sent as 1.
        U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("RMSD"), v != 0 ? 1 : 0);
        // Cleared so that the "YST1" value cannot be sent as "SSEN" if the fetch leaves v
        // untouched.
        v = 0;
        H_DATABASE_bFetchU32(FCC("SSEN"), &v, nullptr, nullptr);
        U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("SSEN"), v);
      }
    }
  }
  return 0;
}

void U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FOURCHARID fcid, U32 u32Value)
{
  QuandelProfileState& st = U_QUANDEL_rState();
  // These three keys bypass the map and go out under their own names, addressed to downrigger 1.
  // While the flag is TRUE they fall through to the lookup, which finds no such display key, and
  // nothing is sent.
  if (!st.bUsePellorTransducer && (fcid == FCC("SSEN") || fcid == FCC("IDEP") || fcid == FCC("RMSD"))) {
    if (fcid == FCC("IDEP")) {
      F32 f;
      // The word holds the bits of a float, so 0x41200000 is logged as 10.0. The copy serves the
      // log only; the command carries the word unchanged.
      memcpy(&f, &u32Value, sizeof f);
      log_me("Send IDEP = %f\n", (double)f);
    } else {
      log_me(fcid == FCC("RMSD") ? "Send RMSD = %u\n" : "Send SSEN = %u\n", (unsigned)u32Value);
    }
    U_BLUETOOTH_JSON_nSetDbItemCommand(&st.bdAddress, jsonDeviceIdDownrigger1, fcid, u32Value,
                                       U_QUANDEL_CONTROL_PROFILE_nResultCallback, nullptr);
    return;
  }
  int column = 0;
  const QuandelDatabaseItemMap* r = s_byDisplay(fcid, &column);
  // Drops keys that are not mapped and status items, which the display may not set on the
  // controller.
  if (r == nullptr || r->fcidQuandel == SNUL || !s_setting(*r)) return;
  jsonDeviceId id = jsonDeviceIdDownrigger1;
  // The column gives the addressee: "OLR3" is found in column 2 and goes to downrigger 3 as
  // "SD1R". Global rows match in column 0 and are addressed to all instead.
  if (s_perDownrigger(*r)) id = (jsonDeviceId)(column + 1);
  if (r->eQuandelDbType == QuandelDbTypeGlobalSetting) id = jsonDeviceIdDownriggerAll;
  U_BLUETOOTH_JSON_nSetDbItemCommand(&st.bdAddress, id, r->fcidQuandel, u32Value, U_QUANDEL_CONTROL_PROFILE_nResultCallback, nullptr);
}

// A master unit follows status and settings, a client only the settings. Unregister with the same
// bNetworkMaster as at registration: passing FALSE after TRUE would leave the status items
// registered.
void U_QUANDEL_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(MBOX mbox, BOOLEAN bNetworkMaster, BOOLEAN bRegister)
{
  for (const QuandelDatabaseItemMap& r : s_QuandelDatabaseItemMap) {
    if (!bNetworkMaster && !s_setting(r)) continue;
    for (int c = 0; c < s_columns(r); c++) {
      const FOURCHARID k = r.fcidControlHead[c];
      if (!bRegister) {
        H_DATABASE_vUnregisterMailbox(k, mbox);
        continue;
      }
      // A client's settings start from 0 instead of what this display held before. The write comes
      // before the registration below, so that registration cannot report it to mbox as a change.
      if (!bNetworkMaster) H_DATABASE_bUpdateValue(k, DB_DATA_TYPE{}, P_NORMAL);  // 0 in the item's own form
      H_DATABASE_bRegisterForDataWithConditions(k, mbox, TRUE, FALSE, FALSE);
    }
  }
}

// Start from row 0, column 0 and call until SNUL. Each call returns the current key and then
// advances: row 8, column 3 gives "OLC4" and moves to row 9, column 0. Status items are included,
// and a key shared by four columns is returned four times.
FOURCHARID U_QUANDEL_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(NetworkDbItemState* p)
{
  // After the last key nRow equals ROWS, so further calls keep returning SNUL.
  if (p->nRow < 0 || p->nRow >= ROWS || p->nColumn < 0 || p->nColumn > 3) return SNUL;
  const QuandelDatabaseItemMap& r = s_QuandelDatabaseItemMap[p->nRow];
  const FOURCHARID k = r.fcidControlHead[p->nColumn];
  if (s_perDownrigger(r)) {
    p->nColumn = (p->nColumn + 1) % 4;
    if (p->nColumn == 0) p->nRow++;
  } else {
    p->nColumn = 0;
    p->nRow++;
  }
  return k;
}

BOOLEAN U_QUANDEL_CONTROL_PROFILE_bIsSendableNetworkSetting(BOOLEAN bNetworkMaster, FOURCHARID fcid)
{
  int column = 0;
  const QuandelDatabaseItemMap* r = s_byDisplay(fcid, &column);
  if (r == nullptr || r->eQuandelDbType == QuandelDbTypeControllerDisabledSetting || r->fcidQuandel == SNUL) return FALSE;
  // The conditional applies to the whole "or": a master may send any mapped item, a client only
  // settings.
  return bNetworkMaster || s_setting(*r) ? TRUE : FALSE;
}

BOOLEAN U_QUANDEL_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(MBOX mbox, BOOLEAN bNetworkMaster, FOURCHARID fcid, U32 u32Value)
{
  int column = 0;
  const QuandelDatabaseItemMap* r = s_byDisplay(fcid, &column);
  if (r == nullptr || r->eQuandelDbType == QuandelDbTypeControllerDisabledSetting || r->fcidQuandel == SNUL) return FALSE;
  // the item's word as the network carries it, in the item's own form (a depth is a float)
  DB_DATA_TYPE word = {};
  word.u32Val = u32Value;
  if (bNetworkMaster) {
    // On the master the value comes from a client, which may change settings but not status; FALSE
    // tells the caller that nothing was stored.
    if (!s_setting(*r)) return FALSE;
    H_DATABASE_bUpdateValue(fcid, word, P_NORMAL);  // the Bluetooth task sends it on to the controller
    return TRUE;
  }
  // On a client the value comes from the master; leaving out mbox keeps it from being sent
  // straight back.
  H_DATABASE_bUpdateValueExcept(fcid, word, P_NORMAL, mbox);
  // A client has its modes and labels updated here from the master's items: "ORM2" is in column 1
  // and becomes a mode report for downrigger 2. For "OBL2" the column gives device 1, which does
  // no harm because labels take their number from the key.
  s_special(r->fcidQuandel, (jsonDeviceId)(column + 1), u32Value);
  return TRUE;
}
