// Inside the newer anchors' module: the handlers by method and the callback call by kind.
#pragma once

#include "u_anchor_side.h"
#include "u_bluetooth_anchor.h"

// The newer generation's pending replies, ids, hook and identity.
AnchorSide& U_BLUETOOTH_ANCHOR_rSide(void);

// Every method, in the order of varekMethod (the first generation knows the first 27): its name with a capital first letter, the callback
// kind its replies answer, whether it has notifications, and whether its reply and its command
// handler are the plain ones (PLAIN) or their own (OWN: the series, the two commands answered).
#define VAREK_METHODS_FIRST(X)                                                  \
  X(SetVarekMode, Result, 0, PLAIN, PLAIN)                                  \
  X(GetVarekMode, Mode, 0, PLAIN, PLAIN)                                    \
  X(NotifyVarekMode, Mode, 1, PLAIN, PLAIN)                                 \
  X(DeployVarek, Result, 0, PLAIN, PLAIN)                                   \
  X(RetractVarek, Result, 0, PLAIN, PLAIN)                                  \
  X(PauseVarek, Result, 0, PLAIN, PLAIN)                                    \
  X(GetVarekState, State, 0, PLAIN, PLAIN)                                  \
  X(NotifyVarekState, State, 1, PLAIN, PLAIN)                               \
  X(GetVarekDepth, Depth, 0, PLAIN, PLAIN)                                  \
  X(NotifyVarekDepth, Depth, 1, PLAIN, PLAIN)                               \
  X(SetVarekLeds, Result, 0, PLAIN, PLAIN)                                  \
  X(GetVarekLeds, Leds, 0, PLAIN, PLAIN)                                    \
  X(NotifyVarekLeds, Leds, 1, PLAIN, PLAIN)                                 \
  X(CycleVarekLeds, Result, 0, PLAIN, PLAIN)                                \
  X(SetAccessoryPower, Result, 0, PLAIN, PLAIN)                             \
  X(GetAccessoryPower, AccessoryPower, 0, PLAIN, PLAIN)                     \
  X(NotifyAccessoryPower, AccessoryPower, 1, PLAIN, PLAIN)                  \
  X(PairingEvent, Result, 0, PLAIN, PLAIN)                                  \
  X(SetVarekDesignation, Result, 0, PLAIN, PLAIN)                           \
  X(ReverseVarekDesignation, Result, 0, PLAIN, PLAIN)                       \
  X(SetManualMode, Result, 0, PLAIN, PLAIN)                                 \
  X(ForgetDevice, Result, 0, PLAIN, PLAIN)                                  \
  X(GetDeviceInfo, DeviceInfo, 0, OWN, OWN)                                 \
  X(StartSwUpdate, SwUpdate, 0, OWN, PLAIN)                                 \
  X(QueryPort, DeviceInfo, 0, PLAIN, PLAIN)                                 \
  X(DisconnectPort, DeviceInfo, 0, PLAIN, PLAIN)                            \
  X(AuthChallenge, Authentication, 0, PLAIN, OWN)

// The methods only the newer generation knows.
#define VAREK_METHODS_LATER(X)                                                     \
  X(ConnectToFactoryTest, Result, 0, PLAIN, PLAIN)                          \
  X(SetAnchorSpeed, Result, 0, PLAIN, PLAIN)                                \
  X(GetAnchorSpeed, Speed, 0, PLAIN, PLAIN)                                 \
  X(NotifyAnchorSpeed, Speed, 1, PLAIN, PLAIN)                              \
  X(SetMediumSpeed, Result, 0, PLAIN, PLAIN)                                \
  X(GetMediumSpeed, MediumSpeed, 0, PLAIN, PLAIN)                           \
  X(NotifyMediumSpeed, MediumSpeed, 1, PLAIN, PLAIN)                        \
  X(SetLowSpeed, Result, 0, PLAIN, PLAIN)                                   \
  X(GetLowSpeed, LowSpeed, 0, PLAIN, PLAIN)                                 \
  X(NotifyLowSpeed, LowSpeed, 1, PLAIN, PLAIN)                              \
  X(SetHighSpeed, Result, 0, PLAIN, PLAIN)                                  \
  X(GetHighSpeed, HighSpeed, 0, PLAIN, PLAIN)                               \
  X(NotifyHighSpeed, HighSpeed, 1, PLAIN, PLAIN)                            \
  X(SetDeploySensitivity, Result, 0, PLAIN, PLAIN)                          \
  X(GetDeploySensitivity, DeploySensitivity, 0, PLAIN, PLAIN)               \
  X(NotifyDeploySensitivity, DeploySensitivity, 1, PLAIN, PLAIN)            \
  X(SetDeploySensitivityRight, Result, 0, PLAIN, PLAIN)                     \
  X(GetDeploySensitivityRight, DeploySensitivityRight, 0, PLAIN, PLAIN)     \
  X(NotifyDeploySensitivityRight, DeploySensitivityRight, 1, PLAIN, PLAIN)  \
  X(SetStowSensitivity, Result, 0, PLAIN, PLAIN)                            \
  X(GetStowSensitivity, StowSensitivity, 0, PLAIN, PLAIN)                   \
  X(NotifyStowSensitivity, StowSensitivity, 1, PLAIN, PLAIN)                \
  X(SetStowSensitivityRight, Result, 0, PLAIN, PLAIN)                       \
  X(GetStowSensitivityRight, StowSensitivityRight, 0, PLAIN, PLAIN)         \
  X(NotifyStowSensitivityRight, StowSensitivityRight, 1, PLAIN, PLAIN)      \
  X(SetActiveAnchoring, Result, 0, PLAIN, PLAIN)                            \
  X(GetActiveAnchoring, ActiveAnchoring, 0, PLAIN, PLAIN)                   \
  X(NotifyActiveAnchoring, ActiveAnchoring, 1, PLAIN, PLAIN)                \
  X(GetLogCount, LogCount, 0, PLAIN, PLAIN)                                 \
  X(ReadLog, ReadLog, 0, OWN, PLAIN)                                        \
  X(EraseLogs, Result, 0, PLAIN, PLAIN)                                     \
  X(SetDatabaseItem, Result, 0, PLAIN, PLAIN)                               \
  X(GetDatabaseItem, Fcid, 0, PLAIN, PLAIN)                                 \
  X(NotifyDatabaseItem, Fcid, 1, PLAIN, PLAIN)                              \
  X(ResetFactoryDefaults, Result, 0, PLAIN, PLAIN)

// Joins the two lists into one, so a row's place is its method number: SetVarekMode is 0,
// AuthChallenge 26, ConnectToFactoryTest 27 and ResetFactoryDefaults 61. The dispatch table is
// filled from this list by position and read by method number, so a row moved or put in the middle
// without the same change in varekMethod sends messages to another method's handler, and the
// compiler says nothing. With rows missing at the end, the last cells are null. X is the name of a
// macro taking five arguments, and a new method needs all five, as the handler macros paste them
// into names.
#define VAREK_METHODS(X) VAREK_METHODS_FIRST(X) VAREK_METHODS_LATER(X)
