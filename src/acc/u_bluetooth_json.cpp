// The downrigger protocol's wire: name tables, framing, parsing with its NAK, composing and the
// dispatch table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "u_JSON_decoder.h"
#include "u_JSON_encoder.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_json_int.h"

namespace {

// Each table pairs a value with its wire text and is searched from the top in both directions, so
// a value or text entered twice would resolve to the earlier row.
struct Name {
  int value;
  const char* text;
};
template <size_t N>
constexpr size_t Count(const Name (&)[N])
{
  return N;
}

// The "unknown" row is a real match: a peer that sends the text "unknown" is found in the table
// and yields -1. Callers therefore test the value as well as the lookup's result.
const Name s_jsonMsgTypeTable[] = {{-1, "unknown"}, {0, "command"}, {1, "response"}, {2, "notify"}, {3, "nak"}};
const Name s_jsonResultCodeTable[] = {{-1, "unknown"}, {0, "ok"}, {1, "more"}, {2, "complete"}, {3, "timeout"}, {4, "failure"}};
// The values have a gap between 10 and 86. A value such as 50 has no row, so s_text gives nullptr
// for it and the composer writes "unknown".
const Name s_jsonDeviceIdTable[] = {{-1, "unknown"},     {0, "downriggerAll"}, {1, "downrigger1"}, {2, "downrigger2"},
                                    {3, "downrigger3"},  {4, "downrigger4"},   {5, "probrix"},     {6, "phone"},
                                    {7, "iPhone"},       {8, "android"},       {9, "test"},        {10, "controlHead"},
                                    {86, "deleted"}};
const Name s_jsonDepthPresetTable[] = {{-1, "unknown"}, {0, "recall"},  {1, "preset1"}, {2, "preset2"},
                                       {3, "preset3"},  {4, "preset4"}, {5, "preset5"}};
const Name s_jsonMethodTable[] = {
    {-1, "unknown"},        {0, "notifyDeviceInfo"}, {1, "notifyDbItems"},   {2, "setDbItem"},   {3, "setWaterZero"},
    {4, "autoUp"},          {5, "manualUp"},         {6, "manualDown"},      {7, "cycleMode"},   {8, "bottomTracking"},
    {9, "powerOff"},        {10, "restoreDefaults"}, {11, "softwareUpdate"}, {12, "authChallenge"}, {13, "forgetPairing"},
    {14, "goToDepthPreset"}, {15, "inlineTestMode"}, {16, "identifyDownrigger"}};
// The values here are single bits, not indexes, so the parser can OR together what it has seen and
// compare the sum with an expected mask. 0 marks a key that must be refused.
const Name s_jsonHeaderTable[] = {{0, "unknown"}, {1, "apiver"}, {2, "id"}, {4, "type"}, {8, "method"}, {16, "result"}, {32, "params"}};
// Bits again, matching the jsonParamMask values. The keys inside a "dbItemArray" element are also
// looked up here, but just to decide whether a refused key gets logged.
const Name s_jsonParamTable[] = {{0, "unknown"},       {1, "enable"},      {2, "connected"},    {4, "version"},
                                 {8, "value"},         {16, "authKey"},    {32, "numBytes"},    {64, "fcid"},
                                 {128, "deviceId"},    {256, "authData"},  {512, "address"},    {1024, "name"},
                                 {2048, "serial"},     {4096, "dbItemArray"}, {8192, "depthPreset"}};

// Value to text, or nullptr when no row has the value. The overload further down that takes a
// JSON_decoder is unrelated: it copies a parsed string into a field.
template <size_t N>
const char* s_text(const Name (&table)[N], int value)
{
  for (const Name& n : table)
    if (n.value == value) return n.text;
  return nullptr;
}

// The value of a text; false for none (the caller decides about "unknown").
template <size_t N>
bool s_lookup(const Name (&table)[N], const char* text, int* pValue)
{
  // On a miss *pValue keeps what the caller put there, so callers preset it to their own
  // "unknown", -1 for names and 0 for bits.
  for (const Name& n : table)
    if (strcmp(n.text, text) == 0) {
      *pValue = n.value;
      return true;
    }
  return false;
}

// Device info has six parameters: 128 + 512 + 1024 + 2048 + 4 + 2.
constexpr U32 DEVINFO = jsonParamMaskDeviceId | jsonParamMaskAddress | jsonParamMaskName | jsonParamMaskSerial |
                        jsonParamMaskVersion | jsonParamMaskConnected;  // 3718
// NONE and NO differ: NONE is a valid message that takes no parameters, while NO says the method
// has no such message, and s_parse refuses its params object before reading any member.
constexpr U32 NONE = 0, NO = jsonParamMaskError;
// One mask for each message type that can carry parameters. A NAK has no column because
// U_BLUETOOTH_JSON_u32ExpectedParams answers NONE for it.
struct Expected {
  U32 command, response, notify;
};
// Indexed by jsonMethod, so the rows must stay in the order of the enum. The parser uses a mask as
// a list of what is allowed: a parameter outside it fails the message, while a missing one is
// merely logged.
const Expected s_jsonExpectedParamMask[jsonMethodCount] = {
    {jsonParamMaskEnable, DEVINFO, DEVINFO},                                               // notifyDeviceInfo
    {jsonParamMaskEnable, jsonParamMaskDbItemArray, jsonParamMaskDbItemArray},             // notifyDbItems
    {jsonParamMaskDeviceId | jsonParamMaskFcid | jsonParamMaskValue, NONE, NO},            // setDbItem
    {jsonParamMaskDeviceId, NONE, NO},                                                     // setWaterZero
    {jsonParamMaskDeviceId, NONE, NO},                                                     // autoUp
    {jsonParamMaskDeviceId | jsonParamMaskEnable, NONE, NO},                               // manualUp
    {jsonParamMaskDeviceId | jsonParamMaskEnable, NONE, NO},                               // manualDown
    {jsonParamMaskDeviceId | jsonParamMaskEnable, NONE, NO},                               // cycleMode
    {jsonParamMaskDeviceId | jsonParamMaskEnable, NONE, NO},                               // bottomTracking
    {jsonParamMaskDeviceId, NONE, NO},                                                     // powerOff
    {jsonParamMaskDeviceId, NONE, NO},                                                     // restoreDefaults
    {jsonParamMaskVersion | jsonParamMaskNumBytes, jsonParamMaskNumBytes, NO},             // softwareUpdate
    {jsonParamMaskVersion | jsonParamMaskAuthKey | jsonParamMaskDeviceId | jsonParamMaskAuthData,
     jsonParamMaskVersion | jsonParamMaskAuthData, NO},                                    // authChallenge
    {jsonParamMaskAddress, NONE, NO},                                                      // forgetPairing
    {jsonParamMaskDeviceId | jsonParamMaskDepthPreset, NONE, NO},                          // goToDepthPreset
    {NONE, NONE, NO},                                                                      // inlineTestMode
    {jsonParamMaskDeviceId, NONE, NO},                                                     // identifyDownrigger
};

// Indexed by jsonMsgType. sBuild copies the mask into a new message, and s_parse demands exactly
// this set of headers, no more and no fewer.
const U32 s_jsonExpectedHeaderMask[jsonMsgCount] = {jsonHeaderMaskCommand, jsonHeaderMaskResponse, jsonHeaderMaskNotify,
                                                    jsonHeaderMaskNak};

// The callback, its parameter and the id counter below are shared between threads and are read and
// written under U_BLUETOOTH_JSON_rLock.
jsonTxMessageCallback s_pfJsonTxMessageCallback = nullptr;
void* s_pJsonTxMessageCallbackParam = nullptr;
U32 s_u32NextMsgId = 1001;

// Takes the place of a callback that was not set. Its 0 counts as sent, so nSendMessage still
// passes a command on to U_BLUETOOTH_JSON_nAddMessageCallback.
int U_BLUETOOTH_JSON_nTxMessageCallbackNotSet(jsonMessage*, void*)
{
  printf("Tx Message Callback Not Set\r");
  return 0;
}

}  // namespace

jsonParamMask U_BLUETOOTH_JSON_u32ExpectedParams(jsonMethod eMethod, jsonMsgType eType)
{
  // jsonMethodUnknown is negative, so the range has to be checked before the table is indexed. NO
  // makes the caller refuse the parameters.
  if (eMethod < 0 || eMethod >= jsonMethodCount) return NO;
  const Expected& e = s_jsonExpectedParamMask[eMethod];
  switch (eType) {
    case jsonMsgCommand: return e.command;
    case jsonMsgResponse: return e.response;
    case jsonMsgNotify: return e.notify;
    case jsonMsgNak: return NONE;
    default: return NO;
  }
}

// A static inside the function is built on first use, so the lock is ready even for calls made
// during static initialisation. The mutex is not recursive: whoever holds it must not call
// nSendMessage, nSetTxMessageCallback or sBuild with id 0, which would deadlock.
std::mutex& U_BLUETOOTH_JSON_rLock(void)
{
  static std::mutex lock;
  return lock;
}

void U_BLUETOOTH_JSON_vInitJsonMessage(jsonMessage* m)
{
  *m = jsonMessage{};
  // Zero is a valid value in these three enums (command, notifyDeviceInfo, ok), so clearing alone
  // would make an unread message look like a real one. The parser and its NAK rely on the unknown
  // values for headers that were not reached.
  m->eMsgType = jsonMsgUnknown;
  m->eMethod = jsonMethodUnknown;
  m->eResult = jsonResultUnknown;
}

// Makes a message with its headers set and its parameters empty; the caller fills sParams together
// with eParamMask, which decides what gets composed. A null address leaves bdAddress cleared.
jsonMessage U_BLUETOOTH_JSON_sBuild(const BD_ADDR_t* pAddress, U32 u32MsgId, jsonMsgType eType, jsonMethod eMethod,
                                   jsonResultCode eResult)
{
  jsonMessage m;
  U_BLUETOOTH_JSON_vInitJsonMessage(&m);
  if (pAddress != nullptr) m.bdAddress = *pAddress;
  m.u32ApiVer = 3;
  // A type outside the table gets mask 0 instead of an index out of bounds; the composer then
  // leaves out result and params.
  m.eHeaderMask = (jsonHeaderMask)(eType >= 0 && eType < jsonMsgCount ? s_jsonExpectedHeaderMask[eType] : 0);
  m.eMsgType = eType;
  m.eMethod = eMethod;
  m.eResult = eResult;
  // Id 0 asks for the next free number, 1001 for the first message, then 1002. A reply passes the
  // id it answers. The lock keeps two threads from getting the same number.
  if (u32MsgId == 0) {
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    u32MsgId = s_u32NextMsgId++;
  }
  m.u32MsgId = u32MsgId;
  return m;
}

int U_BLUETOOTH_JSON_nSetTxMessageCallback(jsonTxMessageCallback pfCallback, void* pParam)
{
  // Function and parameter change under one lock, so a sender cannot pair a new function with an
  // old parameter. Setting nullptr brings back the default that just logs.
  std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
  s_pfJsonTxMessageCallback = pfCallback;
  s_pJsonTxMessageCallbackParam = pParam;
  return 0;
}

// Sends first and registers afterwards: a command is handed to
// U_BLUETOOTH_JSON_nAddMessageCallback once the transmit callback has returned 0, and that call's
// result then becomes the return value. Other message types return the callback's result as it is.
int U_BLUETOOTH_JSON_nSendMessage(jsonMessage* pMessage)
{
  if (pMessage == nullptr) {
    printf("%s: Tried to send NULL message\r\n", __func__);
    return -1;
  }
  jsonTxMessageCallback pf;
  void* param;
  {
    // The pair is copied and the lock released before the call, so the callback may itself send or
    // build messages. The price is that a callback just replaced can still be running, so its
    // parameter must outlive the change.
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    pf = s_pfJsonTxMessageCallback != nullptr ? s_pfJsonTxMessageCallback : U_BLUETOOTH_JSON_nTxMessageCallbackNotSet;
    param = s_pJsonTxMessageCallbackParam;
  }
  int result = pf(pMessage, param);
  if (result == 0 && pMessage->eMsgType == jsonMsgCommand) result = U_BLUETOOTH_JSON_nAddMessageCallback(pMessage);
  return result;
}

int U_BLUETOOTH_JSON_nSendNak(const BD_ADDR_t* pAddress, U32 u32MsgId, jsonMethod eMethod)
{
  jsonMessage nak = U_BLUETOOTH_JSON_sBuild(pAddress, u32MsgId, jsonMsgNak, eMethod, jsonResultOk);
  // sBuild has replaced the 0 by a fresh id, so it must be put back here; the counter has still
  // moved on by one.
  if (u32MsgId == 0) nak.u32MsgId = 0;  // a NAK answers with the id as far as it was read
  return U_BLUETOOTH_JSON_nSendMessage(&nak);
}

// --- Framing: the anchors' rule, read again by the grammar where it cannot see a text's end.

namespace {

// Open means wait for more bytes. With Closed the reported position belongs to the text, with Cut
// it is the first byte that does not, which is why the caller adds one in one case and not in the
// other.
enum class TextEnd { Open, Closed, Cut };

// The document that begins at data[start] ('{'), read by the JSON grammar (a brace or bracket in
// a string is text): where it closes, where it was cut (a '{' where the document cannot go on
// starts the next one; a control byte cannot stand in a string; a '}' or ']' closes only what it
// opened), or neither before the bytes end. *at: the closing byte or the cut.
TextEnd s_readText(const U8* data, int size, int start, int* at)
{
  // Holds the opening characters as a stack. It starts with the '{' at start, which the loop
  // skips, and the function returns as soon as it is empty, so open.back() below has an element to
  // read.
  std::string open = "{";  // the containers open, innermost last
  bool inString = false, escaped = false;
  U8 before = '{';  // the last byte of the grammar outside strings
  for (int i = start + 1; i < size; ++i) {
    const U8 c = data[i];
    *at = i;
    if (inString) {
      // Tested before the escape state, so a control byte cuts the text even straight after a
      // backslash.
      if (c < 0x20) return TextEnd::Cut;
      // An escaped byte is passed over whatever it is, so \" does not end the string and the
      // second backslash of a pair does not escape what follows.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false, before = c;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // An object may begin only as a value: after ':', after '[' or after ',' inside an array. In
    // {"id":1{"id":2} the byte before the second '{' is 1, so the text is cut at offset 7 and the
    // next document can start there. After ',' inside an object a key is due, so '{' cuts there
    // too.
    if (c == '{' && before != ':' && before != '[' && !(before == ',' && open.back() == '[')) return TextEnd::Cut;
    if (c == '{' || c == '[') open += (char)c;
    if ((c == '}' && open.back() != '{') || (c == ']' && open.back() != '[')) return TextEnd::Cut;
    // The comma expression pops the container first and then asks whether it was the outermost
    // one; inner closers fall through and become the new "before".
    if ((c == '}' || c == ']') && (open.pop_back(), open.empty())) return TextEnd::Closed;
    if (c == '"') inString = true;
    before = c;
  }
  return TextEnd::Open;
}

}  // namespace

// The rule passed in finds where a text starts, and the grammar decides where it ends. If the
// rule's start is not a '{' or lies past the data, the rule's own answer stands; otherwise its
// size is overwritten in each of the three outcomes.
BOOLEAN U_BLUETOOTH_JSON_bFrameText(U_BLUETOOTH_JSON_FRAME_RULE pfnRule, const U8* pu8Data, int nDataSize, int* pnStartIndex,
                                    int* pnMessageSize)
{
  const BOOLEAN whole = pfnRule(pu8Data, nDataSize, pnStartIndex, pnMessageSize);
  const int start = *pnStartIndex;
  if (start >= nDataSize || pu8Data[start] != '{') return whole;
  // the grammar decides where the text ends: the rule counts braces inside strings too
  int at = nDataSize;
  // For {"id":1{"id":2} the cut at offset 7 gives size 7, without the second '{'; a text closed at
  // offset 7 would give size 8, with its brace.
  const TextEnd end = s_readText(pu8Data, nDataSize, start, &at);
  if (end == TextEnd::Open) {
    *pnMessageSize = 0;  // more may come
    return FALSE;
  }
  // cut: read, refused and dropped, the texts behind it are the next ones
  *pnMessageSize = end == TextEnd::Cut ? at - start : at - start + 1;
  return TRUE;
}

BOOLEAN U_BLUETOOTH_JSON_bCompleteMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize)
{
  return U_BLUETOOTH_JSON_bFrameText(U_BLUETOOTH_ANCHOR_bCompleteVarekMessage, pu8Data, nDataSize, pnStartIndex,
                                     pnMessageSize);
}

// --- Parsing.

namespace {

// Lets a unique_ptr own the decoder tree, so the many early returns in s_parse release it.
struct TreeDone {
  void operator()(JSON_decoder jo) const { JSON_decoder_done(jo); }
};

// Hands out the decoder's own pointer without copying. Callers use it or copy it while the tree is
// alive; on false *ppText is not written.
bool s_string(JSON_decoder jo, const char** ppText)
{
  if (JSON_util_get_type(jo) != JSON_TYPE_STRING) return false;
  *ppText = JSON_util_get_string(jo);
  return true;
}

bool s_fcid(JSON_decoder jo, FOURCHARID* pFcid)
{
  const char* s = nullptr;
  // The length must be exactly four, as all four characters are packed into the id. s_writeFcid
  // takes them out again in the same order.
  if (!s_string(jo, &s) || strlen(s) != 4) return false;
  *pFcid = FOURCC(s[0], s[1], s[2], s[3]);
  return true;
}

bool s_deviceId(JSON_decoder jo, jsonDeviceId* pId)
{
  const char* s = nullptr;
  int v = -1;
  if (!s_string(jo, &s)) return false;
  const bool known = s_lookup(s_jsonDeviceIdTable, s, &v);
  if (!known) printf("Parsed unknown device id: %s\r\n", s);
  *pId = (jsonDeviceId)v;
  // The text "unknown" is in the table but is still refused, and without a log line; a text
  // missing from the table is logged. In both cases *pId has become -1.
  return known && v != -1;
}

// Setting bit 0x20 turns an ASCII capital into its small letter, 'F' (0x46) into 'f' (0x66), so
// one range covers both.
bool s_isHex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// Six hexadecimal numbers, each as far as hex digits go, the first five followed by one separator.
bool s_address(const char* s, BD_ADDR_t* pAddr)
{
  // Kept in the order of the text and stored in reverse, the last number first. The composer
  // prints from BD_ADDR5 down to BD_ADDR0, so an address reads the same going out as it did coming
  // in.
  U8 octets[6];
  const char* p = s;
  for (int i = 0; i < 6; i++) {
    if (!s_isHex(*p)) return false;
    U32 v = 0;
    // Each digit shifts the number by four bits: "1A" gives 1 * 16 + 10 = 26. The mask keeps it
    // within one octet, however many digits there are. A single digit is enough.
    for (; s_isHex(*p); p++) v = (v * 16 + (U32)(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10)) & 0xFF;
    octets[i] = (U8)v;
    if (i < 5) {
      // The end of the text must be caught before p steps over the separator, or the next read
      // would lie behind the terminator. The separator itself may be any character that is not a
      // hex digit.
      if (*p == '\0') return false;
      p++;
    }
  }
  *pAddr = BD_ADDR_t{octets[5], octets[4], octets[3], octets[2], octets[1], octets[0]};
  return true;
}

bool s_text(JSON_decoder jo, char* field)
{
  const char* s = nullptr;
  // The field must hold JSON_TEXT_FIELD bytes. A text of exactly that length is refused because
  // strcpy also needs room for the terminator; long texts fail the message and are not shortened.
  if (!s_string(jo, &s) || strlen(s) >= JSON_TEXT_FIELD) return false;
  strcpy(field, s);
  return true;
}

// One element of a "dbItemArray": appended only when its three members were read.
bool s_dbItem(JSON_decoder element, jsonDbItemArray* pArray)
{
  if (JSON_util_get_type(element) != JSON_TYPE_OBJECT) return false;
  jsonDbItem item{};
  // One bit for each member: 1 for fcid, 2 for deviceId, 4 for value, so 7 means complete. A
  // repeated member sets the same bit again and its last value counts.
  int seen = 0;
  for (int i = 0; i < JSON_util_get_child_count(element); i++) {
    JSON_decoder m = JSON_util_get_child(element, i);
    const char* key = JSON_util_get_key(m);
    // Key and value are tested together, so a known key with a bad value also lands in the last
    // branch and refuses the item. Only a key missing from s_jsonParamTable is logged there.
    if (strcmp(key, "fcid") == 0 && s_fcid(m, &item.fcid)) {
      seen |= 1;
    } else if (strcmp(key, "deviceId") == 0 && s_deviceId(m, &item.eDeviceId)) {
      seen |= 2;
    } else if (strcmp(key, "value") == 0 && JSON_util_get_type(m) == JSON_TYPE_INT) {
      // The 32 bits travel as a signed number: 4294967295 is sent as -1 and becomes 4294967295
      // again here.
      item.u32Value = (U32)JSON_util_get_int(m);
      seen |= 4;
    } else {
      int bit = 0;
      if (!s_lookup(s_jsonParamTable, key, &bit)) printf("Parsed unknown param: %s\r\n", key);
      return false;
    }
  }
  // The capacity is checked before the write below. A refusal here goes up through s_param and
  // fails the whole message.
  if (seen != 7 || pArray->nSize >= JSON_DB_ITEMS) return false;  // more than eight: the array is refused
  pArray->aDbItems[pArray->nSize++] = item;
  return true;
}

// Checks the type that the bit calls for and stores the value. It does not touch eParamMask;
// s_parse adds the bit after a true result, so a set bit means a value that was read.
bool s_param(JSON_decoder m, U32 bit, jsonParams* p)
{
  const JSON_type_t type = JSON_util_get_type(m);
  const char* s = nullptr;
  switch (bit) {
    case jsonParamMaskEnable:
    case jsonParamMaskConnected: {
      if (type != JSON_TYPE_BOOLEAN_TRUE && type != JSON_TYPE_BOOLEAN_FALSE) return false;
      (bit == jsonParamMaskEnable ? p->bEnable : p->bConnected) = type == JSON_TYPE_BOOLEAN_TRUE ? TRUE : FALSE;
      return true;
    }
    case jsonParamMaskVersion:
    case jsonParamMaskValue:
    case jsonParamMaskAuthKey:
    case jsonParamMaskNumBytes: {
      if (type != JSON_TYPE_INT) return false;
      const S32 v = JSON_util_get_int(m);
      if (bit == jsonParamMaskVersion) p->nVersion = v;
      if (bit == jsonParamMaskValue) p->u32Value = (U32)v;
      if (bit == jsonParamMaskAuthKey) p->nAuthKey = v;
      if (bit == jsonParamMaskNumBytes) p->nNumBytes = v;
      return true;
    }
    case jsonParamMaskAuthData:
      if (type != JSON_TYPE_INT) return false;
      // Authentication data is 64 bits wide and is the one integer here read through the 64-bit
      // getter; its bit pattern is kept when the sign is dropped.
      p->u64AuthData = (U64)JSON_util_get_int64(m);
      return true;
    case jsonParamMaskFcid: return s_fcid(m, &p->fcid);
    case jsonParamMaskDeviceId: return s_deviceId(m, &p->eDeviceId);
    case jsonParamMaskDepthPreset: {
      int v = -1;
      if (!s_string(m, &s)) return false;
      const bool known = s_lookup(s_jsonDepthPresetTable, s, &v);
      if (!known) printf("Parsed unknown depth preset: %s\r\n", s);
      p->eDepthPreset = (jsonDepthPreset)v;
      return known && v != -1;
    }
    case jsonParamMaskAddress:
      if (!s_string(m, &s) || *s == '\0') return false;
      if (!s_address(s, &p->bdAddress)) {
        printf("Parsed invalid MAC address: %s\r\n", s);
        p->bdAddress = BD_ADDR_t{};
        return false;
      }
      return true;
    case jsonParamMaskName: return s_text(m, p->cName);
    case jsonParamMaskSerial: return s_text(m, p->cSerial);
    case jsonParamMaskDbItemArray:
      if (type != JSON_TYPE_ARRAY) return false;
      // Elements are appended as they are read, so items before a bad one stay in the array
      // although the message fails.
      for (int i = 0; i < JSON_util_get_child_count(m); i++)
        if (!s_dbItem(JSON_util_get_child(m, i), &p->sDbItemArray)) return false;
      return true;
    default: return false;
  }
}

bool s_header(JSON_decoder m, U32 bit, jsonMessage* msg, JSON_decoder* pParams)
{
  const JSON_type_t type = JSON_util_get_type(m);
  const char* s = nullptr;
  int v = -1;
  switch (bit) {
    case jsonHeaderMaskApiVer:
      if (type != JSON_TYPE_INT) return false;
      msg->u32ApiVer = (U32)JSON_util_get_int(m);
      // The version is stored even when it is refused; 3 is accepted, the same number sBuild
      // writes.
      return msg->u32ApiVer == 3;
    case jsonHeaderMaskMsgId:
      if (type != JSON_TYPE_INT) return false;
      // Stored at once, so a NAK can carry the id when a later header fails. If the failure comes
      // before "id", it is still 0.
      msg->u32MsgId = (U32)JSON_util_get_int(m);
      return true;
    case jsonHeaderMaskMsgType:
      if (!s_string(m, &s)) return false;
      if (!s_lookup(s_jsonMsgTypeTable, s, &v)) printf("Parsed unknown msg type: %s\r\n", s);
      msg->eMsgType = (jsonMsgType)v;
      return v != -1;
    case jsonHeaderMaskMethod:
      if (!s_string(m, &s)) return false;
      if (!s_lookup(s_jsonMethodTable, s, &v)) {
        printf("Parsed unknown method: %s\r\n", s);
        v = -1;
      }
      msg->eMethod = (jsonMethod)v;
      // A NAK may name an unknown method, since it can answer a message whose method was not
      // readable. This works when "type" comes before "method" in the text, which is the order the
      // composer writes.
      return v != -1 || msg->eMsgType == jsonMsgNak;
    case jsonHeaderMaskResult:
      if (!s_string(m, &s)) return false;
      if (!s_lookup(s_jsonResultCodeTable, s, &v)) printf("Parsed unknown result code: %s\r\n", s);
      msg->eResult = (jsonResultCode)v;
      return v != -1;
    case jsonHeaderMaskParams:
      // The object is just remembered, because which parameters are allowed depends on type and
      // method, and these may follow it in the text. JSON null is valid and leaves *pParams null.
      if (type == JSON_TYPE_OBJECT) *pParams = m;
      return type == JSON_TYPE_OBJECT || type == JSON_TYPE_NULL;
    default: return false;
  }
}

// Works in two passes, headers first and then parameters. It expects a message already initialised
// and fills it step by step, so after a failure the caller still finds the id and method read so
// far.
int s_parse(jsonMessage* msg, const char* text)
{
  std::unique_ptr<JSON_decoder_value_s, TreeDone> tree(new_JSON_decoder(text));
  if (!tree) return printf("Failed to get decoder\r"), -1;
  if (JSON_util_get_type(tree.get()) != JSON_TYPE_OBJECT) return printf("Not JSON object\r"), -1;
  if (JSON_util_get_child_count(tree.get()) < 4) return printf("Child count not at least 4\r"), -1;
  JSON_decoder params = nullptr;
  U32 header = 0;
  for (int i = 0; i < JSON_util_get_child_count(tree.get()); i++) {
    JSON_decoder m = JSON_util_get_child(tree.get(), i);
    int bit = 0;
    if (!s_lookup(s_jsonHeaderTable, JSON_util_get_key(m), &bit)) printf("Parsed unknown header: %s\r\n", JSON_util_get_key(m));
    if (bit == 0 || !s_header(m, (U32)bit, msg, &params)) return printf("Failed to Parse Header\r"), -1;
    header |= (U32)bit;
    msg->eHeaderMask = (jsonHeaderMask)header;
  }
  // A missing type is still -1 and must be caught before it indexes the table. Larger values
  // cannot occur, as the type came from s_jsonMsgTypeTable.
  if (msg->eMsgType < 0 || header != s_jsonExpectedHeaderMask[msg->eMsgType]) return printf("Failed to Parse Header\r"), -1;
  // Without a params object the message is accepted with eParamMask 0 and without the mismatch
  // log, even if its method expects parameters.
  if (params == nullptr) return 0;
  const U32 expected = U_BLUETOOTH_JSON_u32ExpectedParams(msg->eMethod, msg->eMsgType);
  if (expected == NO) return printf("Failed to Parse Params\r"), -1;
  for (int i = 0; i < JSON_util_get_child_count(params); i++) {
    JSON_decoder m = JSON_util_get_child(params, i);
    int bit = 0;
    if (!s_lookup(s_jsonParamTable, JSON_util_get_key(m), &bit)) printf("Parsed unknown param: %s\r\n", JSON_util_get_key(m));
    // The mask is tested first, so a parameter that does not belong to this method and type is
    // refused without its value being read.
    if (bit == 0 || ((U32)bit & expected) == 0 || !s_param(m, (U32)bit, &msg->sParams))
      return printf("Failed to Parse Params\r"), -1;
    msg->sParams.eParamMask |= (U32)bit;
  }
  // Missing parameters do not fail the message. A setDbItem command expects 128 + 64 + 8 = 200;
  // without "value" the mask is 192, which is logged and still returns 0. Handlers have to look at
  // eParamMask before they use a field.
  if (msg->sParams.eParamMask != expected)
    printf("Expected parameter mismatch: parsed = 0x%08X, expected = 0x%08X\r\n", (unsigned)msg->sParams.eParamMask,
           (unsigned)expected);
  return 0;
}

}  // namespace

int U_BLUETOOTH_JSON_nParseMessage(const BD_ADDR_t* pSrcAddress, const U8* pu8Data, int, jsonMessage* pMessage)
{
  // Must come before parsing, since s_parse only adds to the message. The data is read as a C
  // string up to its terminator and the size argument is not used, so the caller has to terminate
  // the buffer.
  U_BLUETOOTH_JSON_vInitJsonMessage(pMessage);
  if (pSrcAddress != nullptr) pMessage->bdAddress = *pSrcAddress;
  if (s_parse(pMessage, (const char*)pu8Data) == 0) return 0;
  printf("Received = %s\r\n", (const char*)pu8Data);
  // Answers with whatever id and method were read. Sending takes the module's lock, so this
  // function must not be called with it held.
  U_BLUETOOTH_JSON_nSendNak(pSrcAddress, pMessage->u32MsgId, pMessage->eMethod);
  return -1;
}

// --- Composing.

namespace {

template <size_t N>
void s_writeName(JSON_encoder jc, FILE* fp, const char* key, const Name (&table)[N], int value, const char* pcUnknownFormat)
{
  // A value without a row is still written, as "unknown", so composing goes on. The format
  // receives the value as its one int argument, and nullptr keeps it silent.
  const char* text = s_text(table, value);
  if (text == nullptr) {
    if (pcUnknownFormat != nullptr) printf(pcUnknownFormat, value);
    text = "unknown";
  }
  JSON_encode(jc, JSON_TYPE_STRING, key, text, fp);
}

void s_writeInt(JSON_encoder jc, FILE* fp, const char* key, S32 value) { JSON_encode(jc, JSON_TYPE_INT, key, &value, fp); }

void s_writeFcid(JSON_encoder jc, FILE* fp, FOURCHARID fcid)
{
  // The id is written as a string, so the four characters need a terminator of their own.
  const char text[5] = {FCC_cChar(fcid, 0), FCC_cChar(fcid, 1), FCC_cChar(fcid, 2), FCC_cChar(fcid, 3), 0};
  JSON_encode(jc, JSON_TYPE_STRING, "fcid", text, fp);
}

void s_writeParams(JSON_encoder jc, FILE* fp, const jsonParams& p)
{
  // The mask alone decides what is written: a filled field without its bit is left out, and a bit
  // without a filled field sends the cleared value.
  const U32 mask = p.eParamMask;
  if (mask & jsonParamMaskDeviceId)
    s_writeName(jc, fp, "deviceId", s_jsonDeviceIdTable, p.eDeviceId, "Composed unknown device id: %d\r\n");
  if (mask & jsonParamMaskAddress) {
    // Six pairs of digits and five colons make 17 characters, 18 with the terminator.
    char text[20];
    const BD_ADDR_t& a = p.bdAddress;
    snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", a.BD_ADDR5, a.BD_ADDR4, a.BD_ADDR3, a.BD_ADDR2, a.BD_ADDR1,
             a.BD_ADDR0);
    JSON_encode(jc, JSON_TYPE_STRING, "address", text, fp);
  }
  if (mask & jsonParamMaskName) JSON_encode(jc, JSON_TYPE_STRING, "name", p.cName, fp);
  if (mask & jsonParamMaskSerial) JSON_encode(jc, JSON_TYPE_STRING, "serial", p.cSerial, fp);
  if (mask & jsonParamMaskVersion) s_writeInt(jc, fp, "version", p.nVersion);
  // For booleans the value lies in the JSON type itself, so no value pointer is passed.
  if (mask & jsonParamMaskConnected) JSON_encode(jc, p.bConnected ? JSON_TYPE_BOOLEAN_TRUE : JSON_TYPE_BOOLEAN_FALSE, "connected", nullptr, fp);
  if (mask & jsonParamMaskFcid) s_writeFcid(jc, fp, p.fcid);
  if (mask & jsonParamMaskValue) s_writeInt(jc, fp, "value", (S32)p.u32Value);
  if (mask & jsonParamMaskNumBytes) s_writeInt(jc, fp, "numBytes", p.nNumBytes);
  if (mask & jsonParamMaskAuthKey) s_writeInt(jc, fp, "authKey", p.nAuthKey);
  if (mask & jsonParamMaskAuthData) {
    const S64 data = (S64)p.u64AuthData;
    JSON_encode(jc, JSON_TYPE_INT64, "authData", &data, fp);
  }
  if (mask & jsonParamMaskEnable) JSON_encode(jc, p.bEnable ? JSON_TYPE_BOOLEAN_TRUE : JSON_TYPE_BOOLEAN_FALSE, "enable", nullptr, fp);
  if (mask & jsonParamMaskDbItemArray) {
    JSON_encode(jc, JSON_TYPE_ARRAY, "dbItemArray", nullptr, fp);
    // Limits the count to the array's capacity, so a wrong nSize cannot make the loop read past
    // it.
    const int n = p.sDbItemArray.nSize < JSON_DB_ITEMS ? p.sDbItemArray.nSize : JSON_DB_ITEMS;
    for (int i = 0; i < n; i++) {
      const jsonDbItem& item = p.sDbItemArray.aDbItems[i];
      // Array elements have no key, hence the nullptr. Each object or array opened here needs its
      // END call, or what follows would be nested inside it.
      JSON_encode(jc, JSON_TYPE_OBJECT, nullptr, nullptr, fp);
      s_writeName(jc, fp, "deviceId", s_jsonDeviceIdTable, item.eDeviceId, "Composed unknown device id: %d\r\n");
      s_writeFcid(jc, fp, item.fcid);
      s_writeInt(jc, fp, "value", (S32)item.u32Value);
      JSON_encode(jc, JSON_TYPE_OBJECT_END, nullptr, nullptr, fp);
    }
    JSON_encode(jc, JSON_TYPE_ARRAY_END, nullptr, nullptr, fp);
  }
  if (mask & jsonParamMaskDepthPreset)
    s_writeName(jc, fp, "depthPreset", s_jsonDepthPresetTable, p.eDepthPreset, "Composed unknown depth preset: %d\r\n");
}

}  // namespace

int U_BLUETOOTH_JSON_nComposeMessage(const jsonMessage* m, U8* pu8Buffer, int nBufferSize)
{
  char* text = nullptr;
  size_t length = 0;
  // The text is built in a heap buffer that grows as needed, so its length is known before the
  // caller's buffer is touched. The buffer belongs to this function and is freed on each path
  // after a successful open.
  FILE* fp = open_memstream(&text, &length);
  if (fp == nullptr) return -1;
  JSON_encoder jc = new_JSON_encoder(fp, JSON_TYPE_OBJECT);
  if (jc == nullptr) {
    fclose(fp);
    free(text);
    return 0;
  }
  s_writeInt(jc, fp, "apiver", (S32)m->u32ApiVer);
  s_writeInt(jc, fp, "id", (S32)m->u32MsgId);
  // Type goes out before method because the parser's exception for a NAK with an unknown method
  // needs the type first.
  s_writeName(jc, fp, "type", s_jsonMsgTypeTable, m->eMsgType, m->eMsgType == -1 ? nullptr : "Composed unknown msg type: %d\r\n");
  s_writeName(jc, fp, "method", s_jsonMethodTable, m->eMethod, m->eMethod == -1 ? nullptr : "Composed unknown method: %d\r\n");
  if (m->eHeaderMask & jsonHeaderMaskResult)
    s_writeName(jc, fp, "result", s_jsonResultCodeTable, m->eResult, "Composed unknown result code: %d\r\n");
  if (m->eHeaderMask & jsonHeaderMaskParams) {
    // With no parameters "params" is written as null and not as an empty object; s_header accepts
    // both.
    if (m->sParams.eParamMask == 0) {
      JSON_encode(jc, JSON_TYPE_NULL, "params", nullptr, fp);
    } else {
      JSON_encode(jc, JSON_TYPE_OBJECT, "params", nullptr, fp);
      s_writeParams(jc, fp, m->sParams);
      JSON_encode(jc, JSON_TYPE_OBJECT_END, nullptr, nullptr, fp);
    }
  }
  JSON_encoder_done(jc, fp, JSON_TYPE_OBJECT);
  // open_memstream guarantees text and length only after a flush or close, so the stream has to be
  // closed before they are read.
  fclose(fp);
  int result = -1;
  // The comparison is strict to leave room for the terminator, which is copied too: 99 characters
  // need a buffer of 100, and 99 is returned. A text that does not fit is not copied in part; the
  // result stays -1.
  if (text != nullptr && nBufferSize > 0 && length < (size_t)nBufferSize) {
    memcpy(pu8Buffer, text, length + 1);
    result = (int)length;
  }
  free(text);
  return result;
}

// --- Dispatch.

int U_BLUETOOTH_JSON_nHandleNak(jsonMessage* m)
{
  printf("%s: msg id = %u\r\n", "U_BLUETOOTH_JSON_nHandleNak", (unsigned)m->u32MsgId);
  return 0;
}

// Fills the notify column for methods that have no notification. It logs the id and returns 0, so
// the message counts as handled.
int U_BLUETOOTH_JSON_nHandleError(jsonMessage* m)
{
  printf("%s: msg id = %u\r\n", "U_BLUETOOTH_JSON_nHandleError", (unsigned)m->u32MsgId);
  return 0;
}

namespace {

// The row shared by most methods: just the command handler is their own. The four entries follow
// jsonMsgType: command, response, notify, nak.
#define JSON_ROW(Name) \
  {U_BLUETOOTH_JSON_nHandle##Name##Command, U_BLUETOOTH_JSON_nHandleResponse, U_BLUETOOTH_JSON_nHandleError, U_BLUETOOTH_JSON_nHandleNak}
// Indexed by method, then by type, in the same row order as s_jsonExpectedParamMask. A new method
// needs its row in both tables and a name in s_jsonMethodTable; a row left out at the end here
// would hold null pointers that nExecuteMessage calls.
const jsonMethodFunc s_jsonExecuteMethod[jsonMethodCount][jsonMsgCount] = {
    {U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoCommand, U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoResponse,
     U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoNotify, U_BLUETOOTH_JSON_nHandleNak},
    {U_BLUETOOTH_JSON_nHandleNotifyDbItemsCommand, U_BLUETOOTH_JSON_nHandleNotifyDbItemsResponse,
     U_BLUETOOTH_JSON_nHandleNotifyDbItemsNotify, U_BLUETOOTH_JSON_nHandleNak},
    JSON_ROW(SetDbItem),
    JSON_ROW(SetWaterZero),
    JSON_ROW(AutoUp),
    JSON_ROW(ManualUp),
    JSON_ROW(ManualDown),
    JSON_ROW(CycleMode),
    JSON_ROW(BottomTracking),
    JSON_ROW(PowerOff),
    JSON_ROW(RestoreDefaults),
    {U_BLUETOOTH_JSON_nHandleSoftwareUpdateCommand, U_BLUETOOTH_JSON_nHandleSoftwareUpdateResponse,
     U_BLUETOOTH_JSON_nHandleError, U_BLUETOOTH_JSON_nHandleNak},
    JSON_ROW(AuthChallenge),
    JSON_ROW(ForgetPairing),
    JSON_ROW(GoToDepthPreset),
    JSON_ROW(InlineTestMode),
    JSON_ROW(IdentifyDownrigger),
};

}  // namespace

int U_BLUETOOTH_JSON_nExecuteMessage(jsonMessage* m)
{
  // Comes before the range check so that a NAK with an unknown method is handled as a NAK and not
  // refused with -1. Any other message with a negative method ends here too.
  if (m->eMsgType == jsonMsgNak || m->eMethod < 0) return U_BLUETOOTH_JSON_nHandleNak(m);
  if (m->eMethod >= jsonMethodCount || m->eMsgType < 0 || m->eMsgType >= jsonMsgCount) return -1;
  return s_jsonExecuteMethod[m->eMethod][m->eMsgType](m);
}

void U_BLUETOOTH_JSON_vResetForTest(void)
{
  {
    // The inner block releases the lock before the two calls below, so they do not run with it
    // held.
    std::lock_guard<std::mutex> hold(U_BLUETOOTH_JSON_rLock());
    s_u32NextMsgId = 1001;
    s_pfJsonTxMessageCallback = nullptr;
    s_pJsonTxMessageCallbackParam = nullptr;
  }
  U_BLUETOOTH_JSON_nRemoveMessageCallback(nullptr, 0, jsonMethodUnknown);
  U_BLUETOOTH_JSON_vResetDevices();
}
