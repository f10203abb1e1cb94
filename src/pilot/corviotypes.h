// Message bodies of the autopilot link that several modules share, and their descriptors.
#pragma once

#include "datatype.h"
#include "l_types.h"
#include "u_kxcrypt.h"

// The body of GMSG_ID_CORVIO_COMMAND, both ways: a CORVIO_CMD number and two parameters.
typedef struct {
  U32 u32Command;
  U32 u32CmdParam1;
  U32 u32CmdParam2;
} GMSG_CORVIO_CMD;

// The clear command body (a structure of version 1), and the same body carried encrypted.
extern const G_DATA_TYPE uDT_CORVIO_COMMAND;
extern const G_DATA_TYPE DT_CORVIO_COMMAND;
// KXCRYPT_AUTH as its 48 raw bytes.
extern const G_DATA_TYPE DT_CORVIO_AUTH;
