// The Ethernet task's address part. Interface requests go through gsocket, which on the PC
// answers only inside a network namespace of the process's own.
#include "t_ethernet.h"

#include <net/if.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "gsocket.h"
#include "h_database.h"
#include "hp_path.h"
#include "hp_udp.h"
#include "l_utils.h"
#include "t_ethernet_int.h"
#include "t_ethernet_sources.h"
#include "t_startup.h"
#include "t_startup_screens.h"

// Within this module the readiness check only moves the mode to network;
// T_ETHERNET_vCheckSystemDataMode is what puts it back to standalone.
E_SYSTEM_DATA_MODE g_eSystemDataMode = e_SystemStandaloneMode;

// Whether an address has been seen on eth0 since the network defaults (shared with the task).
static bool s_bAddressSeen = false;

bool eth::AddressSeen(void) { return s_bAddressSeen; }
void eth::SetAddressSeen(bool seen) { s_bAddressSeen = seen; }

// In order of preference: the second name is asked only when the first gives no answer.
static const char* const kInterfaces[] = {"eth0", "eth0:avahi"};

// ---------------------------------------------------------------------------------------------
// The interface file

static const char kFileName[] = "/etc/network/interfaces";
static const char kFirstLine[] =
    "# /etc/network/interfaces -- configuration file ofr ifup/ifdown -- written by Korvel application.\n";

// Four decimal numbers of 0..255, without signs, spaces or anything after.
static bool s_isDottedQuad(const char* t)
{
  if (!t) return false;
  for (int part = 0; part < 4; ++part) {
    int value = 0, digits = 0;
    while (*t >= '0' && *t <= '9' && digits < 3) value = value * 10 + (*t++ - '0'), ++digits;
    if (digits == 0 || value > 255) return false;
    // At the end of the text the zero is compared with the dot and the function returns, so the
    // pointer is never read beyond it.
    if (part < 3 && *t++ != '.') return false;
  }
  return *t == '\0';
}

static bool s_isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Six two-digit hexadecimal bytes separated by colons.
static bool s_isMacText(const char* t)
{
  // The exact length comes first so that the loop can index all 17 characters; offsets 2, 5, 8, 11
  // and 14 must hold the colons.
  if (!t || strlen(t) != 17) return false;
  for (int i = 0; i < 17; ++i)
    if (i % 3 == 2 ? t[i] != ':' : !s_isHex(t[i])) return false;
  return true;
}

// With bDynamic set, ip, mask and gw are not touched and may be NULL; mac is used either way. The
// texts go into the file as they are, so the caller checks their form first: a line break in one
// would start a new configuration line. The two alias sections have fixed addresses and are
// written in both modes.
static std::string s_interfaceText(BOOLEAN bDynamic, const char* ip, const char* mask, const char* gw, const char* mac)
{
  std::string s = kFirstLine;
  s += "auto lo\niface lo inet loopback\n\nauto eth0\n";
  if (bDynamic) {
    s += "iface eth0 inet dhcp\n";
  } else {
    s += "iface eth0 inet static\n";
    s += std::string("\taddress ") + ip + "\n\tnetmask " + mask + "\n\tgateway " + gw + "\n";
  }
  s += std::string("\thwaddress ether ") + mac + "\n";
  s += "auto eth0:radar\niface eth0:radar inet static\n\taddress 192.168.0.2\n\tnetmask 255.255.0.0\n"
       "\tnetwork 192.168.0.0\n\tbroadcast 192.168.255.255\n";
  s += "auto eth0:Ravavuz\niface eth0:Ravavuz inet static\n\taddress 192.168.31.2\n\tnetmask 255.255.255.0\n"
       "\tnetwork 192.168.31.0\n";
  return s;
}

// The whole text to a new file, then renamed over the old: a power cut leaves one or the other.
static bool s_writeWhole(const std::string& path, const std::string& text)
{
  // The new file lies beside the old one, since rename can replace a file in one step only within
  // a single file system.
  const std::string fresh = path + ".new";
  FILE* f = fopen(fresh.c_str(), "w");
  if (!f) return false;
  const bool written = fwrite(text.data(), 1, text.size(), f) == text.size();
  // The data must reach the disk before the rename; otherwise the new name could point at an
  // incomplete file after a power cut.
  const bool closed = fflush(f) == 0 && fsync(fileno(f)) == 0;
  fclose(f);
  if (!written || !closed || rename(fresh.c_str(), path.c_str()) != 0) {
    remove(fresh.c_str());
    return false;
  }
  return true;
}

void T_ETHERNET_vHandleSaveNetworkInterfaceConfig(BOOLEAN bDynamic, const char* cpIPAddress, const char* cpNetMask,
                                                  const char* cpNetGateway, const char* cpMacAddress)
{
  // The address texts are not looked at for a dynamic set-up, but the MAC text is required in both
  // cases.
  const bool addressesOk =
      bDynamic || (s_isDottedQuad(cpIPAddress) && s_isDottedQuad(cpNetMask) && s_isDottedQuad(cpNetGateway));
  if (!addressesOk || !s_isMacText(cpMacAddress)) {
    log_me("T_ETHERNET_vHandleSaveNetworkInterfaceConfig: refused an address set-up that is not dotted quads and a MAC");
    return;
  }
  const std::string text = s_interfaceText(bDynamic, cpIPAddress, cpNetMask, cpNetGateway, cpMacAddress);
  // If the write fails, eth0 is not restarted and keeps running as it was.
  if (!s_writeWhole(HP_Path(kFileName), text)) {
    log_me("T_ETHERNET_vHandleSaveNetworkInterfaceConfig: cannot write %s", kFileName);
    return;
  }
  HP_System("/sbin/ifdown eth0");  // exit statuses are of no use here
  HP_System("/sbin/ifup eth0");
}

// ---------------------------------------------------------------------------------------------
// Addresses

static BOOLEAN s_ownAddress(U32* pu32Address)
{
  for (const char* name : kInterfaces)
    if (GSOCKET_bGetLocalAddress(pu32Address, name)) return TRUE;
  return FALSE;
}

// Readiness needs both a running link and an address. Success also switches the mode to network,
// while failure leaves the mode alone, so a lost link does not by itself bring back standalone.
static BOOLEAN s_ready(void)
{
  U32 flags = 0;
  // The alias is asked for its flags only when eth0 cannot be read; an eth0 that answers but is
  // not running means not ready.
  if (!GSOCKET_bGetInterfaceFlags(&flags, kInterfaces[0]) && !GSOCKET_bGetInterfaceFlags(&flags, kInterfaces[1]))
    return FALSE;
  U32 address;
  if (!(flags & IFF_RUNNING) || !s_ownAddress(&address)) return FALSE;
  g_eSystemDataMode = e_SystemNetworkMode;
  return TRUE;
}

// Polled ten times a second by several tasks: the check's interface requests open no socket.
BOOLEAN T_ETHERNET_bIsAddressReady(void)
{
  const BOOLEAN ready = s_ready();
  H_DATABASE_bUpdateValueBoolean(FCC("IERD"), ready, P_NORMAL);
  return ready;
}

BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress)
{
  U32 a = 0;
  const BOOLEAN ok = s_ownAddress(&a);
  snprintf(pcIPAddress, T_ETHERNET_IP_TEXT_BYTES, "%u.%u.%u.%u", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF,
           a >> 24);
  return ok;
}

// The array type takes only four-character keys. An item that is missing or invalid counts as
// FALSE.
static BOOLEAN s_flag(const char (&key)[5])
{
  BOOLEAN value = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC(key), &value, &valid, nullptr) && valid && value;
}

// Gives the second byte of the multicast address. A CHIRP kind shares the class of its plain kind,
// and the settings read here can move a stream to another class, so the result may change while
// the unit runs.
static U32 s_classOf(U32 eSource)
{
  enum { SOURCE_2D = 0, SOURCE_DI = 1, SOURCE_SI = 2, SOURCE_360 = 3, SOURCE_RADAR = 7, SOURCE_CHIRP = 8,
         SOURCE_CHIRP_DI = 9, SOURCE_CHIRP_SI = 10 };
  switch (eSource) {
    case SOURCE_2D:
    case SOURCE_CHIRP: return s_flag("SCFE") ? 5 : 0;
    case SOURCE_DI:
    case SOURCE_CHIRP_DI: {
      // This flag wins over the transducer: with it set the class is 6 even for transducer 26,
      // which otherwise gives 8.
      if (s_flag("SCIE")) return 6;
      U32 xdcr = 0;
      H_DATABASE_bFetchU32(FCC("SSTS"), &xdcr, nullptr, nullptr);
      return (xdcr == 26 || xdcr == 31 || xdcr == 36 || xdcr == 37) ? 8 : 2;
    }
    case SOURCE_SI:
    case SOURCE_CHIRP_SI: return s_flag("SCJE") ? 7 : 2;
    case SOURCE_360: return 4;
    case SOURCE_RADAR: return 1;
    default: return 9;
  }
}

void T_ETHERNET_vGetMulticastIpAddress(U32 eSource, U32* pu32MulticastIPAddress)
{
  *pu32MulticastIPAddress = 0;
  U32 a = 0;
  if (!s_ownAddress(&a)) return;
  *pu32MulticastIPAddress = 239u | s_classOf(eSource) << 8 | (a & 0xFFFF0000u);
}

BOOLEAN T_ETHERNET_bIsDynamic(void) { return s_flag("SIPD"); }

// Only stores the three values as settings; neither the interface file nor eth0 is touched.
void T_ETHERNET_vUpdateDynamicAddress(U32 u32IPAddress, U32 u32SubnetMask, U32 u32Gateway)
{
  H_DATABASE_bUpdateValueU32(FCC("SIPA"), u32IPAddress, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SIPM"), u32SubnetMask, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SIPG"), u32Gateway, P_NORMAL);
}

void T_ETHERNET_vCheckSystemDataMode(void)
{
  // The reset has to come before the check, which can only raise the mode to network. Without it
  // the mode would stay at network after the address is gone.
  g_eSystemDataMode = e_SystemStandaloneMode;
  T_ETHERNET_bIsAddressReady();
}

// Reports the stored mode without asking the interface again.
BOOLEAN T_ETHERNET_bIsSystemInStandaloneMode(void) { return g_eSystemDataMode == e_SystemStandaloneMode; }

BOOLEAN T_ETHERNET_bIsSystemInNetworkMode(void)
{
  const BOOLEAN ready = T_ETHERNET_bIsAddressReady();
  // Runs once for the first address found, and again only after eth::SetAddressSeen(false). The
  // menus are set up even when the conditions for 'SFEF' do not hold.
  if (ready && !s_bAddressSeen) {
    s_bAddressSeen = true;
    U32 state = 0;
    BOOLEAN valid = FALSE;
    if (s_flag("SITP") && H_DATABASE_bFetchU32(FCC("CCST"), &state, &valid, nullptr) && valid &&
        state != STATE_INLINE_TEST)
      H_DATABASE_bUpdateValueBoolean(FCC("SFEF"), TRUE, P_NORMAL);
    T_ETHERNET_vSetupNetworkMenus();
  }
  // Returns the mode rather than ready, so it can still be TRUE after the address is lost, until
  // the mode is reset.
  return g_eSystemDataMode == e_SystemNetworkMode;
}

// ---------------------------------------------------------------------------------------------
// The unit's identity

static BOOLEAN s_validU32(FOURCHARID id, U32* pu32Value)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, pu32Value, &valid, nullptr) && valid;
}

static const U32 MAC_PLACEHOLDER = 1;
static const U32 UNSET = 0xFFFFFFFFu;

// The placeholder's replacement from the date code and unit number, or 0 when either is unset.
static U32 s_fromSerialNumber(void)
{
  U32 unit = 0, date = 0;
  // Unit numbers 0, 1 and all ones count as not set, so units without a real number do not end up
  // with an identity made from one.
  if (!s_validU32(FCC("SENU"), &unit) || unit == 0 || unit == 1 || unit == UNSET) return 0;
  if (!s_validU32(FCC("SEDU"), &date) || date == 0 || date == UNSET) return 0;
  // A date code of 0x1234 and unit number 70000 (0x11170) give 0x341170: only the low byte and the
  // low 16 bits count, so the result fits in 24 bits.
  return (date & 0xFF) << 16 | (unit & 0xFFFF);
}

U32 T_ETHERNET_u32FormUnitIdentity(void)
{
  U32 mac = 0;
  const BOOLEAN valid = s_validU32(FCC("SMAC"), &mac);
  // Any valid value except the placeholder stands, even 0.
  if (valid && mac != MAC_PLACEHOLDER) return mac;
  // The serial number replaces only a stored placeholder. An invalid item skips this step and goes
  // straight to the address-based value.
  if (valid && (mac = s_fromSerialNumber()) != 0) {
    H_DATABASE_bUpdateValueU32(FCC("SMAC"), mac, P_NORMAL);
    return mac;
  }
  // No hardware address: 0, or on a PC given an address of its own, the address's last three bytes.
  // A stored placeholder is replaced too, so that nothing takes 1 for a unit's identity.
  H_DATABASE_bUpdateEverythingU32(FCC("SMAC"), HP_UDP_u32OwnAddress() >> 8, valid ? P_NORMAL : P_DEFAULT_SETTING,
                                  D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // Read back so that the caller gets what the database now holds.
  s_validU32(FCC("SMAC"), &mac);
  return mac;
}

void T_ETHERNET_vRegisterWithUi(void)
{
  // Static, so that the table handed over by pointer outlives this call.
  static const STARTUP_SCREEN_NETWORK network = {T_ETHERNET_bIsDynamic, T_ETHERNET_bIsAddressReady,
                                                 T_ETHERNET_vGetIPAddress};
  T_STARTUP_SCREENS_vSetNetwork(&network);
}
