// The accessory identity values: the texts and iAP2 parameter groups the driver's
// identification message carries, and the unit's own Bluetooth address.
#include "u_misc_bluetooth.h"

#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "hp_bt.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "version.h"

namespace {

// iAP2 sub-parameter: a 4-byte header (length counting the header, identifier; both 16-bit
// big-endian) and its data.
class ParamWriter
{
public:
  explicit ParamWriter(U8* out) : m_out(out) {}
  void Add(U16 id, const void* data, int len)
  {
    const int total = len + 4;
    L_BYTES_vPut16BE(m_out + m_len, (U32)total);
    L_BYTES_vPut16BE(m_out + m_len + 2, id);
    m_len += 4;
    if (len > 0) memcpy(m_out + m_len, data, (size_t)len);
    m_len += len;
  }
  int Length() const { return m_len; }

private:
  U8* m_out;
  int m_len = 0;
};

const char* s_keep(char* buffer, size_t size, const char* text)
{
  snprintf(buffer, size, "%s", text);
  return buffer;
}

// A serial-number part the factory never stored (all ones) counts as 0.
unsigned s_identityPart(FOURCHARID id)
{
  U32 v = 0;
  if (!H_DATABASE_bFetchU32(id, &v, nullptr, nullptr) || v == 0xFFFFFFFFu) return 0;
  return (unsigned)v;
}

bool s_isZero(const uint8_t addr[6])
{
  static const uint8_t zero[6] = {};
  return memcmp(addr, zero, 6) == 0;
}

}  // namespace

MODEL_TYPE U_MISC_BLUETOOTH_eFetchModelNumber(void)
{
  U32 u32Model = MODEL_DEFAULT;
  if (!H_DATABASE_bFetchU32(FCC("SMDL"), &u32Model, nullptr, nullptr)) return MODEL_DEFAULT;
  const MODEL_TYPE model = MODEL_eFromU32(u32Model);
  return model == MODEL_NONE ? MODEL_DEFAULT : model;
}

const char* U_MISC_BLUETOOTH_pcFetchModelName(void)
{
  return MODEL_pcFetchModelText(U_MISC_BLUETOOTH_eFetchModelNumber());
}

const char* U_MISC_BLUETOOTH_pcFetchUnitName(void) { return U_MISC_BLUETOOTH_pcFetchModelName(); }

const char* U_MISC_BLUETOOTH_pcFetchManufacturerName(void) { return U_MISC_BLUETOOTH_MANUFACTURER; }

const char* U_MISC_BLUETOOTH_pcFetchSerialNumber(void)
{
  static thread_local char s_text[32];  // three parts of up to 10 digits each
  const unsigned dealer = s_identityPart(FCC("SEDU"));
  const unsigned issue = s_identityPart(FCC("SEIU"));
  const unsigned number = s_identityPart(FCC("SENU"));
  snprintf(s_text, sizeof s_text, "%05u%02u%04u", dealer, issue, number);
  return s_text;
}

const char* U_MISC_BLUETOOTH_pcFetchFirmwareVersion(void)
{
  static thread_local char s_text[sizeof(VERSION_INFO::version)];
  return s_keep(s_text, sizeof s_text, VERSION_pversion_infoGetCurrentVersion()->version);
}

const char* U_MISC_BLUETOOTH_pcFetchHardwareVersion(void)
{
  static thread_local char s_text[16];
  U32 rev = 0;
  if (!H_DATABASE_bFetchU32(FCC("CREV"), &rev, nullptr, nullptr)) return s_keep(s_text, sizeof s_text, "1.0");
  if (rev == 0) return s_keep(s_text, sizeof s_text, "1.0.");
  snprintf(s_text, sizeof s_text, "%d", (int)rev);
  return s_text;
}

const U8* U_MISC_BLUETOOTH_pu8FetchExternalAccessoryMessageIDs(int* iLength)
{
  static const U8 s_none[1] = {};
  *iLength = 0;
  return s_none;
}

const U8* U_MISC_BLUETOOTH_pu8FetchDeviceMessageIDs(int* iLength)
{
  static const U8 s_ids[] = {0xEA, 0x00, 0xEA, 0x01};
  *iLength = (int)sizeof s_ids;
  return s_ids;
}

const U8* U_MISC_BLUETOOTH_pu8FetchPowerProvidingCapability(int* iLength)
{
  static const U8 s_none[] = {0};
  *iLength = (int)sizeof s_none;
  return s_none;
}

const U8* U_MISC_BLUETOOTH_pu8MaximumCurrentDrawnFromDevice(int* iLength)
{
  static const U8 s_none[] = {0, 0};
  *iLength = (int)sizeof s_none;
  return s_none;
}

const U8* U_MISC_BLUETOOTH_pu8SupportedExternalAccessoryProtocol(int* iLength)
{
  static_assert(sizeof U_MISC_BLUETOOTH_PROTOCOL_NAME == 21, "the protocol group holds 20 characters");
  static thread_local U8 s_group[35];
  const U8 protocolId = 1, matchAction = 0;
  ParamWriter w(s_group);
  w.Add(0, &protocolId, 1);
  w.Add(1, U_MISC_BLUETOOTH_PROTOCOL_NAME, (int)sizeof U_MISC_BLUETOOTH_PROTOCOL_NAME);
  w.Add(2, &matchAction, 1);
  *iLength = w.Length();
  return s_group;
}

const char* U_MISC_BLUETOOTH_pcFetchCurrentLanguage(void) { return "en"; }

const char* U_MISC_BLUETOOTH_pcFetchSupportedLanguages(void) { return "en"; }

const U8* U_MISC_BLUETOOTH_pu8BluetoothTransportComponent(int* iLength)
{
  static thread_local U8 s_group[34];
  static const U8 componentId[] = {0, 1};
  static const char name[] = "Bluetooth";
  char own[6];
  U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(own);
  ParamWriter w(s_group);
  w.Add(0, componentId, (int)sizeof componentId);
  w.Add(1, name, (int)sizeof name);
  w.Add(2, nullptr, 0);  // the component takes iAP2 connections
  w.Add(3, own, (int)sizeof own);
  *iLength = w.Length();
  return s_group;
}

BOOLEAN U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(char* pcAddress)
{
  enum { MAX_DEVICES = 16, FLAG_REQUIRED = 0x100, READ_TIMEOUT_MS = 1000 };
  uint8_t chosen[6] = {};  // least significant first, as the adapter reports it
  uint16_t ids[MAX_DEVICES];
  const int n = HP_BT_iListDevices(ids, MAX_DEVICES);
  if (n == -1) log_me("Bluetooth: cannot open the HCI socket");
  if (n == -2) log_me("Bluetooth: cannot read the HCI device list");
  for (int i = 0; i < n; ++i) {
    uint32_t flags = 0;
    uint8_t addr[6];
    if (HP_BT_iDeviceInfo(ids[i], &flags, addr) != 0 || !(flags & FLAG_REQUIRED)) continue;
    if (s_isZero(addr) && HP_BT_iReadAddressByCommand(ids[i], addr, READ_TIMEOUT_MS) != 0) {
      log_me("Bluetooth: cannot read the address of adapter %u", (unsigned)ids[i]);
      memset(addr, 0, sizeof addr);
    }
    memcpy(chosen, addr, sizeof chosen);
  }
  for (int i = 0; i < 6; ++i) pcAddress[i] = (char)chosen[5 - i];
  return TRUE;
}
