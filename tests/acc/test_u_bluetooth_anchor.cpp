// The newer anchors' codec: frames, the exact bytes composed, the parser's table of accepted and
// refused messages, transfer data, and the replies tracked, expired and answered by NAKs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "u_base64.h"
#include "u_bluetooth_anchor.h"

namespace {

// The bytes are stored lowest first, so the initializer reads backwards against the written form:
// 0x00 at the end is the first written pair.
const varekAddress kAnchor = {{0x5e, 0x4d, 0x3c, 0x2b, 0x1a, 0x00}, 3};  // 00:1A:2B:3C:4D:5E, channel 3
const varekAddress kOther = {{1, 2, 3, 4, 5, 6}, 1};

// Initializes the message before parsing, so a caller may pass one straight from the stack, but
// any field it had preset is lost. kAnchor is given as the sender, which is what a zero or null
// address in the text is replaced with.
int Parse(const std::string& text, varekMessage* msg)
{
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(msg);
  return U_BLUETOOTH_ANCHOR_nParseVarekMessage(&kAnchor, (const U8*)text.c_str(), (int)text.size(), msg);
}

// Turns a failed compose into the text "<-1>", which can be compared like any other result and
// cannot be mistaken for a frame, since frames begin with a brace.
std::string Compose(const varekMessage& msg)
{
  // Must hold the largest frame of these tests: a 300-byte payload becomes 400 Base64 characters,
  // plus the keys, quotes and indentation around them.
  U8 buffer[1024];
  const int n = U_BLUETOOTH_ANCHOR_nComposeVarekMessage(&msg, buffer, sizeof buffer);
  return n < 0 ? "<-1>" : std::string((const char*)buffer, (size_t)n);
}

// Builds a command to kAnchor with no parameter selected, so its input composes as null. Tests
// that need a reply start from this and replace the message type, the header mask and the result
// together.
varekMessage Command(varekMethod method, U32 id)
{
  varekMessage msg;
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
  msg.sVarekAddress = kAnchor;
  msg.eVarekPeerType = varekPeerTypeVarek;
  // The mask selects the header keys and has to agree with eMsgType; the replies below change
  // both, since a reply also carries a result.
  msg.eVarekHeaderMask = varekHeaderMaskCmd;
  msg.u32ApiVer = 2;
  msg.u32MsgId = id;
  msg.eMsgType = varekMsgCmd;
  msg.eVarekMethod = method;
  return msg;
}

TEST(AnchorCodec, FramesRunFromTheFirstBraceToItsMatch)
{
  // Both outputs matter on failure too. A frame that is still open reports where its brace stands,
  // with size 0, so the bytes before it can be told from the frame. In the last case the brace
  // inside the string value already closes the frame: {"s":"} is 7 bytes.
  const struct {
    const char* data;
    BOOLEAN complete;
    int start, size;
  } cases[] = {
      {"xx{\"a\":{\"b\":1}}yy", TRUE, 2, 13},
      {"no brace", FALSE, 0, 0},
      {"ab{\"a\":{\"b\":1}", FALSE, 2, 0},
      {"{\"s\":\"}\",\"t\":1}", TRUE, 0, 7},  // quotes are not looked at
  };
  for (const auto& c : cases) {
    // No case expects -1, so a function that left either output unwritten, for instance when it
    // returns FALSE, would fail the comparison.
    int start = -1, size = -1;
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_bCompleteVarekMessage((const U8*)c.data, (int)strlen(c.data), &start, &size), c.complete)
        << c.data;
    EXPECT_EQ(start, c.start) << c.data;
    EXPECT_EQ(size, c.size) << c.data;
  }
}

// The layout is part of the contract here: three spaces for each level, a space on both sides of
// the colon, keys in a fixed order and a newline after the last brace. A change in any of these
// fails the test even if the JSON means the same.
TEST(AnchorCodec, ComposesTheCommandsBytesExactly)
{
  EXPECT_EQ(Compose(Command(varekMethodGetVarekMode, 1001)),
            "{\n   \"apiver\" : 2,\n   \"id\" : 1001,\n   \"type\" : \"varekMsgCmd\",\n   \"method\" : \"getVarekMode\",\n"
            "   \"input\" : null\n}\n");
  varekMessage deploy = Command(varekMethodDeployVarek, 1002);
  // Only parameters whose bit is set are composed. Bits 7 and 34 select target and held; without
  // them the values assigned below would be ignored and the input would be null.
  deploy.sVarekParams.eVarekParamMask = ((U64)1 << 7) | ((U64)1 << 34);
  deploy.sVarekParams.eTarget = varekTargetAll;
  deploy.sVarekParams.bHeld = TRUE;
  EXPECT_EQ(Compose(deploy),
            "{\n   \"apiver\" : 2,\n   \"id\" : 1002,\n   \"type\" : \"varekMsgCmd\",\n   \"method\" : \"deployVarek\",\n"
            "   \"input\" : {\n      \"target\" : \"varekTargetAll\",\n      \"held\" : true\n   }\n}\n");
  // an enumeration value without a name fails the compose; so does a text past the buffer
  deploy.sVarekParams.eTarget = (varekTargetType)7;
  EXPECT_EQ(Compose(deploy), "<-1>");
  U8 small[40];
  // A fill pattern that no frame starts with, so the check on the first byte shows that a failed
  // compose has not begun to write a frame there.
  memset(small, 0xAA, sizeof small);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nComposeVarekMessage(&deploy, small, sizeof small), -1);
  EXPECT_EQ(small[0], 0xAA);
}

// Composes a reply with eight parameters and parses the text again. The mask must come back bit
// for bit, which proves that composer and parser agree on which key belongs to which bit.
TEST(AnchorCodec, ComposedDeviceInfoReadsBackWithItsQuotes)
{
  varekMessage rsp = Command(varekMethodGetDeviceInfo, 7);
  rsp.eMsgType = varekMsgRsp;
  rsp.eVarekHeaderMask = varekHeaderMaskRsp;
  rsp.eVarekResult = varekResultSuccess;
  varekParams& p = rsp.sVarekParams;
  // One bit for each of the eight fields filled in below. A field set without its bit would be
  // missing from the text, and a bit without its field would send whatever the initialization left
  // there.
  p.eVarekParamMask = ((U64)1 << 8) | ((U64)1 << 14) | ((U64)1 << 15) | ((U64)1 << 16) | ((U64)1 << 17) |
                      ((U64)1 << 19) | ((U64)1 << 20) | ((U64)1 << 21);
  p.eDesignation = varekDesignationPeripheral;
  // Lowest byte first, hence the reversed order against the text 11:22:33:44:55:66 expected below.
  p.tBdMacAddress = {0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
  p.ePeerType = varekPeerTypeOrnax;
  // Each quote gains a backslash when composed, so the 12 characters set here come back as 14.
  // That is why the name read back is compared with a literal and not with p.cDeviceName.
  strcpy(p.cDeviceName, "Bow \"A\" unit");
  p.nVersion = 2310;
  p.bConnected = TRUE;
  p.nBattery = 80;
  strcpy(p.cSerialNumber, "000001950001");
  const std::string text = Compose(rsp);
  EXPECT_NE(text.find("\"macAddress\" : \"11:22:33:44:55:66\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"deviceName\" : \"Bow \\\"A\\\" unit\""), std::string::npos) << text;
  varekMessage back;
  ASSERT_EQ(Parse(text, &back), 0) << text;
  EXPECT_EQ(back.sVarekParams.eVarekParamMask, p.eVarekParamMask);
  EXPECT_EQ(memcmp(&back.sVarekParams.tBdMacAddress, &p.tBdMacAddress, 6), 0);
  EXPECT_STREQ(back.sVarekParams.cDeviceName, "Bow \\\"A\\\" unit");  // the reader keeps escapes raw
  EXPECT_EQ(back.sVarekParams.nVersion, 2310);
}

// The number of top-level keys depends on the type: four for a NAK, five for a command or
// notification, six for a reply. A command with a result therefore fails, and so does a NAK with
// an extra key. Versions 1 and 2 pass and 3 does not. Parameters must be exactly those of the
// method, of the right type and with a known name; an fcid must have four characters, so SAT and
// SATLX are refused and SATL is taken.
TEST(AnchorCodec, ParsesOnlyMessagesOfTheirExactForm)
{
  // The common beginning of most rows. It stops before the value of the type, so each row that
  // uses it continues with the quoted type name.
  const std::string head = R"("apiver":2,"id":5,"type":)";
  const struct {
    std::string text;
    int result;
  } cases[] = {
      {R"({"apiver":2,"id":5,"type":"varekMsgRsp","method":"getVarekMode","result":"varekResultSuccess","output":{"mode":"varekModeStandard"}})", 0},
      // any key order
      {R"({"output":{"mode":"varekModeCheck"},"result":"varekResultSuccess","method":"getVarekMode","type":"varekMsgRsp","id":5,"apiver":1})", 0},
      {R"({"apiver":2,"id":5,"type":"varekMsgRsp"})", -1},  // three keys
      {"{" + head + R"("varekMsgNak","method":"setVarekMode","extra":1})", -1},
      {R"({"apiver":3,"id":5,"type":"varekMsgNak","method":"setVarekMode"})", -1},
      {"{" + head + R"("varekMsgCmd","method":"getVarekMode","result":"varekResultSuccess","input":null})", -1},
      {"{" + head + R"("varekMsgRsp","method":"getVarekMode","result":"varekResultSuccess","output":{"mode":"varekModeStandard","enable":true}})", -1},
      {"{" + head + R"("varekMsgCmd","method":"getDatabaseItem","input":{"fcid":"SAT"}})", -1},
      {"{" + head + R"("varekMsgCmd","method":"getDatabaseItem","input":{"fcid":"SATLX"}})", -1},
      {"{" + head + R"("varekMsgCmd","method":"getDatabaseItem","input":{"fcid":"SATL"}})", 0},
      {"{" + head + R"("varekMsgCmd","method":"setVarekMode","input":{"mode":"varekModeUnknown"}})", -1},
      {"{" + head + R"("varekMsgCmd","method":"setVarekMode","input":{"mode":"varekModeFast"}})", -1},
      {"{" + head + R"("varekMsgCmd","method":"setVarekMode","input":{"mode":3}})", -1},
      {"{" + head + R"("varekMsgCmd","method":"noSuchMethod","input":null})", -1},
      {"{" + head + R"("varekMsgNotify","method":"setVarekMode","notify":{"mode":"varekModeStandard"}})", -1},
      {"{" + head + R"("varekMsgNotify","method":"setVarekMode","notify":null})", 0},
      {"{" + head + R"("varekMsgNak","method":"notifyVarekState"})", 0},
      {"{" + head + R"("varekMsgCmd","method":"forgetDevice","input":{"macAddress":"AA:BB"}})", -1},
      {"not json", -1},
  };
  for (const auto& c : cases) {
    varekMessage msg;
    EXPECT_EQ(Parse(c.text, &msg), c.result) << c.text;
  }
}

// A failed reply often has nothing to report, so null stands in for the output whatever parameters
// the method has. Fields of the message then keep what they held before, which means a caller must
// not take them for received values.
TEST(AnchorCodec, NullOutputIsAcceptedForEveryMethodAndLeavesTheParameters)
{
  const char* methods[] = {"setVarekMode", "getDeviceInfo", "readLog", "authChallenge", "resetFactoryDefaults"};
  for (const char* m : methods) {
    varekMessage msg;
    U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
    // A marker set after the initialization. Parse() cannot be used in this test because it would
    // initialize the message again and wipe the 42.
    msg.sVarekParams.nBattery = 42;
    const std::string text = std::string(R"({"apiver":2,"id":9,"type":"varekMsgRsp","method":")") + m +
                             R"(","result":"varekResultFailure","output":null})";
    // The size is given as 0 here, unlike in the other calls, and the zero-terminated text is
    // still parsed.
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nParseVarekMessage(&kAnchor, (const U8*)text.c_str(), 0, &msg), 0) << m;
    EXPECT_EQ(msg.sVarekParams.nBattery, 42) << m;
    EXPECT_EQ(msg.eVarekResult, varekResultFailure);
  }
}

// Handlers and callbacks get a usable address even when the peer leaves its own out: both forms
// are replaced with the address passed to the parser as the sender.
TEST(AnchorCodec, ZeroOrNullAddressesStandForTheSender)
{
  for (const char* value : {"\"00:00:00:00:00:00\"", "null"}) {
    varekMessage msg;
    const std::string text = std::string(R"({"apiver":2,"id":1,"type":"varekMsgCmd","method":"forgetDevice","input":{"macAddress":)") +
                             value + "}}";
    ASSERT_EQ(Parse(text, &msg), 0) << value;
    EXPECT_EQ(memcmp(&msg.sVarekParams.tBdMacAddress, &kAnchor.addr, 6), 0) << value;
  }
  varekMessage msg;
  ASSERT_EQ(Parse(R"({"apiver":2,"id":1,"type":"varekMsgCmd","method":"forgetDevice","input":{"macAddress":"0a:1B:2c:3D:4e:5F"}})", &msg), 0);
  // Upper and lower case hex digits may be mixed. The first written pair, 0a, lands in BD_ADDR5
  // and the last, 5F, in BD_ADDR0.
  const BD_ADDR_t& a = msg.sVarekParams.tBdMacAddress;
  EXPECT_EQ(a.BD_ADDR5, 0x0a);
  EXPECT_EQ(a.BD_ADDR0, 0x5f);
}

TEST(AnchorCodec, TransferDataGoesOutInPiecesOf128AndReadsBackEqual)
{
  // RFC 4648 section 10
  const char* vectors[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar"};
  std::vector<std::string> payloads(vectors, vectors + 7);
  std::string big(300, '\0');
  // Because 7 and 256 have no common factor, the first 256 steps run through every byte value. The
  // payload thus holds zero bytes and bytes above 127, which would expose any handling of the data
  // as text.
  for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i * 7);
  payloads.push_back(big);
  for (const std::string& payload : payloads) {
    varekMessage rsp = Command(varekMethodReadLog, 11);
    rsp.eMsgType = varekMsgRsp;
    rsp.eVarekHeaderMask = varekHeaderMaskRsp;
    rsp.eVarekResult = varekResultSuccess;
    // Bits 14 and 31 are macAddress and transferData, the two parameters of a log reply.
    rsp.sVarekParams.eVarekParamMask = ((U64)1 << 14) | ((U64)1 << 31);
    // The message only borrows the string's storage. rsp must never go to
    // U_BLUETOOTH_ANCHOR_vFreeVarekMessage, which is meant for buffers the parser allocated.
    rsp.sVarekParams.pu8TransferData = (U8*)payload.data();
    rsp.sVarekParams.nTransferSize = (S32)payload.size();
    const std::string text = Compose(rsp);
    if (payload.size() == 300) {
      const size_t open = text.find("\"transferData\" : [");
      ASSERT_NE(open, std::string::npos);
      std::vector<size_t> lengths;
      // Starts at the first quote on the line after the bracket and moves on one line for each
      // piece. Neither a quote nor a bracket occurs in Base64, so the searches cannot stop inside
      // a piece; once no quote is left before the closing bracket, the loop ends.
      for (size_t at = text.find('"', text.find('\n', open)); at < text.find(']', open); at = text.find('"', text.find('\n', at))) {
        const size_t end = text.find('"', at + 1);
        lengths.push_back(end - at - 1);
      }
      // 300 bytes are 100 groups of three, which makes 400 characters: three pieces of 128 and a
      // rest of 16.
      EXPECT_EQ(lengths, (std::vector<size_t>{128, 128, 128, 16}));
    }
    varekMessage back;
    ASSERT_EQ(Parse(text, &back), 0) << text;
    // Read after the parse, so the count already includes the buffer of back; freeing the message
    // must lower it by exactly one.
    const int before = U_BLUETOOTH_ANCHOR_nOutstandingTransferBuffers();
    // Holds for the empty payload as well: a transfer of size 0 still has a buffer, and that
    // buffer must be freed like the others.
    ASSERT_NE(back.sVarekParams.pu8TransferData, nullptr);
    EXPECT_EQ(std::string((const char*)back.sVarekParams.pu8TransferData, (size_t)back.sVarekParams.nTransferSize), payload);
    U_BLUETOOTH_ANCHOR_vFreeVarekMessage(&back);
    EXPECT_EQ(back.sVarekParams.pu8TransferData, nullptr);
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nOutstandingTransferBuffers(), before - 1);
  }
}

// --- Reply tracking.

struct Seen {
  int calls = 0;
  varekMsgType type = varekMsgUnknown;
  varekResultCode result = varekResultUnknown;
  // 99 means that no callback has written here. Zero would not do, because a timeout is expected
  // to deliver the value 0.
  int left = 99, right = 99;
  FOURCHARID fcid = 0;
};

// The callbacks return different numbers, 5 here and 6 in OnState, so a test can tell from the
// return value of the execute call which of them ran.
int OnResult(VAREK_CALLBACK_HEAD, void* ctx)
{
  (void)pAddress, (void)u32MsgId, (void)eMethod;
  Seen* s = (Seen*)ctx;
  s->calls++, s->type = eMsgType, s->result = eResult;
  return 5;
}

int OnState(VAREK_CALLBACK_HEAD, varekStateType eLeft, varekStateType eRight, void* ctx)
{
  (void)pAddress, (void)u32MsgId, (void)eMethod;
  Seen* s = (Seen*)ctx;
  s->calls++, s->type = eMsgType, s->result = eResult, s->left = eLeft, s->right = eRight;
  return 6;
}

// Keeps the value in left, so that one record type serves all three callbacks.
int OnFcid(VAREK_CALLBACK_HEAD, FOURCHARID fcid, U32 value, void* ctx)
{
  (void)pAddress, (void)u32MsgId, (void)eMethod, (void)eMsgType;
  Seen* s = (Seen*)ctx;
  s->calls++, s->result = eResult, s->fcid = fcid, s->left = (int)value;
  return 0;
}

// The pending table, the id counter and the transmit hook outlive a single test. The reset before
// gives each test an empty table and ids from 1001; the reset after drops entries that still point
// to Seen records on the finished test's stack.
class AnchorPending : public ::testing::Test {
 protected:
  void SetUp() override { U_BLUETOOTH_ANCHOR_vResetForTest(); }
  void TearDown() override { U_BLUETOOTH_ANCHOR_vResetForTest(); }
};

TEST_F(AnchorPending, AnEntryIsRenewedInPlaceAndTheTableHolds64)
{
  Seen first, second;
  ASSERT_EQ(U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 1001, varekMethodSetVarekMode, varekCallbackTypeResult,
                                            (void*)OnResult, &first, 0, TRUE), 0);
  // The same address, id, method and type as above, with another context: the second registration
  // replaces the first instead of taking a second place.
  ASSERT_EQ(U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 1001, varekMethodSetVarekMode, varekCallbackTypeResult,
                                            (void*)OnResult, &second, 0, TRUE), 0);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 1);
  void* pf = nullptr;
  void* ctx = nullptr;
  ASSERT_EQ(U_BLUETOOTH_ANCHOR_nLookupCallback(&kAnchor, 1001, varekCallbackTypeResult, &pf, &ctx, nullptr), 0);
  EXPECT_EQ(ctx, &second);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 0);  // one-time: gone with its answer
  // The table is empty again at this point, so exactly VAREK_PENDING_ENTRIES additions fit.
  // Entries without a callback count like the others.
  for (U32 i = 0; i < VAREK_PENDING_ENTRIES; i++)
    ASSERT_EQ(U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 2000 + i, varekMethodGetVarekMode, varekCallbackTypeMode,
                                              nullptr, nullptr, 0, TRUE), 0);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nAddCallback(&kOther, 1, varekMethodGetVarekMode, varekCallbackTypeMode, nullptr,
                                            nullptr, 0, TRUE), -1);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), VAREK_PENDING_ENTRIES);
  // The id exists, but under another callback type, so the lookup fails. It must not consume the
  // entry either, as the count after the next removal shows.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nLookupCallback(&kAnchor, 2000, varekCallbackTypeState, &pf, &ctx, nullptr), -1);
  // Although every entry matches, one call removes a single entry.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nRemoveCallback(&kAnchor, 0, varekCallbackTypeMode, 0), 0);  // id 0: any id
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), VAREK_PENDING_ENTRIES - 1);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nClearAllCallbacks(&kAnchor), 0);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 0);
}

// The last argument FALSE makes the entry a lasting one: a lookup answers it but leaves it in the
// table. Once answered it is exempt from the timeout, shown here with twice the number of ticks
// that would end a waiting entry.
TEST_F(AnchorPending, AnAnsweredSubscriptionServesEveryNotificationAndNeverExpires)
{
  Seen seen;
  ASSERT_EQ(U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 1001, varekMethodNotifyVarekState, varekCallbackTypeState,
                                            (void*)OnState, &seen, 0, FALSE), 0);
  void* pf = nullptr;
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(U_BLUETOOTH_ANCHOR_nLookupCallback(&kAnchor, 1001, varekCallbackTypeState, &pf, nullptr, nullptr), 0);
  for (U32 i = 0; i < 2 * VAREK_TIMEOUT_TICKS; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 1);
}

// A timeout looks to the callback like a reply with the result varekResultTimeout, so callers need
// no separate path for it. The entry is removed when its callback has been called.
TEST_F(AnchorPending, TheSixtiethTickCallsAnUnansweredEntryBackWithTimeout)
{
  Seen result, fcid;
  U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 1001, varekMethodSetVarekMode, varekCallbackTypeResult, (void*)OnResult,
                                  &result, 0, TRUE);
  // The key is stored with the entry because a timeout has no message to take it from. The
  // callback receives SATL together with the value 0.
  U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 1002, varekMethodGetDatabaseItem, varekCallbackTypeFcid, (void*)OnFcid,
                                  &fcid, FCC("SATL"), TRUE);
  U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 1003, varekMethodSetVarekMode, varekCallbackTypeResult, nullptr, nullptr,
                                  0, TRUE);
  // Stops one tick short of the limit to pin the boundary: nothing has been called yet, and the
  // single tick that follows does it.
  for (U32 i = 0; i < VAREK_TIMEOUT_TICKS - 1; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
  EXPECT_EQ(result.calls, 0);
  U_BLUETOOTH_ANCHOR_vTimerTick();
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.type, varekMsgRsp);
  EXPECT_EQ(result.result, varekResultTimeout);
  EXPECT_EQ(fcid.fcid, FCC("SATL"));
  EXPECT_EQ(fcid.left, 0);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 1);  // the one without a callback stays
}

TEST_F(AnchorPending, ANakReachesTheCallbackOfItsMethodsKind)
{
  Seen seen;
  U_BLUETOOTH_ANCHOR_nAddCallback(&kAnchor, 1001, varekMethodNotifyVarekState, varekCallbackTypeState, (void*)OnState,
                                  &seen, 0, FALSE);
  varekMessage nak;
  ASSERT_EQ(Parse(R"({"apiver":2,"id":1001,"type":"varekMsgNak","method":"notifyVarekState"})", &nak), 0);
  // A NAK carries no parameters, so these are set by hand to show that the callback is handed
  // whatever the message structure holds.
  nak.sVarekParams.eLeftState = varekStateHome;
  nak.sVarekParams.eRightState = varekStateDeployed;
  // The 6 comes from OnState and is passed through by the execute call.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&nak), 6);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.type, varekMsgNak);
  // A NAK has no result key; the handler supplies this code in its place.
  EXPECT_EQ(seen.result, varekResultInvalidHeader);
  EXPECT_EQ(seen.left, varekStateHome);
  EXPECT_EQ(seen.right, varekStateDeployed);
  // a NAK with another id finds nothing; one of a method past the port methods reaches nobody
  nak.u32MsgId = 1002;
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&nak), -1);
  nak.eVarekMethod = varekMethodReadLog;
  // The id still matches nothing, yet the answer is 0 and not -1: for this method no lookup
  // failure is reported.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&nak), 0);
  // a notification of a method that has none is the error handler's
  varekMessage notify;
  ASSERT_EQ(Parse(R"({"apiver":2,"id":3,"type":"varekMsgNotify","method":"setVarekMode","notify":null})", &notify), 0);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&notify), -1);
  notify.eVarekMethod = (varekMethod)62;
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&notify), -1);
}

TEST_F(AnchorPending, SendersTakeIdsFrom1001AndTheHookCarriesTheMessage)
{
  // The counter starts at 1001 after a reset, and each take uses up its number.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_u32TakeMsgId(), 1001u);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_u32TakeMsgId(), 1002u);
  varekMessage msg = Command(varekMethodGetVarekMode, 1003);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nTransmit(&msg), -1);  // no hook
  // Static because the hook is a plain function pointer, so the lambda cannot capture a local. The
  // text is composed inside the hook, while the message pointer is certainly valid.
  static std::string s_sent;
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(
      [](varekMessage* m, void*) {
        s_sent = Compose(*m);
        return 1;
      },
      nullptr);
  // The hook's own return value comes back to the sender.
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nTransmit(&msg), 1);
  EXPECT_NE(s_sent.find("\"id\" : 1003"), std::string::npos);
}

TEST_F(AnchorPending, OwnIdentityAndTheConfiguredGeneration)
{
  varekDeviceInfo info = U_BLUETOOTH_ANCHOR_sGetDeviceInfo();
  EXPECT_EQ(info.ePeerType, varekPeerTypeOrnax);
  EXPECT_EQ(info.bConnected, TRUE);
  EXPECT_EQ(info.eDesignation, varekDesignationPeripheral);
  const BD_ADDR_t own = {1, 2, 3, 4, 5, 6};
  // Both texts are longer than their fields and are cut: 40 characters to 32 and 20 to 16. The
  // arrays need one more byte each for the terminating zero.
  U_BLUETOOTH_ANCHOR_nSetDeviceInfo(&own, varekPeerTypeOrnax, std::string(40, 'n').c_str(), std::string(20, 's').c_str(), 2310);
  // info is a copy, so it has to be fetched again to see the new identity.
  info = U_BLUETOOTH_ANCHOR_sGetDeviceInfo();
  EXPECT_EQ(std::string(info.cDeviceName), std::string(32, 'n'));
  EXPECT_EQ(std::string(info.cSerialNumber), std::string(16, 's'));
  EXPECT_EQ(info.nSoftwareVersion, 2310);
  // The configured type is read from the database at each call: with the item missing the answer
  // is ANCHOR_VAREK, and after the update below it changes at once.
  db_test::EmptyDatabase();
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_u32GetAnchorType(), (U32)ANCHOR_VAREK);  // 'SATL' missing
  H_DATABASE_bUpdateEverythingU32(FCC("SATL"), ANCHOR_SKARVO, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_u32GetAnchorType(), (U32)ANCHOR_SKARVO);
  // The fixture does not reset the database, so the test clears the item it stored itself.
  db_test::EmptyDatabase();
}

}  // namespace
