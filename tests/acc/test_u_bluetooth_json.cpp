// The downrigger protocol against a fake controller: the exact text of a command (and python3's
// json reading every message composed), replies and time-outs, the messages refused with a NAK,
// the controller's commands, challenge and subscription, and the items it shares.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hp_path.h"
#include "temp_dir.h"
#include "u_authentication.h"
#include "u_bluetooth_json.h"

namespace {

// The bytes are listed from BD_ADDR0 up, while the text form of an address starts with BD_ADDR5,
// so this one would be written 11:22:33:44:55:66.
const BD_ADDR_t kController = {0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
std::vector<std::string> g_wire;

// Stands in for the link: each message handed over for sending is composed here and its text kept
// in g_wire, in order. A compose that fails is kept as "<-1>", so that it still counts as an entry
// and cannot be taken for silence.
int WireCapture(jsonMessage* m, void*)
{
  U8 buffer[4096];
  const int n = U_BLUETOOTH_JSON_nComposeMessage(m, buffer, sizeof buffer);
  g_wire.push_back(n < 0 ? "<-1>" : std::string((const char*)buffer, (size_t)n));
  return 0;
}

// Plays one received text through the parser and then the executor, as sent by kController. The -2
// is this helper's own mark for a refused text, to tell it from what the executor returns. A
// refusal has already put its NAK into g_wire by then.
int FromController(const std::string& text)
{
  jsonMessage m;
  if (U_BLUETOOTH_JSON_nParseMessage(&kController, (const U8*)text.c_str(), (int)text.size(), &m) != 0) return -2;
  return U_BLUETOOTH_JSON_nExecuteMessage(&m);
}

struct JsonSeen {
  std::vector<jsonResultCode> results;
};
// The context pointer is the JsonSeen of one command, so two commands with separate records show
// which of them was called back.
int JsonOnResult(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode r, void* c)
{
  ((JsonSeen*)c)->results.push_back(r);
  return 0;
}

class DownriggerProtocol : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The tests name ids 1001 and 1002 outright, which holds only if the numbering starts afresh
    // for each of them. The reset also empties the pending table and the device entries left by
    // the test before.
    U_BLUETOOTH_JSON_vResetForTest();
    U_BLUETOOTH_JSON_nSetTxMessageCallback(WireCapture, nullptr);
    g_wire.clear();
  }
  void TearDown() override { U_BLUETOOTH_JSON_vResetForTest(); }
};

TEST_F(DownriggerProtocol, TheFirstCommandIsTheWritersTextOfItsMembers)
{
  ASSERT_EQ(U_BLUETOOTH_JSON_nAutoUpCommand(&kController, jsonDeviceIdDownrigger1, nullptr, nullptr), 0);
  ASSERT_EQ(g_wire.size(), 1u);
  // The whole text is compared, so the order of the members, the three-space indent, the space
  // before each colon and the closing line end are all fixed by this test.
  EXPECT_EQ(g_wire[0], "{\n   \"apiver\" : 3,\n   \"id\" : 1001,\n   \"type\" : \"command\",\n   \"method\" : \"autoUp\",\n"
                       "   \"params\" : {\n      \"deviceId\" : \"downrigger1\"\n   }\n}\n");
  // the rest of the vocabulary, every text read by python3's json module
  jsonDbItemArray items{};
  items.nSize = 2;
  items.aDbItems[0] = {jsonDeviceIdDownrigger2, FCC("SD1U"), 30};
  // The value is unsigned here but is written as a signed 32-bit number: 0x80000000 has to appear
  // as -2147483648.
  items.aDbItems[1] = {jsonDeviceIdDownriggerAll, FCC("SBL3"), 0x80000000u};
  const BD_ADDR_t forget = {1, 2, 3, 4, 5, 6};
  // 4000000000 does not fit a signed 32-bit number and goes out as 4000000000 - 4294967296 =
  // -294967296, the value looked for below.
  U_BLUETOOTH_JSON_nSetDbItemCommand(&kController, jsonDeviceIdDownrigger4, FCC("SD1I"), 4000000000u, nullptr, nullptr);
  U_BLUETOOTH_JSON_nManualUpCommand(&kController, jsonDeviceIdDownrigger2, TRUE, nullptr, nullptr);
  U_BLUETOOTH_JSON_nGoToDepthPresetCommand(&kController, jsonDeviceIdDownrigger3, jsonDepthPreset2, nullptr, nullptr);
  U_BLUETOOTH_JSON_nForgetPairingCommand(&kController, &forget, nullptr, nullptr);
  U_BLUETOOTH_JSON_nSoftwareUpdateCommand(&kController, 1234, 65536, nullptr, nullptr);
  U_BLUETOOTH_JSON_nInlineTestModeCommand(&kController, nullptr, nullptr);
  jsonMessage m;
  // The message is parsed from a text to get a header and method the composer accepts; its single
  // item is then replaced by the two above. The length 0 goes with a NUL-terminated literal.
  ASSERT_EQ(U_BLUETOOTH_JSON_nParseMessage(&kController,
                                           (const U8*)R"({"apiver":3,"id":5,"type":"notify","method":"notifyDbItems","params":{"dbItemArray":[{"deviceId":"downrigger2","fcid":"SD1U","value":30}]}})",
                                           0, &m), 0);
  m.sParams.sDbItemArray = items;
  // Called directly, since this message comes from no command function; it joins the others in
  // g_wire for the python check.
  WireCapture(&m, nullptr);
  test_support::TempDir dir("downrigger-json");
  const std::string path = dir.path() + "/wire";
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // The texts contain line ends themselves, so they are parted by the control character 0x1e,
  // which cannot stand unescaped in JSON. One follows every text, the last included, and the
  // script drops the empty piece behind it with [:-1].
  for (const std::string& text : g_wire) fprintf(f, "%s\x1e", text.c_str());
  fclose(f);
  // A text that json.loads refuses raises an exception, python3 exits with an error and the check
  // on pclose fails. Each message is printed as its method and its params with sorted keys, so the
  // checks below do not depend on the order of members. A message without parameters prints null.
  const std::string cmd = "/usr/bin/python3 -c 'import json,sys\n"
                          "texts=open(sys.argv[1]).read().split(\"\\x1e\")[:-1]\n"
                          "for t in texts: v=json.loads(t); print(v[\"method\"], json.dumps(v.get(\"params\"), sort_keys=True))' " + path;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char line[512];
  while (fgets(line, sizeof line, p)) out += line;
  ASSERT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("setDbItem {\"deviceId\": \"downrigger4\", \"fcid\": \"SD1I\", \"value\": -294967296}"), std::string::npos) << out;
  EXPECT_NE(out.find("forgetPairing {\"address\": \"06:05:04:03:02:01\"}"), std::string::npos) << out;
  EXPECT_NE(out.find("inlineTestMode null"), std::string::npos) << out;
  EXPECT_NE(out.find("{\"deviceId\": \"downriggerAll\", \"fcid\": \"SBL3\", \"value\": -2147483648}"), std::string::npos) << out;
}

TEST_F(DownriggerProtocol, RepliesFreeTheirEntriesAndSilenceTimesOut)
{
  JsonSeen answered, silent;
  // The two commands take ids 1001 and 1002, and the replies below are written for those numbers.
  U_BLUETOOTH_JSON_nAutoUpCommand(&kController, jsonDeviceIdDownrigger1, JsonOnResult, &answered);  // 1001
  U_BLUETOOTH_JSON_nPowerOffCommand(&kController, jsonDeviceIdDownrigger1, JsonOnResult, &silent);   // 1002
  FromController(R"({"apiver":3,"id":1001,"type":"response","method":"powerOff","result":"ok","params":null})");  // other method
  // The id alone does not match a reply to its entry: the method must agree too. The wrong reply
  // neither calls back nor frees entry 1001, as the next reply still finds it.
  EXPECT_TRUE(answered.results.empty());
  FromController(R"({"apiver":3,"id":1001,"type":"response","method":"autoUp","result":"ok","params":null})");
  EXPECT_EQ(answered.results, (std::vector<jsonResultCode>{jsonResultOk}));
  // What is left is the powerOff command, which never gets its answer.
  EXPECT_EQ(U_BLUETOOTH_JSON_nPendingCount(), 1);
  // Eleven ticks must leave the entry waiting, and two more must have ended it. The test leaves
  // open whether the twelfth or the thirteenth does it, but the callback comes once and the entry
  // is freed.
  for (int i = 0; i < 11; i++) U_BLUETOOTH_JSON_vTimerTick();
  EXPECT_TRUE(silent.results.empty());
  U_BLUETOOTH_JSON_vTimerTick();
  U_BLUETOOTH_JSON_vTimerTick();
  EXPECT_EQ(silent.results, (std::vector<jsonResultCode>{jsonResultTimeout}));
  EXPECT_EQ(U_BLUETOOTH_JSON_nPendingCount(), 0);
  // Commands without a callback take an entry as well, so 32 of them fill the table that was just
  // found empty.
  for (int i = 0; i < 32; i++) ASSERT_EQ(U_BLUETOOTH_JSON_nIdentifyDownriggerCommand(&kController, jsonDeviceIdDownrigger1, nullptr, nullptr), 0);
  const size_t sent = g_wire.size();
  // The -1 tells only that no entry was left to wait for the reply.
  EXPECT_EQ(U_BLUETOOTH_JSON_nIdentifyDownriggerCommand(&kController, jsonDeviceIdDownrigger1, nullptr, nullptr), -1);
  EXPECT_EQ(g_wire.size(), sent + 1);  // it went out all the same
}

// The framing by the anchors' rule, with a text's end read by the grammar where the rule cannot
// see it: a text cut before its document closes is a text up to the cut (the parser refuses it),
// so that the texts behind it are heard; a brace inside a string does not hold a text open.
TEST(DownriggerFraming, ACutTextEndsWhereTheNextDocumentBegins)
{
  // The NUL is appended as a character, because a literal with \0 inside would end there when made
  // into a string. It belongs to the data: 19 characters and the NUL make 20 bytes.
  const std::string cut = std::string("{\"a\": 1, \"b\": [1, 2") + '\0';  // the phone app's cut request
  const std::string next = R"({"apiver":3,"id":2,"type":"command","method":"autoUp","params":{"deviceId":"downrigger1"}})";
  // For a text that is not whole yet, start still gives its first brace and size is 0; without any
  // brace both are 0. Worked through for {"a":1,{"b":2}}: after the comma a member's name must
  // come, so the brace at offset 7 begins another document, and the first text is the 7 bytes
  // before it. For the cut text with a line end and the next command behind it, the size is 20 + 1
  // = 21, which puts the next text right at its brace.
  const struct {
    std::string data;
    BOOLEAN whole;
    int start, size;
  } cases[] = {
      {"xx{\"a\":{\"b\":1}}yy", TRUE, 2, 13},
      {"ab{\"a\":{\"b\":1}", FALSE, 2, 0},
      {"no brace", FALSE, 0, 0},
      {"{\"s\":\"}\",\"t\":1}", TRUE, 0, 15},  // a brace inside a string is text
      {"{\"s\":\"}\"", FALSE, 0, 0},         // and the document goes on after it
      {"{\"a\":[1}{\"b\":2}", TRUE, 0, 7},    // a brace cannot close a bracket
      {"{\"a\":[{\"b\":1},{\"c\":[{}]}]}", TRUE, 0, 26},
      {cut + "\n" + next, TRUE, 0, (int)cut.size() + 1},
      {cut, FALSE, 0, 0},  // the next document has not begun: more may come
      {"{\"a\":1 {\"b\":2}}", TRUE, 0, 7},
      {"{\"a\":1,{\"b\":2}}", TRUE, 0, 7},  // an object's member needs a name
      {"{\"n\":\"{\"}" + next, TRUE, 0, 9},
      {"{\"n\":\"ab\n{\"c\":1}", TRUE, 0, 8},  // a line end cannot stand in a string
  };
  for (const auto& c : cases) {
    // Preset to -1, so the cases that expect 0 show that both values are written even when the
    // answer is FALSE.
    int start = -1, size = -1;
    // Passed as data and length, since the cut text holds a NUL that would end a C string early.
    EXPECT_EQ(U_BLUETOOTH_JSON_bCompleteMessage((const U8*)c.data.data(), (int)c.data.size(), &start, &size), c.whole)
        << c.data;
    EXPECT_EQ(start, c.start) << c.data;
    EXPECT_EQ(size, c.size) << c.data;
  }
}

TEST_F(DownriggerProtocol, BadMessagesGetANakAndChangeNothing)
{
  // The members are read in the order of the text. In the first case the id 7 is known when apiver
  // 2 is refused, and the NAK carries it; in the second the version comes first and the NAK has id
  // 0. The others are refused for a name of 17 characters, an fcid of five, an item without a
  // value, a member that setDbItem does not have, a response without a result, and a notify with a
  // method that is only a command.
  const struct {
    std::string text;
    const char* nakId;
  } cases[] = {
      {R"({"id":7,"apiver":2,"type":"command","method":"autoUp","params":null})", "7"},
      {R"({"apiver":2,"id":7,"type":"command","method":"autoUp","params":null})", "0"},
      {R"({"apiver":3,"id":8,"type":"notify","method":"notifyDeviceInfo","params":{"deviceId":"downrigger2","name":"12345678901234567"}})", "8"},
      {R"({"apiver":3,"id":9,"type":"command","method":"setDbItem","params":{"deviceId":"downrigger1","fcid":"SD1UX","value":1}})", "9"},
      {R"({"apiver":3,"id":10,"type":"notify","method":"notifyDbItems","params":{"dbItemArray":[{"deviceId":"downrigger1","fcid":"SD1U"}]}})", "10"},
      {R"({"apiver":3,"id":11,"type":"command","method":"setDbItem","params":{"deviceId":"downrigger1","fcid":"SD1U","value":1,"name":"x"}})", "11"},
      {R"({"apiver":3,"id":12,"type":"response","method":"autoUp","params":null})", "12"},
      {R"({"apiver":3,"id":13,"type":"notify","method":"autoUp","params":{"deviceId":"downrigger1"}})", "13"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the one entry expected is this message's own NAK.
    g_wire.clear();
    EXPECT_EQ(FromController(c.text), -2) << c.text;
    ASSERT_EQ(g_wire.size(), 1u) << c.text;
    EXPECT_NE(g_wire[0].find(std::string("\"id\" : ") + c.nakId + ",\n   \"type\" : \"nak\""), std::string::npos) << g_wire[0];
    EXPECT_EQ(g_wire[0].find("params"), std::string::npos);
  }
  // Nine items, each good by itself, are too many for one message, and the message is refused as a
  // whole.
  std::string nine = R"({"apiver":3,"id":14,"type":"notify","method":"notifyDbItems","params":{"dbItemArray":[)";
  for (int i = 0; i < 9; i++) nine += std::string(i ? "," : "") + R"({"deviceId":"downrigger1","fcid":"SD1U","value":1})";
  EXPECT_EQ(FromController(nine + "]}}"), -2);
  jsonDeviceInfoArray devices;
  EXPECT_EQ(U_BLUETOOTH_JSON_nGetDeviceInfoArray(&devices), 0);
  // an address read back as written
  jsonMessage m;
  ASSERT_EQ(U_BLUETOOTH_JSON_nParseMessage(&kController,
                                           (const U8*)R"({"apiver":3,"id":1,"type":"command","method":"forgetPairing","params":{"address":"AA:BB:CC:DD:EE:FF"}})",
                                           0, &m), 0);
  // The first pair of the text is the highest byte, BD_ADDR5, and the last pair is BD_ADDR0.
  EXPECT_EQ(m.sParams.bdAddress.BD_ADDR5, 0xAA);
  EXPECT_EQ(m.sParams.bdAddress.BD_ADDR0, 0xFF);
  EXPECT_EQ(FromController(R"({"apiver":3,"id":1,"type":"command","method":"forgetPairing","params":{"address":"AA:BB:CC"}})"), -2);
}

TEST_F(DownriggerProtocol, TheControllersCommandsChallengeAndSubscription)
{
  FromController(R"({"apiver":3,"id":40,"type":"command","method":"autoUp","params":{"deviceId":"downrigger1"}})");
  ASSERT_EQ(g_wire.size(), 1u);
  // The command is well formed, so it gets a response under its own id 40 rather than a NAK,
  // though the result is a failure.
  EXPECT_EQ(g_wire[0], "{\n   \"apiver\" : 3,\n   \"id\" : 40,\n   \"type\" : \"response\",\n   \"method\" : \"autoUp\",\n"
                       "   \"result\" : \"failure\",\n   \"params\" : null\n}\n");
  // the challenge: without keys a failure without data; the unknown sender becomes downrigger 1
  test_support::TempDir root("downrigger-keys");
  unsetenv("KORVEL_CWD");
  // The root must be set before HP_DataDir() is asked for the path and before the keys are loaded
  // again, or both would use another directory.
  HP_SetRoot(root.c_str());
  U_AUTHENTICATION_vReloadKeys();
  const std::string challenge =
      R"({"apiver":3,"id":41,"type":"command","method":"authChallenge","params":{"version":7,"authKey":0,"deviceId":"controlHead","authData":2790}})";
  FromController(challenge);
  EXPECT_NE(g_wire.back().find("\"result\" : \"failure\",\n   \"params\" : null"), std::string::npos) << g_wire.back();
  EXPECT_EQ(U_BLUETOOTH_JSON_eGetDeviceId(&kController), jsonDeviceIdDownrigger1);
  const std::string keys = std::string(HP_DataDir()) + "/" + AUTHENTICATION_KEYS_FILE;
  FILE* f = fopen(keys.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Key number 0 with the textbook numbers: 2790 raised to 2753, modulo 3233, is 65, the authData
  // expected in the answer.
  fputs("0 17 3233 2753\n", f);
  fclose(f);
  chmod(keys.c_str(), 0600);
  U_AUTHENTICATION_vReloadKeys();
  // The same challenge as before, so the different answer comes from the keys alone. The version 7
  // is handed back as it came.
  FromController(challenge);
  EXPECT_NE(g_wire.back().find("\"result\" : \"ok\",\n   \"params\" : {\n      \"version\" : 7,\n      \"authData\" : 65\n   }"),
            std::string::npos) << g_wire.back();
  U_AUTHENTICATION_vReloadKeys();
  // a subscription while entries 1, 2 and 10 are used: its answer carries entry 2, the first
  // tick entry 10, the next nothing
  const BD_ADDR_t two = {2, 2, 2, 2, 2, 2};
  // Entry 1 is the asking controller's own, given to it by the challenge above.
  U_BLUETOOTH_JSON_nSetDeviceInfo(&two, jsonDeviceIdDownrigger2, "Two", "S2", 1, TRUE, jsonDeviceIdDownrigger1, jsonDeviceIdControlHead);
  // The display's own entry is set without an address.
  U_BLUETOOTH_JSON_nSetDeviceInfo(nullptr, jsonDeviceIdControlHead, "Head", "S10", 1, TRUE, jsonDeviceIdControlHead,
                                  jsonDeviceIdControlHead);
  g_wire.clear();
  FromController(R"({"apiver":3,"id":42,"type":"command","method":"notifyDeviceInfo","params":{"enable":true}})");
  ASSERT_EQ(g_wire.size(), 1u);
  EXPECT_NE(g_wire[0].find("\"deviceId\" : \"downrigger2\""), std::string::npos) << g_wire[0];
  U_BLUETOOTH_JSON_vTimerTick();
  ASSERT_EQ(g_wire.size(), 2u);
  EXPECT_NE(g_wire[1].find("\"type\" : \"notify\""), std::string::npos);
  EXPECT_NE(g_wire[1].find("\"deviceId\" : \"controlHead\""), std::string::npos) << g_wire[1];
  // The notification carries the id of the subscribing command, which is how its receiver can
  // match the two.
  EXPECT_NE(g_wire[1].find("\"id\" : 42,"), std::string::npos);
  U_BLUETOOTH_JSON_vTimerTick();
  // Each entry goes out once; a tick with nothing left to tell sends nothing.
  EXPECT_EQ(g_wire.size(), 2u);
}

TEST_F(DownriggerProtocol, SharedItemsComeOnlyFromTheSourcesTheirGroupAllows)
{
  const BD_ADDR_t two = {2, 2, 2, 2, 2, 2};
  U_BLUETOOTH_JSON_vConnect(&kController);  // an unknown address becomes downrigger 1
  EXPECT_EQ(U_BLUETOOTH_JSON_eGetDeviceId(&kController), jsonDeviceIdDownrigger1);
  U_BLUETOOTH_JSON_nSetDeviceInfo(&two, jsonDeviceIdDownrigger2, "Two", "S2", 1, TRUE, jsonDeviceIdDownrigger1, jsonDeviceIdControlHead);
  // A notification is matched to its subscription by id, so each sender below must use the number
  // its own subscription got.
  ASSERT_EQ(U_BLUETOOTH_JSON_nNotifyDbItemsCommand(&kController, TRUE, nullptr, nullptr), 0);  // id 1001
  ASSERT_EQ(U_BLUETOOTH_JSON_nNotifyDbItemsCommand(&two, TRUE, nullptr, nullptr), 0);          // id 1002
  const std::string item = R"({"deviceId":"downrigger1","fcid":"IDEP","value":25})";
  jsonMessage m;
  // Parsed here and not through FromController, which would name kController as the sender.
  ASSERT_EQ(U_BLUETOOTH_JSON_nParseMessage(&two, (const U8*)(R"({"apiver":3,"id":1002,"type":"notify","method":"notifyDbItems","params":{"dbItemArray":[)" + item + "]}}").c_str(), 0, &m), 0);
  U_BLUETOOTH_JSON_nExecuteMessage(&m);  // master status from downrigger 2: not stored
  U32 v = 0;
  EXPECT_FALSE(U_BLUETOOTH_JSON_bGetSharedItem(FCC("IDEP"), jsonDeviceIdDownrigger1, &v));
  // The same item now comes from downrigger 1 itself and is stored. The second item is a client
  // setting addressed to downriggerAll.
  FromController(R"({"apiver":3,"id":1001,"type":"notify","method":"notifyDbItems","params":{"dbItemArray":[)" + item +
                 R"(,{"deviceId":"downriggerAll","fcid":"SD1U","value":3}]}})");
  ASSERT_TRUE(U_BLUETOOTH_JSON_bGetSharedItem(FCC("IDEP"), jsonDeviceIdDownrigger1, &v));
  EXPECT_EQ(v, 25u);
  EXPECT_FALSE(U_BLUETOOTH_JSON_bGetSharedItem(FCC("SD1U"), jsonDeviceIdDownrigger1, &v));  // client settings need 1..4
}

}  // namespace
