#include "corviotypes.h"

static const G_DATA_TYPE* const s_commandMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE uDT_CORVIO_COMMAND = G_DATATYPE_STRUCT(uDT_CORVIO_COMMAND, GMSG_CORVIO_CMD, s_commandMembers);

static const G_DATA_TYPE* const s_encryptedCommand[] = {&uDT_CORVIO_COMMAND, nullptr};
const G_DATA_TYPE DT_CORVIO_COMMAND = KXCRYPT_DATATYPE(DT_CORVIO_COMMAND, s_encryptedCommand);

static_assert(sizeof(KXCRYPT_AUTH) == 48, "the authentication body is its 48 bytes");
const G_DATA_TYPE DT_CORVIO_AUTH =
    G_DATATYPE_STANDARD(DT_CORVIO_AUTH, G_DF_OPAQUE, G_DU_NONE, 0, sizeof(KXCRYPT_AUTH), 4, nullptr);

static const G_DATA_TYPE* const s_registerMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_CORVIO_REGISTER = G_DATATYPE_STRUCT(DT_CORVIO_REGISTER, GMSG_CORVIO_REGISTER, s_registerMembers);

static const G_DATA_TYPE* const s_swupdMembers[] = {&DT_UNSIGNED8, &DT_UNSIGNED8, &DT_UNSIGNED16, nullptr};
const G_DATA_TYPE DT_CORVIO_SWUPD = G_DATATYPE_STRUCT(DT_CORVIO_SWUPD, GMSG_CORVIO_SWUPD, s_swupdMembers);

static const G_DATA_TYPE* const s_dbconfigMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_CORVIO_DBCONFIG = G_DATATYPE_STRUCT(DT_CORVIO_DBCONFIG, GMSG_CORVIO_DBCONFIG, s_dbconfigMembers);

static const G_DATA_TYPE* const s_itemsMembers[] = {&DT_CORVIO_DBCONFIG, nullptr};
static const G_DATA_TYPE s_DT_CORVIO_CONFIG_ITEMS = G_DATATYPE_STANDARD(
    s_DT_CORVIO_CONFIG_ITEMS, G_DF_DYNAMIC_ARRAY, G_DU_NONE, 0, sizeof(G_DYNAMIC_ARRAY), alignof(G_DYNAMIC_ARRAY),
    s_itemsMembers);
static const G_DATA_TYPE* const s_cfglistMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &s_DT_CORVIO_CONFIG_ITEMS,
                                                      nullptr};
const G_DATA_TYPE DT_CORVIO_CFGLIST = G_DATATYPE_STRUCT(DT_CORVIO_CFGLIST, GMSG_CORVIO_CFGLIST, s_cfglistMembers);

static const G_DATA_TYPE* const s_statusMembers[] = {&DT_UNSIGNED8, &DT_UNSIGNED8,  &DT_UNSIGNED8, &DT_UNSIGNED8,
                                                     &DT_UNSIGNED8, &DT_UNSIGNED16, nullptr};
const G_DATA_TYPE DT_CORVIO_STATUS = G_DATATYPE_STRUCT(DT_CORVIO_STATUS, GMSG_CORVIO_STATUS, s_statusMembers);

static const G_DATA_TYPE* const s_nameMembers[] = {&DT_UNSIGNED16, nullptr};
static const G_DATA_TYPE s_DT_TRAILIX_NAME =
    G_DATATYPE_STANDARD(s_DT_TRAILIX_NAME, G_DF_FIXED_ARRAY, G_DU_NONE, 0, sizeof(U16[12]), alignof(U16), s_nameMembers);
static const G_DATA_TYPE* const s_pointMembers[] = {&DT_SIGNED32, nullptr};
static const G_DATA_TYPE s_DT_TRAILIX_POINTS = G_DATATYPE_STANDARD(
    s_DT_TRAILIX_POINTS, G_DF_DYNAMIC_ARRAY, G_DU_NONE, 0, sizeof(G_DYNAMIC_ARRAY), alignof(G_DYNAMIC_ARRAY), s_pointMembers);
static const G_DATA_TYPE* const s_trailixMembers[] = {
    &DT_UNSIGNED32, &s_DT_TRAILIX_NAME, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED16,
    &DT_UNSIGNED8,  &DT_UNSIGNED8,      &DT_UNSIGNED16, &DT_UNSIGNED16, &DT_UNSIGNED32, &DT_UNSIGNED32,
    &DT_UNSIGNED32, &DT_UNSIGNED32,     &DT_UNSIGNED32, &DT_SIGNED32,   &DT_SIGNED32,   &s_DT_TRAILIX_POINTS,
    nullptr};
const G_DATA_TYPE uDT_CRVO_U_TRAILIX = G_DATATYPE_STRUCT(uDT_CRVO_U_TRAILIX, GMSG_CRVO_U_TRAILIX, s_trailixMembers);

static const G_DATA_TYPE* const s_encryptedTrailix[] = {&uDT_CRVO_U_TRAILIX, nullptr};
const G_DATA_TYPE DT_CRVO_U_TRAILIX = KXCRYPT_DATATYPE(DT_CRVO_U_TRAILIX, s_encryptedTrailix);

static const G_DATA_TYPE* const s_opstatusMembers[] = {&DT_UNSIGNED32, &DT_SIGNED32,   &DT_SIGNED32,   &DT_UNSIGNED32,
                                                       &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE DT_CORVIO_OPSTATUS = G_DATATYPE_STRUCT(DT_CORVIO_OPSTATUS, GMSG_CORVIO_OPSTATUS, s_opstatusMembers);
