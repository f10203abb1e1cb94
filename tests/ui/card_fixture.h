// Card directories of the host root for the card module's list (in the ui tests the small one of
// card_list.cpp, in the card tests the card module's own) and the review: snapshot thumbnails,
// recording headers and beam files written byte by byte, as the unit writes them.
#pragma once

#include <stdio.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "h_memory.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "t_mmc_nbr.h"
#include "t_view_review.h"

namespace card_test {

inline std::string Real(const std::string& board) { return HP_Path(board.c_str()); }

inline void WriteBytes(const std::string& board, const std::vector<unsigned char>& b)
{
  std::filesystem::create_directories(std::filesystem::path(Real(board)).parent_path());
  FILE* f = fopen(Real(board).c_str(), "wb");
  ASSERT_NE(f, nullptr) << board;
  if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

inline void Put32(std::vector<unsigned char>& b, size_t at, unsigned v)
{
  b[at] = (unsigned char)(v >> 24), b[at + 1] = (unsigned char)(v >> 16), b[at + 2] = (unsigned char)(v >> 8);
  b[at + 3] = (unsigned char)v;
}

// A thumbnail file; date 0 means no waypoint. Every pixel has the given colour.
inline void WriteThumb(const std::string& board, unsigned date, size_t bytes = THUMB_FILE_BYTES,
                       unsigned short color = 0xF800)
{
  std::vector<unsigned char> b(bytes, 0);
  if (bytes >= 32) {
    b[1] = date != 0;
    Put32(b, 8, date);
  }
  for (size_t i = 32; i + 1 < bytes; i += 2) b[i] = (unsigned char)(color >> 8), b[i + 1] = (unsigned char)color;
  WriteBytes(board, b);
}

struct Recording {
  unsigned pings = 1000, pingBytes = 2048, totalMs = 60000, firstMs = 100, mask = 0x13000001, date = 0;
  size_t headerBytes = RECORD_HEADER_BYTES;
};

inline void WriteRecordHeader(const std::string& board, const Recording& r)
{
  std::vector<unsigned char> b(RECORD_HEADER_BYTES, 0);
  b[0] = 0xC1;
  b[3] = r.date != 0;
  Put32(b, 20, r.date);
  snprintf((char*)b.data() + 32, 12, "%s", "R00001.SON");
  Put32(b, 44, r.pings);
  Put32(b, 48, r.totalMs);
  Put32(b, 52, r.pingBytes);
  Put32(b, 56, r.firstMs);
  Put32(b, 60, r.mask);
  b.resize(r.headerBytes);
  WriteBytes(board, b);
}

// Beam 0's data and index files beside a header "<folder>.DAT".
inline void WriteBeam(const std::string& folder, size_t dataBytes, size_t indexBytes)
{
  WriteBytes(folder + "/B000.SON", std::vector<unsigned char>(dataBytes, 0x21));
  WriteBytes(folder + "/B000.IDX", std::vector<unsigned char>(indexBytes, 0));
}

// A slot's card as the card task announces it ('CSD0' / 'CSD1'), for the list.
inline void SetCardPresent(U8 slot, BOOLEAN bPresent)
{
  H_DATABASE_bUpdateEverythingBoolean(slot == 0 ? FCC("CSD0") : FCC("CSD1"), bPresent, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
  T_MMC_vInvalidateThumbNailList();
}

// Empties both cards and marks them present.
inline void FreshCards()
{
  display_test::StartServices();
  for (int s = 0; s < 2; s++) {
    std::string root = Real("/mnt/mmc" + std::to_string(s));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    SetCardPresent((U8)s, TRUE);
  }
}

// Handles the mail queued for the card task as far as the list's module does: the loads and
// deletions; a screen dump leaves its thumbnail as the next snapshot of card 0.
inline void PumpCard()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_MMC)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_LOAD_THUMBNAIL || g->Cmd == CMD_ID_LOAD_RECORDING) {
      MSG_LOAD_THUMBNAIL* t = (MSG_LOAD_THUMBNAIL*)g;
      if (g->Cmd == CMD_ID_LOAD_THUMBNAIL) T_MMC_vLoadThumbnail(t->pFilename, t->pThumbnailDestination);
      else T_MMC_vLoadRecording(t->pFilename, t->pThumbnailDestination);
      H_MEMORY_vFree(t->pFilename);
    } else if (g->Cmd == CMD_ID_DELETE_IMAGE) {
      T_MMC_vDelete(((MSG_DELETE_IMAGE*)g)->FileName);
    } else if (g->Cmd == CMD_ID_LOAD_BMP) {
      H_MEMORY_vFree(((MSG_LOAD_BITMAP*)g)->pFileName);
    } else if (g->Cmd == CMD_ID_SCREEN_DUMP) {
      S32 last = 0;
      H_DATABASE_bFetchS32(FCC("SFID"), &last, nullptr, nullptr);
      char name[48];
      snprintf(name, sizeof name, "/mnt/mmc0/SNAPSHOT/S%05d.DAT", (int)(last + 1));
      WriteThumb(name, 0);
      H_DATABASE_bUpdateValueS32(FCC("SFID"), last + 1, P_NORMAL);
      T_MMC_vInvalidateThumbNailList();
      L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
      T_VIEW_vSnapshotSaveComplete();
    }
    H_MEMORY_vDumpMail(m);
  }
}

}  // namespace card_test
