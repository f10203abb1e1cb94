// The newer anchors' operations: the senders' records and pending entries, the handlers of
// replies, notifications and series, the unit's answers to device-information requests and
// authentication challenges with provisioned keys, and the conversions against a python3 model.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "h_memory.h"
#include "hp_path.h"
#include "temp_dir.h"
#include "u_authentication.h"
#include "u_bluetooth_anchor.h"

namespace {

const varekAddress kPeer = {{0x55, 0x44, 0x33, 0x22, 0x11, 0x00}, 2};

// Texts of all transmitted messages, in the order sent. SetUp empties it, so tests can check both
// the count and the positions.
std::vector<std::string> g_sent;

// Composes the message at once, so that nothing points into it after the hook returns. The 1 it
// returns is what the senders hand back to their callers.
int Capture(varekMessage* m, void*)
{
  U8 buffer[1024];
  const int n = U_BLUETOOTH_ANCHOR_nComposeVarekMessage(m, buffer, sizeof buffer);
  g_sent.push_back(n < 0 ? "<-1>" : std::string((const char*)buffer, (size_t)n));
  return 1;
}

// Parses a frame from the peer and executes it as the receive thread does; -2 when refused.
int Receive(const std::string& text)
{
  varekMessage msg;
  // Needed before each parse, because a null output leaves the parameters as they were.
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
  if (U_BLUETOOTH_ANCHOR_nParseVarekMessage(&kPeer, (const U8*)text.c_str(), (int)text.size(), &msg) != 0) return -2;
  const int result = U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&msg);
  // Frees the transfer data after the callback has run, so a callback that wants the data must
  // copy it during the call.
  U_BLUETOOTH_ANCHOR_vFreeVarekMessage(&msg);
  return result;
}

// The output is inserted as it stands, so the caller passes complete JSON: an object or the word
// null.
std::string Rsp(const char* method, U32 id, const char* result, const std::string& output)
{
  return std::string(R"({"apiver":2,"id":)") + std::to_string(id) + R"(,"type":"varekMsgRsp","method":")" + method +
         R"(","result":")" + result + R"(","output":)" + output + "}";
}

struct Calls {
  int n = 0;
  // Lists rather than last values, so a test can check the order in which results arrived in a
  // series.
  std::vector<varekResultCode> results;
  std::vector<varekMsgType> types;
  FOURCHARID fcid = 0;
  U32 value = 0;
  std::string log;
};

// Records the call and returns 7, which Receive passes on when the message reached a callback. The
// other callbacks exist because each kind has its own parameter list; they all end here.
int OpsOnAny(varekAddress*, U32, varekMsgType t, varekMethod, varekResultCode r, void* c)
{
  Calls* calls = (Calls*)c;
  calls->n++, calls->results.push_back(r), calls->types.push_back(t);
  return 7;
}
int OpsOnState(varekAddress* a, U32 id, varekMsgType t, varekMethod m, varekResultCode r, varekStateType, varekStateType, void* c)
{
  return OpsOnAny(a, id, t, m, r, c);
}
int OpsOnMode(varekAddress* a, U32 id, varekMsgType t, varekMethod m, varekResultCode r, varekModeType, void* c)
{
  return OpsOnAny(a, id, t, m, r, c);
}
// Stores the key and value as well, since the key does not come from the reply and has to be
// checked separately.
int OpsOnFcid(varekAddress* a, U32 id, varekMsgType t, varekMethod m, varekResultCode r, FOURCHARID fcid, U32 value, void* c)
{
  ((Calls*)c)->fcid = fcid, ((Calls*)c)->value = value;
  return OpsOnAny(a, id, t, m, r, c);
}
int OpsOnDevice(varekAddress* a, U32 id, varekMsgType t, varekMethod m, varekResultCode r, BD_ADDR_t*, varekPeerType,
             const char*, const char*, S32, S32, BOOLEAN, varekDesignationType, void* c)
{
  return OpsOnAny(a, id, t, m, r, c);
}
int OpsOnValue(varekAddress* a, U32 id, varekMsgType t, varekMethod m, varekResultCode r, S32, void* c)
{
  return OpsOnAny(a, id, t, m, r, c);
}
// Appends by size and not up to a terminating zero, and copies now because the buffer is freed
// once the message has been executed.
int OpsOnLog(varekAddress* a, U32 id, varekMsgType t, varekMethod m, varekResultCode r, BD_ADDR_t*, U8* data, S32 size, void* c)
{
  ((Calls*)c)->log += std::string((const char*)data, (size_t)size);
  return OpsOnAny(a, id, t, m, r, c);
}

// Gives each test an empty key directory and a captured transmit hook. The root must be set before
// the keys are reloaded, otherwise the reload would look in the previous place. On the way out the
// directory goes first and the keys are reloaded after it, so no key of this test stays in memory
// for the next.
class AnchorOps : public ::testing::Test {
 protected:
  void SetUp() override
  {
    U_BLUETOOTH_ANCHOR_vResetForTest();
    U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(Capture, nullptr);
    g_sent.clear();
    root_ = test_support::MakeTempDir("anchor-keys");
    ASSERT_FALSE(root_.empty());
    unsetenv("KORVEL_CWD");
    HP_SetRoot(root_.c_str());
    U_AUTHENTICATION_vReloadKeys();  // none yet
  }
  void TearDown() override
  {
    U_BLUETOOTH_ANCHOR_vResetForTest();
    test_support::RemoveTree(root_);
    U_AUTHENTICATION_vReloadKeys();
  }
  // The provisioning file with the textbook pair 0 (and any lines given), of the mode given.
  void Provision(mode_t mode, const std::string& more = "")
  {
    // Written below the data directory of the temporary root, under the name the key loader looks
    // for.
    const std::string path = std::string(HP_DataDir()) + "/" + AUTHENTICATION_KEYS_FILE;
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Each line holds index, public exponent, modulus and private exponent. Pair 0 has the modulus
    // 3233 = 61 * 53; 65 encrypts to 2790 with exponent 17, and 2753 turns it back.
    fprintf(f, "# index e n d\n0 17 3233 2753\n%s", more.c_str());
    fclose(f);
    // Set explicitly because the mode fopen gives a new file depends on the umask, and before the
    // reload because the loader refuses a file that others can read.
    chmod(path.c_str(), mode);
    U_AUTHENTICATION_vReloadKeys();
  }
  std::string root_;
};

// 2790 is the ciphertext of 65 under pair 0, so the only correct answer is 65.
const char* kChallenge0 =
    R"({"apiver":2,"id":12,"type":"varekMsgCmd","method":"authChallenge","input":{"encryptionKey":0,"data":2790}})";

TEST_F(AnchorOps, AProvisionedKeyAnswersTheChallengeExactly)
{
  Provision(0600);
  Receive(kChallenge0);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0], "{\n   \"apiver\" : 2,\n   \"id\" : 12,\n   \"type\" : \"varekMsgRsp\",\n   \"method\" : \"authChallenge\",\n"
                       "   \"result\" : \"varekResultSuccess\",\n   \"output\" : {\n      \"data\" : 65\n   }\n}\n");
}

TEST_F(AnchorOps, AChallengeWithoutItsKeyIsRefusedAndNothingOutsideTheTablesIsRead)
{
  const std::string failure = "\"result\" : \"varekResultInvalidParameter\",\n   \"output\" : null\n}\n";
  Receive(kChallenge0);  // no keys provisioned
  Provision(0644);       // readable by others: refused
  Receive(kChallenge0);
  Provision(0600);
  // 10 is the first index past the table, -1 lies before it, 1 is in range but has no key, and the
  // last is the largest 32-bit signed number.
  for (const char* key : {"10", "-1", "1", "2147483647"})
    Receive(std::string(R"({"apiver":2,"id":12,"type":"varekMsgCmd","method":"authChallenge","input":{"encryptionKey":)") +
            key + R"(,"data":2790}})");
  // Two challenges before the loop and four in it: each refusal is still answered, not dropped.
  ASSERT_EQ(g_sent.size(), 6u);
  for (const std::string& s : g_sent) EXPECT_NE(s.find(failure), std::string::npos) << s;
}

TEST_F(AnchorOps, ConversionsFollowTheWrappingSquareAndMultiply)
{
  // a small pair: decryption undoes encryption, 0 and 1 stay
  Provision(0600, "1 65537 4294967291 0\n3 65537 18446744073709551557 1234567890123\n");
  // All values are below the modulus 3233, 3232 being the largest possible; a larger one would
  // come back reduced.
  for (U64 v : {0ull, 1ull, 2ull, 65ull, 1000ull, 3232ull}) {
    // Both conversions return a new buffer that the caller must free with H_MEMORY_vFree.
    U64* c = U_AUTHENTICATION_ullConvertToCiphertext(0, 1, &v);
    U64* p = U_AUTHENTICATION_ullConvertToPlaintext(0, 1, c);
    EXPECT_EQ(p[0], v);
    H_MEMORY_vFree(c);
    H_MEMORY_vFree(p);
  }
  EXPECT_EQ(U_AUTHENTICATION_ullConvertToPlaintext(4, 1, nullptr), nullptr);   // not provisioned
  EXPECT_EQ(U_AUTHENTICATION_ullConvertToPlaintext(10, 1, nullptr), nullptr);  // out of range
  // a modulus past 2^32: products wrap at 2^64 before they are reduced, as a python3 model says
  const U64 values[] = {2, 3, 123456789, 987654321987ull};
  std::string args;
  std::vector<U64> ours;
  for (U64 v : values) {
    U64* c = U_AUTHENTICATION_ullConvertToPlaintext(3, 1, &v);
    ours.push_back(c[0]);
    H_MEMORY_vFree(c);
    args += " " + std::to_string(v);
  }
  // Python integers do not overflow, so the model wraps explicitly with % 2**64 before it reduces.
  // Its exponent and modulus must stay equal to pair 3 above. The text stands between single
  // quotes in the shell command and so must not contain one.
  const std::string model =
      "import sys\n"
      "def f(b, e, m):\n"
      "    r = 1\n"
      "    while True:\n"
      "        if e & 1: r = (r * b) % 2**64 % m\n"
      "        e >>= 1\n"
      "        if e == 0: return r\n"
      "        b = (b * b) % 2**64 % m\n"
      "for a in sys.argv[1:]: print(f(int(a), 1234567890123, 18446744073709551557))\n";
  FILE* p = popen(("/usr/bin/python3 -c '" + model + "'" + args).c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<U64> python;
  unsigned long long v;
  while (fscanf(p, "%llu", &v) == 1) python.push_back(v);
  // Called after the output has been read to its end. A status other than 0 means the interpreter
  // did not run properly, which is reported here before the results are compared.
  ASSERT_EQ(pclose(p), 0);
  EXPECT_EQ(ours, python);
}

// A device list ends with the result varekResultNoMoreDevices. With only one device, the first
// reply is also the last and carries that result together with the device's data.
TEST_F(AnchorOps, TheUnitReportsItselfAsAListOfOneDevice)
{
  Receive(R"({"apiver":2,"id":57,"type":"varekMsgCmd","method":"getDeviceInfo","input":null})");
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0],
            "{\n   \"apiver\" : 2,\n   \"id\" : 57,\n   \"type\" : \"varekMsgRsp\",\n   \"method\" : \"getDeviceInfo\",\n"
            "   \"result\" : \"varekResultNoMoreDevices\",\n   \"output\" : {\n      \"designation\" : \"varekDesignationPeripheral\",\n"
            "      \"macAddress\" : \"00:00:00:00:00:00\",\n      \"peerType\" : \"varekPeerTypeOrnax\",\n"
            "      \"deviceName\" : \"\",\n      \"version\" : 0,\n      \"connected\" : true,\n      \"battery\" : 0,\n"
            "      \"serialNumber\" : \"\"\n   }\n}\n");
  // the anchor's other commands are not answered
  EXPECT_EQ(Receive(R"({"apiver":2,"id":58,"type":"varekMsgCmd","method":"setVarekMode","input":{"mode":"varekModeStandard"}})"), -1);
  EXPECT_EQ(g_sent.size(), 1u);
}

TEST_F(AnchorOps, SendersNumberTheirCommandsAndFileTheirReplies)
{
  Calls calls;
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nGetVarekMode(&kPeer, OpsOnMode, &calls), 1);
  // The second command of the test, so it takes id 1002.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nDeployVarek(&kPeer, varekTargetAll, TRUE, OpsOnAny, &calls), 1);
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_NE(g_sent[0].find("\"id\" : 1001,"), std::string::npos);
  EXPECT_NE(g_sent[0].find("\"input\" : null"), std::string::npos);
  EXPECT_NE(g_sent[1].find("\"id\" : 1002,"), std::string::npos);
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(nullptr, nullptr);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPauseVarek(&kPeer, varekTargetLeft, OpsOnAny, &calls), -1);  // id 1003 used, entry kept
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_u32TakeMsgId(), 1004u);
  // The entry is filed even though the transmission failed, so the table holds the mode request,
  // the deploy and the pause. A caller that got -1 can therefore still be called back later, with
  // a timeout.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 3);
  // subscribing twice leaves two entries; unsubscribing takes every Mode entry of the anchor
  U_BLUETOOTH_ANCHOR_nNotifyVarekMode(&kPeer, TRUE, OpsOnMode, &calls);
  U_BLUETOOTH_ANCHOR_nNotifyVarekMode(&kPeer, TRUE, OpsOnMode, &calls);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 5);
  // Removes three Mode entries, the two subscriptions and the plain request 1001, and then files
  // one for its own reply: 5 - 3 + 1 = 3.
  U_BLUETOOTH_ANCHOR_nNotifyVarekMode(&kPeer, FALSE, OpsOnMode, &calls);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 3);  // the two Result entries and the unsubscribe's reply
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(Capture, nullptr);
  // Request 1001 went with the subscriptions, so its late reply finds nobody.
  EXPECT_EQ(Receive(Rsp("getVarekMode", 1001, "varekResultSuccess", R"({"mode":"varekModeStandard"})")), -1);
}

TEST_F(AnchorOps, HandlersDeliverRepliesNotificationsAndSeries)
{
  Calls once, state, fcid, devices, log, update;
  // The ids in the replies below are fixed numbers, so these six calls must keep their order.
  U_BLUETOOTH_ANCHOR_nSetVarekMode(&kPeer, varekModeStandard, OpsOnAny, &once);                   // 1001
  U_BLUETOOTH_ANCHOR_nNotifyVarekState(&kPeer, TRUE, OpsOnState, &state);                         // 1002
  U_BLUETOOTH_ANCHOR_nGetDatabaseItem(&kPeer, FCC("CLBA"), OpsOnFcid, &fcid);                     // 1003
  U_BLUETOOTH_ANCHOR_nGetDeviceInfo(&kPeer, OpsOnDevice, &devices);                               // 1004
  U_BLUETOOTH_ANCHOR_nReadLog(&kPeer, 0, OpsOnLog, &log);                                         // 1005
  U_BLUETOOTH_ANCHOR_nStartSwUpdate(&kPeer, OpsOnValue, 4096, &update);                           // 1006
  // a reply twice reaches a one-time callback once
  EXPECT_EQ(Receive(Rsp("setVarekMode", 1001, "varekResultSuccess", "null")), 7);
  // The first copy returned the callback's 7 and removed the entry, which leaves the second
  // without a match.
  EXPECT_EQ(Receive(Rsp("setVarekMode", 1001, "varekResultSuccess", "null")), -1);
  EXPECT_EQ(once.n, 1);
  // a subscription takes its reply, then each notification as a success
  const std::string states = R"({"leftState":"varekStateHome","rightState":"varekStateHome"})";
  // A failure reply does not end the subscription; the notification that follows still arrives.
  Receive(Rsp("notifyVarekState", 1002, "varekResultFailure", states));
  Receive(R"({"apiver":2,"id":1002,"type":"varekMsgNotify","method":"notifyVarekState","notify":)" + states + "}");
  EXPECT_EQ(state.results, (std::vector<varekResultCode>{varekResultFailure, varekResultSuccess}));
  EXPECT_EQ(state.types.back(), varekMsgNotify);
  // the key comes from the pending entry
  Receive(Rsp("getDatabaseItem", 1003, "varekResultSuccess", R"({"value":42})"));
  // The reply holds only the value, and CLBA was remembered when the request was sent.
  EXPECT_EQ(fcid.fcid, FCC("CLBA"));
  EXPECT_EQ(fcid.value, 42u);
  // device lists: success, success, no more devices, then nothing
  const std::string device = R"({"designation":"varekDesignationLeft","macAddress":"00:11:22:33:44:55","peerType":"varekPeerTypeSkarvo",)"
                             R"("deviceName":"Bow","version":1200,"connected":true,"battery":90,"serialNumber":"S1"})";
  for (const char* r : {"varekResultSuccess", "varekResultSuccess", "varekResultNoMoreDevices", "varekResultSuccess"})
    Receive(Rsp("getDeviceInfo", 1004, r, device));
  // The third reply is delivered and ends the list, so the fourth is not counted.
  EXPECT_EQ(devices.n, 3);
  // logs: every success goes on, the first other result is delivered and ends the read
  for (const char* r : {"varekResultSuccess", "varekResultSuccess", "varekResultTransferComplete", "varekResultSuccess"})
    Receive(Rsp("readLog", 1005, r, R"({"macAddress":null,"transferData":["Zm9v"]})"));
  EXPECT_EQ(log.n, 3);
  // Zm9v is Base64 for foo. The data of the closing reply counts too, which makes three pieces and
  // not two.
  EXPECT_EQ(log.log, "foofoofoo");
  // Includes the fourth reply, which had a buffer but no callback: Receive frees it all the same.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nOutstandingTransferBuffers(), 0);
  // an update: a failure keeps the entry, completion is delivered and ends it
  for (const char* r : {"varekResultSuccess", "varekResultBusy", "varekResultUpdateComplete", "varekResultSuccess"})
    Receive(Rsp("startSwUpdate", 1006, r, R"({"numBytes":512})"));
  // Unlike a log read, an update goes on after varekResultBusy; only the completion ends it, and
  // the last success is not delivered.
  EXPECT_EQ(update.results, (std::vector<varekResultCode>{varekResultSuccess, varekResultBusy, varekResultUpdateComplete}));
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 1);  // the state subscription
}

}  // namespace
