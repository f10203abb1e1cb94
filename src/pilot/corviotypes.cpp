#include "corviotypes.h"

static const G_DATA_TYPE* const s_commandMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE uDT_CORVIO_COMMAND = G_DATATYPE_STRUCT(uDT_CORVIO_COMMAND, GMSG_CORVIO_CMD, s_commandMembers);

static const G_DATA_TYPE* const s_encryptedCommand[] = {&uDT_CORVIO_COMMAND, nullptr};
const G_DATA_TYPE DT_CORVIO_COMMAND = KXCRYPT_DATATYPE(DT_CORVIO_COMMAND, s_encryptedCommand);

static_assert(sizeof(KXCRYPT_AUTH) == 48, "the authentication body is its 48 bytes");
const G_DATA_TYPE DT_CORVIO_AUTH =
    G_DATATYPE_STANDARD(DT_CORVIO_AUTH, G_DF_OPAQUE, G_DU_NONE, 0, sizeof(KXCRYPT_AUTH), 4, nullptr);
