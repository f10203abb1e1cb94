// The thumbnail list: one list of everything saved on the cards, snapshots (S%05d.DAT of
// "IMAGES" and "SNAPSHOT") and sonar recordings (R%05d.DAT of "RECORD"), dated entries newest
// first and the others by name, for the review screens. The finders the layers below call
// (t_mmc_nbr.h) are installed at start-up; a finder builds the list first when it is not valid.
// The loads and deletions run in the card task on its mail.
#pragma once

#include "l_types.h"
#include "t_mmc_nbr.h"

// Builds the list afresh from the cards whose slot flags say a card is present.
void T_MMC_vBuildThumbNailList(void);

// T_MMC_vLoadThumbnail (CMD_ID_LOAD_THUMBNAIL): the 48,032-byte thumbnail file into the slot's
// snapshot buffer in host order, bWrongSizeThumbnail set when it is missing or of another size,
// and the card's sizes. T_MMC_vLoadRecording (CMD_ID_LOAD_RECORDING): a recording's 64-byte
// header into the slot's recording buffer, and the card's sizes. Neither frees the name.
// T_MMC_vDelete (CMD_ID_DELETE_IMAGE): an entry by its full name, "all images" or
// "all recordings", with its files; the view task is told when it is done.
// (Declared in t_mmc_nbr.h.)

// The card slot of a full name ("/mnt/mmc0/..." or "/mnt/mmc1/..."), -1 for none.
S32 T_MMC_s32CardOfFullName(const char* pName);
