// What the application installs between libraries that cannot call each other: the accessory
// view's radar row is given the chirp radar's serial number, none before the radar reported it.
#include <gtest/gtest.h>

#include "u_acc_seam.h"
#include "u_radar.h"
#include "u_radar_server_chirp.h"

TEST(AppSeams, TheAccessoryViewIsGivenTheChirpRadarsSerialNumber)
{
  U_RADAR_SERVER_CHIRP_vResetForTest();
  char serial[64] = "x";
  EXPECT_FALSE(U_ACC_SEAM_bRadarSerial(serial, sizeof serial)) << "no chirp radar reported";
  const U8 sn[16] = {'Q', 'R', '2', '4', '0', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Z'};
  U_RADAR_SERVER_CHIRP_vUpdateSerialNumber(sn);
  U_RADAR_SERVER_CHIRP_vUpdateModelCode(RADAR_MODEL_CHIRP);
  ASSERT_TRUE(U_ACC_SEAM_bRadarSerial(serial, sizeof serial));
  EXPECT_STREQ(serial, "QR2400123456789Z");
  char small[5];
  ASSERT_TRUE(U_ACC_SEAM_bRadarSerial(small, sizeof small));
  EXPECT_STREQ(small, "QR24");
  U_RADAR_SERVER_CHIRP_vResetForTest();
}
