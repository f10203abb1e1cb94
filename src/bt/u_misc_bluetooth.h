// The other share of the Bluetooth subsystem as the driver uses it: the Bluetooth remote's scan
// flag and the unit's identity texts.
#pragma once

#include "l_types.h"
#include "model.h"

// Writes 'IBTS' (an accessory scan runs) with bEnable at priority 2.
void T_BTREMOTE_vScanEnable(BOOLEAN bEnable);
// The unit's model name (from 'SMDL'): adapter name, inquiry data, accessory identity.
const char* U_MISC_BLUETOOTH_pcFetchModelName(void);
// The unit's serial number, "%05d%02d%04d" of its three identity items.
const char* U_MISC_BLUETOOTH_pcFetchSerialNumber(void);

// The accessory identity values the unit hands a phone during iAP2 identification, and the
// unit's own Bluetooth address. Texts stay valid until the calling thread calls the same
// function again; byte groups set *iLength and point at a buffer of the calling thread.

// The maker and the external-accessory protocol the unit names (the protocol name has exactly
// the 20 characters the protocol group holds).
inline constexpr char U_MISC_BLUETOOTH_MANUFACTURER[] = "Ornax Marine Systems";
inline constexpr char U_MISC_BLUETOOTH_PROTOCOL_NAME[] = "org.ornax.unitlink.1";

// The unit's model from 'SMDL'; MODEL_DEFAULT when the item is missing or names no model.
MODEL_TYPE U_MISC_BLUETOOTH_eFetchModelNumber(void);
// The same text as U_MISC_BLUETOOTH_pcFetchModelName.
const char* U_MISC_BLUETOOTH_pcFetchUnitName(void);
const char* U_MISC_BLUETOOTH_pcFetchManufacturerName(void);
// The current software version's text.
const char* U_MISC_BLUETOOTH_pcFetchFirmwareVersion(void);
// 'CREV' as "%d"; "1.0." when it is 0, "1.0" when there is none.
const char* U_MISC_BLUETOOTH_pcFetchHardwareVersion(void);
// None: *iLength 0.
const U8* U_MISC_BLUETOOTH_pu8FetchExternalAccessoryMessageIDs(int* iLength);
// The session start and stop messages 0xEA00, 0xEA01, big-endian: *iLength 4.
const U8* U_MISC_BLUETOOTH_pu8FetchDeviceMessageIDs(int* iLength);
// The unit provides no power: one byte 0.
const U8* U_MISC_BLUETOOTH_pu8FetchPowerProvidingCapability(int* iLength);
// It draws none: 0 as 16 bits.
const U8* U_MISC_BLUETOOTH_pu8MaximumCurrentDrawnFromDevice(int* iLength);
// The protocol group: identifier 1, U_MISC_BLUETOOTH_PROTOCOL_NAME, match action 0 (35 bytes).
const U8* U_MISC_BLUETOOTH_pu8SupportedExternalAccessoryProtocol(int* iLength);
// "en", both.
const char* U_MISC_BLUETOOTH_pcFetchCurrentLanguage(void);
const char* U_MISC_BLUETOOTH_pcFetchSupportedLanguages(void);
// The Bluetooth transport component: identifier 1, "Bluetooth", iAP2 connections, the own
// address most significant byte first (34 bytes).
const U8* U_MISC_BLUETOOTH_pu8BluetoothTransportComponent(int* iLength);
// The last local adapter that is listed, readable and flagged 0x100 (its address read by
// command when it reports zero), most significant byte first into pcAddress; six zero bytes
// when no adapter answers (logged). Always TRUE.
BOOLEAN U_MISC_BLUETOOTH_bFetchMyBluetoothMACAddress(char* pcAddress);
