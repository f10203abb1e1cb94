// The service-location agent without a network: the service agent's answers to request images
// built here byte by byte (matches, predicates, errors, the previous-responder list, the size
// limit, and malformed requests, which get nothing), and the library's attribute, URL and
// escape readers.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "net_address.h"
#include "slp.h"

namespace {

using Datagram = std::vector<U8>;

// Both are loopback addresses and nothing is sent: OWN is what the agent is told its own address
// is, PEER the default sender.
const U32 OWN = Addr("127.82.0.1");
const U32 PEER = Addr("127.82.0.2");

// High byte first: 0x1234 becomes 0x12, 0x34.
void PutU16(Datagram& b, U16 v)
{
  b.push_back((U8)(v >> 8));
  b.push_back((U8)v);
}

// The length prefix has 16 bits, so a string must stay under 65536 bytes. An empty one still takes
// its two zero length bytes.
void PutString(Datagram& b, const std::string& s)
{
  PutU16(b, (U16)s.size());
  b.insert(b.end(), s.begin(), s.end());
}

// A request: version 2, the function, length, flags, no extension, XID 0x1234, language.
Datagram RequestImage(U8 function, const Datagram& body, U16 flags = 0, const std::string& lang = "en")
{
  // Bytes 2 to 4 hold the total length, which is unknown here and filled in below. The language's
  // length lands at bytes 12 and 13, its text from byte 14, so with "en" the body starts at byte
  // 16.
  Datagram b = {2, function, 0, 0, 0, (U8)(flags >> 8), (U8)flags, 0, 0, 0, 0x12, 0x34};
  PutString(b, lang);
  b.insert(b.end(), body.begin(), body.end());
  // The 24-bit length counts the whole image, header included, so it can only be written once the
  // body is in place. An image of 300 bytes gives 0x00, 0x01, 0x2C.
  b[2] = (U8)(b.size() >> 16);
  b[3] = (U8)(b.size() >> 8);
  b[4] = (U8)b.size();
  return b;
}

// The agent finds the fields by position alone, so this order matters: responders, type, scopes,
// predicate and a closing string, left empty.
Datagram ServiceRequest(const std::string& type, const std::string& predicate, const std::string& responders = "",
                     const std::string& scopes = "DEFAULT")
{
  Datagram body;
  PutString(body, responders);
  PutString(body, type);
  PutString(body, scopes);
  PutString(body, predicate);
  PutString(body, "");
  return RequestImage(1, body);
}

// Empty tags ask for the whole attribute list. The responder list is fixed as empty.
Datagram AttributeRequest(const std::string& url, const std::string& tags)
{
  Datagram body;
  PutString(body, "");
  PutString(body, url);
  PutString(body, "DEFAULT");
  PutString(body, tags);
  PutString(body, "");
  return RequestImage(6, body);
}

// The error starts at 0xFFFF so that a test expecting 0 can't pass when no error field was read,
// as with no answer or an advertisement.
struct Reply {
  U8 function = 0;
  U16 flags = 0, xid = 0, error = 0xFFFF;
  std::vector<std::string> urls;
  std::string list;
  size_t length = 0;
};

U16 Get16(const U8* p) { return (U16)(p[0] << 8 | p[1]); }

// The agent's answer read back field by field; function 0 when there is none.
Reply AnswerOf(const Datagram& request, bool multicast = true, U32 from = PEER)
{
  U8 out[SLP_MTU];
  // The buffer's size is passed as the room for the answer, so SLP_MTU is the limit under which
  // replies are cut. A result of 0 means silence and leaves the Reply at its defaults.
  const U32 n = SLP_u32AnswerRequest(request.data(), (U32)request.size(), from, multicast, OWN, out, sizeof out);
  Reply r;
  if (n == 0) return r;
  r.length = n;
  r.function = out[1];
  r.flags = Get16(out + 5);
  r.xid = Get16(out + 10);
  // Skips the 12-byte header, the 2-byte language length and the language itself: 14 + 2 = 16 for
  // "en".
  size_t at = 14 + Get16(out + 12);
  if (r.function == 11) {  // an advertisement: its URL
    r.urls.emplace_back((const char*)out + at + 2, Get16(out + at));
    return r;
  }
  r.error = Get16(out + at);
  at += 2;
  // Each URL entry is one reserved byte, a 2-byte lifetime, a 2-byte URL length, the URL and one
  // byte counting authentication blocks. The step to the next entry takes that count as zero, so a
  // 20-byte URL moves on by 26.
  if (r.function == 2) {
    const U16 count = Get16(out + at);
    at += 2;
    for (U16 i = 0; i < count; ++i) {
      const U16 length = Get16(out + at + 3);
      r.urls.emplace_back((const char*)out + at + 5, length);
      at += 5 + length + 1;
    }
  } else {
    r.list.assign((const char*)out + at + 2, Get16(out + at));
  }
  return r;
}

// Opened once for the suite and used by Register, which therefore works only inside Slp tests.
SLPHandle g_handle = nullptr;

// The cookie must point to a bool. The flag records only that the callback ran; the error passed
// in is not looked at.
void Done(SLPHandle, SLPError, void* cookie) { *(bool*)cookie = true; }

// The flag is checked right after SLPReg returns, so the callback has to run inside that call. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void Register(const std::string& url, const std::string& attributes)
{
  bool done = false;
  ASSERT_EQ(SLPReg(g_handle, url.c_str(), SLP_LIFETIME_MAXIMUM, "", attributes.c_str(), SLP_TRUE, Done, &done), SLP_OK);
  ASSERT_TRUE(done);
}

class Slp : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SLPOpen("en", SLP_FALSE, &g_handle), SLP_OK); }
  static void TearDownTestSuite()
  {
    SLPClose(g_handle);
    g_handle = nullptr;
  }
  // The registrations outlive a single test, so they are cleared before the three known ones are
  // added. Their order counts: the tests compare URL and type lists in the order of registration.
  void SetUp() override
  {
    SLP_vForgetRegistrations();
    Register("service:gpsStream.vornalith://127.82.0.1:50560/base",
             "(service=gpsStream),(instance=base),(address=127.82.0.1),(port=50560),(model=x),(fix=5)");
    Register("service:gpsStream.vornalith://127.82.0.1:50560/aux",
             "(service=gpsStream),(instance=aux),(address=127.82.0.1),(port=50560),(model=Y Z),(fix=1)");
    Register("service:client.vornalith://127.82.0.1:49152/base", "(service=client),(instance=base),");
  }
  void TearDown() override { SLP_vForgetRegistrations(); }
};

// The cases rely on types and values matching without regard to case, and on runs of blanks
// counting as one: "y   z" finds "Y Z". With fix 5 for base and 1 for aux, (fix>=2) leaves base
// and (fix<=1) leaves aux.
TEST_F(Slp, ServiceRequestsFindTheMatchingRegistrationsWithAndWithoutTheServicePrefix)
{
  struct Case {
    const char* type;
    const char* predicate;
    std::vector<std::string> urls;
  } cases[] = {
      {"service:gpsStream.vornalith", "",
       {"service:gpsStream.vornalith://127.82.0.1:50560/base", "service:gpsStream.vornalith://127.82.0.1:50560/aux"}},
      {"gpsStream.vornalith", "(&(instance=aux))", {"service:gpsStream.vornalith://127.82.0.1:50560/aux"}},
      {"SERVICE:GPSSTREAM.VORNALITH", "(model=X)", {"service:gpsStream.vornalith://127.82.0.1:50560/base"}},
      {"service:gpsStream.vornalith", "(model=y   z)", {"service:gpsStream.vornalith://127.82.0.1:50560/aux"}},
      {"service:gpsStream.vornalith", "(fix>=2)", {"service:gpsStream.vornalith://127.82.0.1:50560/base"}},
      {"service:gpsStream.vornalith", "(|(fix<=1)(model=nothing))", {"service:gpsStream.vornalith://127.82.0.1:50560/aux"}},
      {"service:gpsStream.vornalith", "(!(instance=b*))", {"service:gpsStream.vornalith://127.82.0.1:50560/aux"}},
      {"service:gpsStream.vornalith", "(&(instance=*a*)(address=127.82.0.1)(port=*))",
       {"service:gpsStream.vornalith://127.82.0.1:50560/base", "service:gpsStream.vornalith://127.82.0.1:50560/aux"}},
      {"service:client.vornalith", "(instance=base)", {"service:client.vornalith://127.82.0.1:49152/base"}},
  };
  for (const Case& c : cases) {
    const Reply r = AnswerOf(ServiceRequest(c.type, c.predicate), false);
    EXPECT_EQ(r.function, 2) << c.type << " " << c.predicate;
    EXPECT_EQ(r.xid, 0x1234);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.urls, c.urls) << c.type << " " << c.predicate;
  }
}

// The same request is sent both ways. Error 0 with no URLs is a real empty reply, since a missing
// one would read 0xFFFF.
TEST_F(Slp, NothingFoundIsAnEmptyReplyToOneUnitAndSilenceToTheGroup)
{
  const Datagram q = ServiceRequest("service:radarMaster.vornalith", "");
  EXPECT_EQ(AnswerOf(q, true).function, 0);
  const Reply r = AnswerOf(q, false);
  EXPECT_EQ(r.function, 2);
  EXPECT_EQ(r.error, 0);
  EXPECT_TRUE(r.urls.empty());
}

TEST_F(Slp, AnotherLanguageScopeOrABadPredicateIsAnErrorToOneUnitAndSilenceToTheGroup)
{
  // Built by hand because ServiceRequest always uses "en".
  Datagram body;
  PutString(body, "");
  PutString(body, "service:gpsStream.vornalith");
  PutString(body, "DEFAULT");
  PutString(body, "");
  PutString(body, "");
  const Datagram german = RequestImage(1, body, 0, "de");
  // Code 1 is for the language, 4 for the scope and 2 for a predicate that can't be parsed: one
  // lacks its closing parenthesis, the other has none at all.
  struct Case {
    Datagram request;
    U16 error;
  } cases[] = {{german, 1}, {ServiceRequest("service:gpsStream.vornalith", "", "", "boats"), 4},
               {ServiceRequest("service:gpsStream.vornalith", "(model=x"), 2},
               {ServiceRequest("service:gpsStream.vornalith", "model=x"), 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(AnswerOf(c.request, true).function, 0);
    const Reply r = AnswerOf(c.request, false);
    EXPECT_EQ(r.function, 2);
    EXPECT_EQ(r.error, c.error);
  }
}

// The unit's own address stands second in the first list, so the whole list has to be searched.
// The second list names only others, with a blank after the comma, and both gpsStream
// registrations come back.
TEST_F(Slp, AUnitInThePreviousResponderListDoesNotAnswerAgain)
{
  EXPECT_EQ(AnswerOf(ServiceRequest("service:gpsStream.vornalith", "", "127.82.0.5,127.82.0.1")).function, 0);
  EXPECT_EQ(AnswerOf(ServiceRequest("service:gpsStream.vornalith", "", "127.82.0.5, 127.82.0.6")).urls.size(), 2u);
}

TEST_F(Slp, AttributeRequestsGiveTheListAsRegisteredOrTheTagsAsked)
{
  EXPECT_EQ(AnswerOf(AttributeRequest("service:client.vornalith://127.82.0.1:49152/base", ""), false).list,
            "(service=client),(instance=base),");  // byte for byte, its trailing comma too
  // The pattern f* picks fix, and the chosen attributes keep their parentheses and their
  // registered order.
  EXPECT_EQ(AnswerOf(AttributeRequest("service:gpsStream.vornalith://127.82.0.1:50560/aux", "instance,f*"), false).list,
            "(instance=aux),(fix=1)");
  EXPECT_EQ(AnswerOf(AttributeRequest("service:client.vornalith://127.82.0.9:49152/base", ""), true).function, 0);
  const Reply unknown = AnswerOf(AttributeRequest("service:client.vornalith://127.82.0.9:49152/base", ""), false);
  EXPECT_EQ(unknown.function, 7);
  EXPECT_EQ(unknown.list, "");
}

TEST_F(Slp, ServiceTypeRequestsListEachTypeOfTheNamingAuthorityOnce)
{
  auto types = [](bool every, const std::string& authority) {
    Datagram body;
    PutString(body, "");
    // 0xFFFF stands in place of a length and asks for every naming authority, so no string bytes
    // follow it. An empty string is a different question: types without an authority, of which
    // none are registered here.
    if (every) PutU16(body, 0xFFFF);
    else PutString(body, authority);
    PutString(body, "DEFAULT");
    return AnswerOf(RequestImage(9, body), false);
  };
  // gpsStream is registered twice but listed once, at the place of its first registration.
  const Reply r = types(false, "vornalith");
  EXPECT_EQ(r.function, 10);
  EXPECT_EQ(r.list, "service:gpsStream.vornalith,service:client.vornalith");
  EXPECT_EQ(types(true, "").list, r.list);
  EXPECT_EQ(types(false, "").list, "");
}

// The URL is made from the OWN address handed to the agent, not from a registration. A request for
// a directory agent gets silence.
TEST_F(Slp, AServiceAgentRequestIsAnsweredWithThisUnitsAdvertisement)
{
  const Reply r = AnswerOf(ServiceRequest("service:service-agent", ""));
  EXPECT_EQ(r.function, 11);
  ASSERT_EQ(r.urls.size(), 1u);
  EXPECT_EQ(r.urls[0], "service:service-agent://127.82.0.1");
  EXPECT_EQ(AnswerOf(ServiceRequest("service:directory-agent", "")).function, 0);
}

TEST_F(Slp, AReplyThatWouldOutgrowTheLimitIsCutAfterAWholeEntryAndMarked)
{
  // Each URL has 69 or 70 bytes plus 6 for its entry, so all sixty need 4550 bytes. The test holds
  // only while SLP_MTU is below that and leaves room for more than ten entries.
  for (int i = 0; i < 60; ++i)
    Register("service:many.vornalith://127.82.0.1:" + std::to_string(50000 + i) + "/instance-with-a-long-name-" +
                 std::to_string(i),
             "");
  const Reply r = AnswerOf(ServiceRequest("service:many.vornalith", ""), false);
  EXPECT_EQ(r.function, 2);
  EXPECT_LE(r.length, (size_t)SLP_MTU);
  EXPECT_TRUE(r.flags & 0x8000);
  EXPECT_GT(r.urls.size(), 10u);
  EXPECT_LT(r.urls.size(), 60u);
  // Entries come in registration order, so the last must be number size - 1, complete to its final
  // digit. If 18 came back, it would be port 50017 with the ending 17.
  EXPECT_EQ(r.urls.back(), "service:many.vornalith://127.82.0.1:" + std::to_string(50000 + r.urls.size() - 1) +
                               "/instance-with-a-long-name-" + std::to_string(r.urls.size() - 1));
}

TEST_F(Slp, MalformedRequestsGetNothing)
{
  const Datagram good = ServiceRequest("service:gpsStream.vornalith", "(model=x)");
  // The unchanged request has to be answered first, or silence for its damaged copies would prove
  // nothing.
  ASSERT_EQ(AnswerOf(good, false).function, 2);
  auto with = [&](size_t at, U8 v) {
    Datagram b = good;
    b[at] = v;
    return b;
  };
  Datagram cut(good.begin(), good.begin() + 10);
  // The image has 69 bytes, so changing the low length byte alone is enough: it claims 70 here and
  // 68 in the next one.
  Datagram longer = with(4, (U8)(good.size() + 1));
  Datagram shorterField = with(4, (U8)(good.size() - 1));
  Datagram version1 = with(0, 1);
  Datagram unknownFunction = with(1, 12);
  // The body is still that of a request. Read as a reply, the type's length of 27 falls where the
  // entry count belongs, far more entries than 69 bytes can hold.
  Datagram reply = with(1, 2);
  Datagram registration = with(1, 3);
  // The previous-responder list's length (right after the 2-byte language "en") past the end.
  Datagram responders = with(17, 0xF0);
  // The predicate's length past the end: it follows the list, the type and the scopes.
  const size_t predicateAt = 16 + 2 + 2 + strlen("service:gpsStream.vornalith") + 2 + strlen("DEFAULT");
  // predicateAt comes to 56, the high length byte, so the low byte at 57 is changed and the
  // predicate claims 255 bytes.
  Datagram predicate = with(predicateAt + 1, 0xFF);
  // Byte 9 is the low byte of the extension offset, which now points to 255, outside the image.
  Datagram extensionOutside = with(9, 0xFF);
  Datagram noLanguage = good;
  noLanguage[13] = 0;
  for (const Datagram& b : {cut, longer, shorterField, version1, unknownFunction, reply, registration, responders, predicate,
                         extensionOutside, noLanguage}) {
    EXPECT_EQ(AnswerOf(b, false).function, 0);
    EXPECT_EQ(AnswerOf(b, true).function, 0);
    EXPECT_FALSE(SLP_bReadableReply(b.data(), (U32)b.size()));
  }
  // With no request and no output buffer the agent must return 0 without touching either pointer.
  EXPECT_EQ(SLP_u32AnswerRequest(nullptr, 0, PEER, TRUE, OWN, nullptr, 0), 0u);
}

// Tags match without regard to case, a comma inside parentheses belongs to the value, and a bare
// keyword yields an empty string, unlike a missing tag. The caller frees each value; for the
// missing tag SLPFree gets a null pointer.
TEST(SlpLibrary, AttributeValuesAreReadUnescapedAndMissingOnesRefused)
{
  const char* list = "(service=gpsStream),(instance=base),(unitname=Bob\\27s \\28boat\\29\\2c two),(b=1,2),keyword,";
  struct Case {
    const char* id;
    SLPError err;
    const char* value;
  } cases[] = {{"service", SLP_OK, "gpsStream"},           {"UNITNAME", SLP_OK, "Bob's (boat), two"},
               {"b", SLP_OK, "1,2"},                       {"keyword", SLP_OK, ""},
               {"missing", SLP_PARSE_ERROR, nullptr},      {"instance", SLP_OK, "base"}};
  for (const Case& c : cases) {
    char* value = nullptr;
    EXPECT_EQ(SLPParseAttrs(list, c.id, &value), c.err) << c.id;
    if (c.value) {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, c.value);
    }
    SLPFree(value);
  }
  // In turn: no closing parenthesis, an escape with one hex digit, an empty tag and an unescaped
  // parenthesis in a value. The output pointer must stay null.
  for (const char* broken : {"(a=1", "(a=x\\2)", "(=1)", "(a=b(c))"}) {
    char* value = nullptr;
    EXPECT_EQ(SLPParseAttrs(broken, "a", &value), SLP_PARSE_ERROR) << broken;
    EXPECT_EQ(value, nullptr);
  }
}

// Escapes are written with upper-case hex digits, and control characters are escaped too: byte 1
// becomes \01. An escape cut to one digit is refused.
TEST(SlpLibrary, EscapingWritesTheReservedCharactersAsHexAndReadsThemBack)
{
  char* out = nullptr;
  ASSERT_EQ(SLPEscape("a(b),c\\d!e<f=g>h~i\x01", &out, SLP_FALSE), SLP_OK);
  EXPECT_STREQ(out, "a\\28b\\29\\2Cc\\5Cd\\21e\\3Cf\\3Dg\\3Eh\\7Ei\\01");
  char* back = nullptr;
  ASSERT_EQ(SLPUnescape(out, &back, SLP_FALSE), SLP_OK);
  EXPECT_STREQ(back, "a(b),c\\d!e<f=g>h~i\x01");
  SLPFree(out);
  SLPFree(back);
  EXPECT_EQ(SLPUnescape("x\\4", &back, SLP_FALSE), SLP_PARSE_ERROR);
}

TEST(SlpLibrary, ServiceUrlsAreTakenApart)
{
  SLPSrvURL* url = nullptr;
  ASSERT_EQ(SLPParseSrvURL("service:gpsStream.vornalith://127.82.0.1:50560/base", &url), SLP_OK);
  EXPECT_STREQ(url->s_pcSrvType, "service:gpsStream.vornalith");
  EXPECT_STREQ(url->s_pcHost, "127.82.0.1");
  EXPECT_EQ(url->s_iPort, 50560);
  EXPECT_STREQ(url->s_pcNetFamily, "");
  EXPECT_STREQ(url->s_pcSrvPart, "/base");
  // One call frees the structure together with its strings, so none of them may be used
  // afterwards.
  SLPFree(url);
  // In turn: no "://", no type, no host, a port above 65535, a letter after the port's digits and
  // a colon without a port.
  for (const char* bad : {"service:x", "://h:1/a", "service:x://:5/a", "service:x://h:99999/a", "service:x://h:1a/b",
                          "service:x://h:/b"}) {
    url = nullptr;
    EXPECT_EQ(SLPParseSrvURL(bad, &url), SLP_PARSE_ERROR) << bad;
    EXPECT_EQ(url, nullptr);
  }
}

TEST(SlpLibrary, RegistrationsNeedAReadableUrlAndAttributeListAndDeregisteringAnUnknownOneFails)
{
  SLPHandle h = nullptr;
  ASSERT_EQ(SLPOpen(nullptr, SLP_FALSE, &h), SLP_OK);
  SLPHandle async = nullptr;
  EXPECT_EQ(SLPOpen("en", SLP_TRUE, &async), SLP_NOT_IMPLEMENTED);
  bool done = false;
  EXPECT_EQ(SLPReg(h, "not a url", 65535, "", "", SLP_TRUE, Done, &done), SLP_PARSE_ERROR);
  EXPECT_EQ(SLPReg(h, "service:a.b://1.2.3.4:5/x", 65535, "", "(a=1", SLP_TRUE, Done, &done), SLP_PARSE_ERROR);
  EXPECT_EQ(SLPReg(h, "service:a.b://1.2.3.4:5/x", 65535, "", "", SLP_FALSE, Done, &done), SLP_NOT_IMPLEMENTED);
  // A refused registration reports through its return value alone; the callback must not have run
  // for any of the three.
  EXPECT_FALSE(done);
  // Starts as SLP_OK so that the failure can only come from the callback. SLPDereg itself returns
  // SLP_OK here, so a caller that checks just the return value misses that nothing was removed.
  SLPError result = SLP_OK;
  auto report = [](SLPHandle, SLPError e, void* c) { *(SLPError*)c = e; };
  EXPECT_EQ(SLPDereg(h, "service:a.b://1.2.3.4:5/none", report, &result), SLP_OK);
  EXPECT_EQ(result, SLP_INVALID_REGISTRATION);
  SLPClose(h);
}

}  // namespace
