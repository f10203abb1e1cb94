// The start-up address editor: a dialog of the start-up task that sets how the unit gets its
// Ethernet address (dynamic or static) and edits a static address, mask and gateway one octet at
// a time; saving writes 'SIPD', 'SIPA', 'SIPM', 'SIPG' and mails the result to the Ethernet task.
// Also the address and MAC texts that the network code and the status pages show. Everything but
// the formatting runs in the start-up task.
#pragma once

#include "g_bmp.h"
#include "l_mbox.h"
#include "l_types.h"
#include "u_keyboard.h"
#include "u_view.h"

enum { T_STARTUP_EDIT_ADDRESS_TEXT_BYTES = 17 };

// CMD_ID_SAVE_IP_SETUP, to the Ethernet task: the three addresses as "%d.%d.%d.%d" (empty for a
// dynamic address).
typedef struct {
  GENERIC_MESSAGE header;
  BOOLEAN bChanged;
  BOOLEAN bDynamic;
  char sIPAddress[T_STARTUP_EDIT_ADDRESS_TEXT_BYTES];
  char sSubnetMask[T_STARTUP_EDIT_ADDRESS_TEXT_BYTES];
  char sDefaultGateway[T_STARTUP_EDIT_ADDRESS_TEXT_BYTES];
} MSG_SAVE_IP_SETUP;

typedef enum {
  IPA_EDIT_NONE = 0, IPA_EDIT_MODE = 1, IPA_EDIT_MODE_VALUE = 2, IPA_EDIT_ADDR = 3, IPA_EDIT_ADDR_VALUE = 4,
  IPA_EDIT_MASK = 5, IPA_EDIT_MASK_VALUE = 6, IPA_EDIT_GATE = 7, IPA_EDIT_GATE_VALUE = 8, IPA_EDIT_SAVE = 9,
  IPA_EDIT_STATE_COUNT = 10
} IPA_EDIT_STATE;

// Opens the editor on the stored set-up and takes the keys for M_STARTUP.
void T_STARTUP_EDIT_vIPAddressSetup(void);
// TRUE when the editor is open and consumed the key.
BOOLEAN T_STARTUP_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pKey);
// TRUE when a confirmation box is open and took the key; offered every key before the editor.
BOOLEAN T_STARTUP_EDIT_bHandleConfKeys(const MSG_KEY_CHANGE* pKey);
// Closes the editor if open (keys and layer given back).
void T_STARTUP_EDIT_vResetState(void);
BOOLEAN T_STARTUP_EDIT_bIsOpen(void);
// Draw functions of STARTUP_EDIT_LAYER and STARTUP_CONF_LAYER.
void T_STARTUP_EDIT_vRenderIPAddressSetup(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_STARTUP_EDIT_vRenderConf(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// An address (first octet in the most significant byte) as "%03d.%03d.%03d.%03d".
void T_STARTUP_EDIT_vFormatAddress(char* pBuffer, U32 u32Size, U32 u32Address);
// The same as "%d.%d.%d.%d".
void T_STARTUP_EDIT_vFormatAddressLinux(char* pBuffer, U32 u32Size, U32 u32Address);
// The MAC address: the vendor prefix 00:00:00, then the low three bytes of 'SMAC', as "%02x".
void T_STARTUP_EDIT_vFormatMACAddress(char* pBuffer, U32 u32Size);

// Test view of the editor: its focus, octet position, mode and the three texts.
IPA_EDIT_STATE T_STARTUP_EDIT_eFocus(void);
S32 T_STARTUP_EDIT_s32Position(void);
const char* T_STARTUP_EDIT_pcText(U32 u32Row);  // 0 address, 1 mask, 2 gateway
BOOLEAN T_STARTUP_EDIT_bDynamic(void);
BOOLEAN T_STARTUP_EDIT_bConfirmShown(void);
