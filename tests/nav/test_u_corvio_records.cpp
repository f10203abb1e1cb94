// The autopilot's senders that carry a navigation record: what their mail's block holds.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h_memory.h"
#include "lsvc_fixture.h"
#include "u_corvio.h"
#include "u_corvio_records.h"

namespace {

// A copy of one message, which stays valid after the message and its data are freed. The block is
// empty if the message carried no data.
struct Mail {
  U32 cmd;
  std::vector<U8> block;
};

// Empties the mailbox. blockSize must not exceed the record the senders attached, because that
// many bytes are read whatever the command is; 0 only discards the mail.
std::vector<Mail> TakeMail(size_t blockSize)
{
  std::vector<Mail> out;
  while (RTXCMSG* r = L_MBOX_Receive(M_CORVIO)) {
    CORVIO_DATA_MSG* m = (CORVIO_DATA_MSG*)r;
    Mail mail{m->eCorvioCmd, {}};
    if (m->pMsgData) mail.block.assign((const U8*)m->pMsgData, (const U8*)m->pMsgData + blockSize);
    out.push_back(mail);
    // The receiver owns both the data and the mail. The data goes first, since its pointer is
    // stored in the mail.
    H_MEMORY_vFree(m->pMsgData);
    H_MEMORY_vDumpMail(r);
  }
  return out;
}

class CorvioRecords : public ::testing::Test {
 protected:
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    TakeMail(0);
  }
};

TEST_F(CorvioRecords, APathKeepsAtMostTheTrailixPointsAndTwelveCharactersOfItsName)
{
  std::vector<POINT> path(400);
  for (size_t i = 0; i < path.size(); i++) path[i] = POINT{(S32)i, -(S32)i};
  char name[] = "Contour 12345678";
  U_CORVIO_vFollowContour(path.data(), (U32)path.size(), name);
  U_CORVIO_vExtendFTContour(path.data(), 3);
  // A null path still posts its command, with a count of 0 despite the 5 passed.
  U_CORVIO_vOffsetFTContour(nullptr, 5);
  const std::vector<Mail> mail = TakeMail(sizeof(TRAILIX));
  ASSERT_EQ(3u, mail.size());
  const U32 cmds[] = {KX_CMD_START_FTC, KX_CMD_EXTEND_FTC, KX_CMD_OFFSET_FTC};
  const U32 counts[] = {NAV_TRAILIX_POINTS, 3, 0};
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(cmds[i], mail[i].cmd);
    // TakeMail copies exactly the size it was given, so this shows that a block was attached, not
    // how large it was. The cast below depends on it.
    ASSERT_EQ(sizeof(TRAILIX), mail[i].block.size());
    const TRAILIX* t = (const TRAILIX*)mail[i].block.data();
    EXPECT_EQ(counts[i], t->tHeader.nCount) << i;
    if (i == 0) {
      // Twelve characters fill the name field and leave no terminator, so it is read by length.
      EXPECT_EQ(std::string("Contour 1234"), std::string(t->tHeader.sName, NAV_NAME_SIZE));
      EXPECT_EQ(351, t->aTrackPoints[351].x);
    } else {
      EXPECT_EQ('\0', t->tHeader.sName[0]) << "only a follow is named";
    }
  }
}

TEST_F(CorvioRecords, ADeleteCarriesACopyOfTheRecordAndNothingGoesForNone)
{
  WAYPOINT w = {};
  w.u8Icon = 71;
  memcpy(w.sName, "Dock", 4);
  U_CORVIO_vDeleteWaypoint(&w);
  w.u8Icon = 3;  // the copy is the record as it was when posted
  U_CORVIO_vDeleteWaypoint(nullptr);
  U_CORVIO_vDeleteTrailix(nullptr);
  std::vector<Mail> mail = TakeMail(sizeof(WAYPOINT));
  // Three deletes were called but only one mail arrives: a null record posts nothing.
  ASSERT_EQ(1u, mail.size());
  EXPECT_EQ((U32)KX_CMD_DELETE_WAYPOINT, mail[0].cmd);
  EXPECT_EQ(71, ((const WAYPOINT*)mail[0].block.data())->u8Icon);

  TRAILIX* t = (TRAILIX*)calloc(1, sizeof(TRAILIX));
  t->tHeader.nCount = 2;
  t->aTrackPoints[1] = POINT{5, 6};
  U_CORVIO_vDeleteTrailix(t);
  // The record is freed before the mail is read, so the check of point 1 relies on the message
  // holding its own copy.
  free(t);
  mail = TakeMail(sizeof(TRAILIX));
  ASSERT_EQ(1u, mail.size());
  EXPECT_EQ((U32)KX_CMD_DELETE_TRAILIX, mail[0].cmd);
  EXPECT_EQ(6, ((const TRAILIX*)mail[0].block.data())->aTrackPoints[1].y);
}

}  // namespace
