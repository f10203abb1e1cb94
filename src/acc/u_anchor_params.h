// The parameter records of the commands both anchor generations send alike: each sets the mask
// bits of the fields it fills, and nothing else.
#pragma once

#include <cstring>

#include "anchortypes.h"

namespace anchor_params {

inline varekParams One(int bit)
{
  varekParams p{};
  p.eVarekParamMask = VAREK_PARAM(bit);
  return p;
}
// One field and its bit; two fields and their bits.
template <typename A>
varekParams One(int bit, A varekParams::*field, A value)
{
  varekParams p = One(bit);
  p.*field = value;
  return p;
}
template <typename A, typename B>
varekParams Two(int bitA, A varekParams::*fieldA, A a, int bitB, B varekParams::*fieldB, B b)
{
  varekParams p = One(bitA, fieldA, a);
  p.eVarekParamMask |= VAREK_PARAM(bitB);
  p.*fieldB = b;
  return p;
}

inline varekParams Mode(varekModeType e) { return One(varekParamBitMode, &varekParams::eMode, e); }
inline varekParams Target(varekTargetType e) { return One(varekParamBitTarget, &varekParams::eTarget, e); }
inline varekParams PairingEvent(varekPairingEvent e) { return One(varekParamBitPairingEvent, &varekParams::ePairingEvent, e); }
inline varekParams Designation(varekDesignationType e) { return One(varekParamBitDesignation, &varekParams::eDesignation, e); }
inline varekParams NumBytes(int n) { return One(varekParamBitNumBytes, &varekParams::nNumBytes, n); }
inline varekParams Port(int n) { return One(varekParamBitPort, &varekParams::nPort, n); }
inline varekParams Leds(varekLedType eLedType, varekIntensityType eLedIntensity)
{
  return Two(varekParamBitLedType, &varekParams::eLedType, eLedType, varekParamBitLedIntensity, &varekParams::eLedIntensity,
             eLedIntensity);
}
inline varekParams AccessoryPower(varekTargetType eTarget, varekPowerType ePower)
{
  return Two(varekParamBitTarget, &varekParams::eTarget, eTarget, varekParamBitAccessoryPower, &varekParams::eAccessoryPower,
             ePower);
}
// Deploy and retract: the target and whether the key is held.
inline varekParams TargetHeld(varekTargetType eTarget, BOOLEAN bHeld)
{
  return Two(varekParamBitTarget, &varekParams::eTarget, eTarget, varekParamBitHeld, &varekParams::bHeld, bHeld);
}
inline varekParams ManualMode(varekTargetType eTarget, BOOLEAN bEnable)
{
  return Two(varekParamBitTarget, &varekParams::eTarget, eTarget, varekParamBitEnable, &varekParams::bEnable, bEnable);
}
inline varekParams Challenge(int key, U64 challenge)
{
  return Two(varekParamBitEncryptionKey, &varekParams::nKey, key, varekParamBitData, &varekParams::u64AuthData, challenge);
}
inline varekParams MacAddress(const BD_ADDR_t* pBdMacAddress)
{
  varekParams p = One(varekParamBitMacAddress);
  memcpy(&p.tBdMacAddress, pBdMacAddress, sizeof p.tBdMacAddress);
  return p;
}

}  // namespace anchor_params
