// The first-generation anchors' protocol: apiver 1 only, its shorter tables, deploy without the
// held key, its 32-entry table without wildcards, its own ids, NAKs, and the unit's answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hp_path.h"
#include "temp_dir.h"
#include "u_authentication.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_varek.h"

namespace {

// From BD_ADDR0 up, so the text form is 00:11:22:33:44:55, the address used in the forgetDevice
// texts.
const varekAddress kVarek = {{0x55, 0x44, 0x33, 0x22, 0x11, 0x00}, 4};
std::vector<std::string> g_older;

// Composes what the module hands over and keeps the text. A failed compose is kept as "<-1>",
// which lets a test tell it from a message that was never handed over.
int OlderCapture(varekMessage* m, void*)
{
  U8 buffer[1024];
  const int n = U_BLUETOOTH_VAREK_nComposeVarekMessage(m, buffer, sizeof buffer);
  g_older.push_back(n < 0 ? "<-1>" : std::string((const char*)buffer, (size_t)n));
  return 1;
}

int OlderParse(const std::string& text, varekMessage* msg)
{
  return U_BLUETOOTH_VAREK_nParseVarekMessage(&kVarek, (const U8*)text.c_str(), (int)text.size(), msg);
}

// The -2 marks a text the parser refused. Otherwise the executor's own result is passed on, which
// for a matched reply is what the command's callback returned.
int OlderReceive(const std::string& text)
{
  varekMessage msg;
  if (OlderParse(text, &msg) != 0) return -2;
  return U_BLUETOOTH_VAREK_nExecuteVarekMessage(&msg);
}

struct OlderSeen {
  int calls = 0;
  varekMsgType type = varekMsgUnknown;
  varekResultCode result = varekResultUnknown;
  // Preset to 99, so that a varekStateHome seen later must have been delivered by the callback.
  int left = 99, right = 99;
};

int OlderOnState(varekAddress*, U32, varekMsgType t, varekMethod, varekResultCode r, varekStateType l, varekStateType rt, void* c)
{
  OlderSeen* s = (OlderSeen*)c;
  s->calls++, s->type = t, s->result = r, s->left = l, s->right = rt;
  // An unusual value on purpose: when OlderReceive returns 3, the callback was reached and its
  // result was passed up.
  return 3;
}

class OlderAnchor : public ::testing::Test {
 protected:
  void SetUp() override
  {
    U_BLUETOOTH_VAREK_vResetForTest();
    // The newer module is reset as well, because one test sends through both and relies on where
    // each numbering starts.
    U_BLUETOOTH_ANCHOR_vResetForTest();
    U_BLUETOOTH_VAREK_nSetVarekControlMsgCallback(OlderCapture, nullptr);
    g_older.clear();
  }
  void TearDown() override { U_BLUETOOTH_VAREK_vResetForTest(); }
};

// The opening of a message up to its type, left unfinished; each case adds the type and the rest.
const char* kHead1 = R"({"apiver":1,"id":5,"type":)";

TEST_F(OlderAnchor, ParsesOnlyItsOwnGeneration)
{
  // The refused names, such as varekModeAutoBottom, varekStateDeployingBreak, varekResultBusy and
  // getLogCount, are missing from this generation's tables. An empty output object is refused
  // where null is accepted, because an object must bring its mode. A deployVarek command is taken
  // only with a null input, and an address must be complete text.
  const struct {
    std::string text;
    int result;
  } cases[] = {
      {std::string(kHead1) + R"("varekMsgRsp","method":"getVarekMode","result":"varekResultSuccess","output":{"mode":"varekModeSoftBottom"}})", 0},
      {R"({"apiver":2,"id":5,"type":"varekMsgRsp","method":"getVarekMode","result":"varekResultSuccess","output":{"mode":"varekModeSoftBottom"}})", -1},
      {std::string(kHead1) + R"("varekMsgRsp","method":"getVarekMode","result":"varekResultSuccess","output":{"mode":"varekModeAutoBottom"}})", -1},
      {std::string(kHead1) + R"("varekMsgRsp","method":"getVarekState","result":"varekResultSuccess","output":{"leftState":"varekStateDeployingBreak","rightState":"varekStateHome"}})", -1},
      {std::string(kHead1) + R"("varekMsgRsp","method":"setVarekMode","result":"varekResultBusy","output":null})", -1},
      {std::string(kHead1) + R"("varekMsgRsp","method":"getLogCount","result":"varekResultSuccess","output":null})", -1},
      {std::string(kHead1) + R"("varekMsgCmd","method":"deployVarek","input":{"target":"varekTargetRight"}})", -1},
      {std::string(kHead1) + R"("varekMsgCmd","method":"deployVarek","input":null})", 0},
      {std::string(kHead1) + R"("varekMsgRsp","method":"getVarekMode","result":"varekResultSuccess","output":{}})", -1},
      {std::string(kHead1) + R"("varekMsgCmd","method":"forgetDevice","input":{"macAddress":"00:11:22"}})", -1},
      {std::string(kHead1) + R"("varekMsgCmd","method":"forgetDevice","input":{"macAddress":null}})", -1},
  };
  for (const auto& c : cases) {
    varekMessage msg;
    EXPECT_EQ(OlderParse(c.text, &msg), c.result) << c.text;
  }
  varekMessage msg;
  // Set to another mode first, so that varekModeStandard afterwards can only come from the parser
  // clearing the record. The mask of 0 tells that no parameter was in the message.
  msg.sVarekParams.eMode = varekModeSoftBottom;
  ASSERT_EQ(OlderParse(std::string(kHead1) + R"("varekMsgRsp","method":"getVarekMode","result":"varekResultSuccess","output":null})", &msg), 0);
  EXPECT_EQ(msg.sVarekParams.eMode, varekModeStandard);  // the record starts cleared
  EXPECT_EQ(msg.sVarekParams.eVarekParamMask, 0u);
  ASSERT_EQ(OlderParse(std::string(kHead1) + R"("varekMsgCmd","method":"forgetDevice","input":{"macAddress":"00:11:22:33:44:55"}})", &msg), 0);
  EXPECT_EQ(msg.sVarekParams.tBdMacAddress.BD_ADDR5, 0x00);
  EXPECT_EQ(msg.sVarekParams.tBdMacAddress.BD_ADDR0, 0x55);
  // The address just parsed is sent out again and must give the same text, so reading and writing
  // agree on the byte order.
  U_BLUETOOTH_VAREK_nForgetDevice(&kVarek, &msg.sVarekParams.tBdMacAddress, nullptr, nullptr);
  ASSERT_EQ(g_older.size(), 1u);
  EXPECT_NE(g_older[0].find("\"macAddress\" : \"00:11:22:33:44:55\""), std::string::npos) << g_older[0];
}

TEST_F(OlderAnchor, SendersSpeakApiver1WithTheirOwnIds)
{
  // The newer module gets a callback of its own that keeps nothing, so g_older holds only what the
  // older module sends.
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback([](varekMessage*, void*) { return 1; }, nullptr);
  U_BLUETOOTH_ANCHOR_nGetVarekMode(&kVarek, nullptr, nullptr);  // the newer module's 1001
  U_BLUETOOTH_VAREK_nGetVarekMode(&kVarek, nullptr, nullptr);
  U_BLUETOOTH_VAREK_nDeployVarek(&kVarek, varekTargetRight, nullptr, nullptr);
  ASSERT_EQ(g_older.size(), 2u);
  // Also 1001, although the newer module has just used that number: the two count separately.
  EXPECT_EQ(g_older[0], "{\n   \"apiver\" : 1,\n   \"id\" : 1001,\n   \"type\" : \"varekMsgCmd\",\n   \"method\" : \"getVarekMode\",\n"
                        "   \"input\" : null\n}\n");
  // The sender does write a target, while the parser above refuses one in a deployVarek command.
  EXPECT_EQ(g_older[1], "{\n   \"apiver\" : 1,\n   \"id\" : 1002,\n   \"type\" : \"varekMsgCmd\",\n   \"method\" : \"deployVarek\",\n"
                        "   \"input\" : {\n      \"target\" : \"varekTargetRight\"\n   }\n}\n");
  // a value its tables lack fails the compose and nothing goes out
  U_BLUETOOTH_VAREK_nSetVarekMode(&kVarek, varekModeAutoBottom, nullptr, nullptr);
  // The module hands the message to the callback before it is composed, and composing happens
  // there, so the failure shows as the capture's mark.
  EXPECT_EQ(g_older.back(), "<-1>");
  U_BLUETOOTH_ANCHOR_vResetForTest();
}

TEST_F(OlderAnchor, ThirtyTwoUnansweredCommandsFillTheTableUntilItIsCleared)
{
  // No reply comes and no tick runs, so every command keeps its entry, even without a callback to
  // call.
  for (int i = 0; i < VAREK_OLDER_PENDING_ENTRIES; i++) U_BLUETOOTH_VAREK_nPauseVarek(&kVarek, varekTargetLeft, nullptr, nullptr);
  EXPECT_EQ(U_BLUETOOTH_VAREK_nAddCallback(&kVarek, 1, varekMethodPauseVarek, varekCallbackTypeResult, nullptr, nullptr, TRUE), -1);
  const varekAddress other = {{9, 9, 9, 9, 9, 9}, 1};
  U_BLUETOOTH_VAREK_nClearAllCallbacks(&other);  // empties the whole table, whatever the address
  EXPECT_EQ(U_BLUETOOTH_VAREK_nPendingCount(), 0);
  // The same call that failed on the full table now succeeds, and it leaves an entry with id 1 for
  // the next check.
  EXPECT_EQ(U_BLUETOOTH_VAREK_nAddCallback(&kVarek, 1, varekMethodPauseVarek, varekCallbackTypeResult, nullptr, nullptr, TRUE), 0);
  // The entry with id 1 is there and has the same address and type, so a wildcard would have found
  // it. Id 0 matches only an entry with id 0.
  EXPECT_EQ(U_BLUETOOTH_VAREK_nRemoveCallback(&kVarek, 0, varekCallbackTypeResult), -1);  // no wildcard id
}

TEST_F(OlderAnchor, ANakAndAnExpiryReachTheStateCallback)
{
  OlderSeen seen;
  U_BLUETOOTH_VAREK_nGetVarekState(&kVarek, OlderOnState, &seen);  // id 1001
  // A NAK has neither a result nor states. The callback is still called, with
  // varekResultInvalidHeader and varekStateHome on both sides.
  EXPECT_EQ(OlderReceive(R"({"apiver":1,"id":1001,"type":"varekMsgNak","method":"getVarekState"})"), 3);
  EXPECT_EQ(seen.type, varekMsgNak);
  EXPECT_EQ(seen.result, varekResultInvalidHeader);
  EXPECT_EQ(seen.left, varekStateHome);
  EXPECT_EQ(seen.right, varekStateHome);
  // The first NAK removed the entry, so the same text finds nobody to call and the executor
  // returns 0.
  EXPECT_EQ(OlderReceive(R"({"apiver":1,"id":1001,"type":"varekMsgNak","method":"getVarekState"})"), 0);  // gone
  // a subscription: disabling files another kept entry and removes none
  U_BLUETOOTH_VAREK_nNotifyVarekState(&kVarek, TRUE, OlderOnState, &seen);   // 1002
  U_BLUETOOTH_VAREK_nNotifyVarekState(&kVarek, FALSE, OlderOnState, &seen);  // 1003
  // Both entries are the subscription's, 1002 and 1003; the one of the NAK'd command no longer
  // counts.
  EXPECT_EQ(U_BLUETOOTH_VAREK_nPendingCount(), 2);
  // an unanswered command is called back at its twentieth tick and stays for a late reply
  OlderSeen late;
  U_BLUETOOTH_VAREK_nGetVarekState(&kVarek, OlderOnState, &late);  // 1004
  for (U32 i = 0; i < VAREK_OLDER_TIMEOUT_TICKS; i++) U_BLUETOOTH_VAREK_vTimerTick();
  // Called back once for the expiry, not again for further ticks of the loop.
  EXPECT_EQ(late.calls, 1);
  EXPECT_EQ(late.result, varekResultTimeout);
  // The entry outlived its time-out, so the reply with id 1004 still finds it and makes the second
  // call.
  EXPECT_EQ(OlderReceive(R"({"apiver":1,"id":1004,"type":"varekMsgRsp","method":"getVarekState","result":"varekResultSuccess","output":{"leftState":"varekStateStop","rightState":"varekStateStop"}})"), 3);
  EXPECT_EQ(late.calls, 2);
}

TEST_F(OlderAnchor, TheUnitAnswersWithApiver1)
{
  const std::string root = test_support::MakeTempDir("varek-keys");
  unsetenv("KORVEL_CWD");
  HP_SetRoot(root.c_str());
  // Taken only after the root is set, since the path depends on it.
  const std::string keys = std::string(HP_DataDir()) + "/" + AUTHENTICATION_KEYS_FILE;
  FILE* f = fopen(keys.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("0 17 3233 2753\n", f);
  fclose(f);
  chmod(keys.c_str(), 0600);
  U_AUTHENTICATION_vReloadKeys();
  OlderReceive(R"({"apiver":1,"id":12,"type":"varekMsgCmd","method":"authChallenge","input":{"encryptionKey":0,"data":2790}})");
  // The file holds key number 0 only. A challenge for key 10 is still answered under its id, with
  // an error result and a null output.
  OlderReceive(R"({"apiver":1,"id":13,"type":"varekMsgCmd","method":"authChallenge","input":{"encryptionKey":10,"data":2790}})");
  OlderReceive(R"({"apiver":1,"id":57,"type":"varekMsgCmd","method":"getDeviceInfo","input":null})");
  // The directory is removed first and the keys loaded again after it, so the textbook pair is not
  // left for later tests. Both come before the checks of the answers, as a failed ASSERT would
  // leave the function without them.
  test_support::RemoveTree(root);
  U_AUTHENTICATION_vReloadKeys();
  ASSERT_EQ(g_older.size(), 3u);
  // 65 is 2790 raised to 2753, modulo 3233, worked out with the pair in the file.
  EXPECT_EQ(g_older[0], "{\n   \"apiver\" : 1,\n   \"id\" : 12,\n   \"type\" : \"varekMsgRsp\",\n   \"method\" : \"authChallenge\",\n"
                        "   \"result\" : \"varekResultSuccess\",\n   \"output\" : {\n      \"data\" : 65\n   }\n}\n");
  EXPECT_NE(g_older[1].find("\"result\" : \"varekResultInvalidParameter\",\n   \"output\" : null"), std::string::npos);
  EXPECT_NE(g_older[2].find("\"apiver\" : 1,\n   \"id\" : 57,"), std::string::npos);
  EXPECT_NE(g_older[2].find("\"varekResultNoMoreDevices\""), std::string::npos);
}

}  // namespace
