// Phone-app JSON channel: framing of the received chunks, the request head, dispatch, the reply
// composer, the product list and removal requests, and the address text conversion.
#include "u_btnc_json.h"

#include <stdlib.h>
#include <string.h>

#include "dd_bluetooth_int.h"
#include "l_queue.h"
#include "l_utils.h"

// s_findRequestType takes the first row whose text begins the received value, so a name that is
// the beginning of another must stand behind the longer one.
static const struct {
  REQUEST_TYPE requestType;
  const char* requestStr;
} s_requestTable[] = {
    {INVALID_REQUEST, "invalid_request"}, {MODEL_DETAILS, "model_details"},   {UPLOAD_FILE, "upload_file"},
    {PRODUCT_LIST, "product_list"},       {DELETE_PRODUCT, "delete_product"}, {UPLOAD_PRODUCT, "upload_product"},
};

// The request collected so far over its chunks (Bluetooth task thread only).
static U8* multiPacketStr = nullptr;
// Bytes held in multiPacketStr, including the closing NUL once it has come. It is 0 exactly when
// the pointer is null, and the two are changed together.
static int charCnt = 0;

static bool s_startsWith(const char* text, const char* prefix)
{
  return text != nullptr && strncmp(text, prefix, strlen(prefix)) == 0;
}

// Compares only the totals of opening and closing marks and leaves the grammar to the decoder.
// Marks inside strings do not count: {"a":"}"} has one opening and one closing brace. The NUL
// included in len changes nothing.
BOOLEAN T_BTNC_bCheckJsonBraces(const U8* text, int len)
{
  int braces = 0, brackets = 0;
  bool inString = false, escaped = false;
  for (int i = 0; i < len; ++i) {
    const U8 c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{') ++braces;
    else if (c == '}') --braces;
    else if (c == '[') ++brackets;
    else if (c == ']') --brackets;
  }
  const BOOLEAN ok = braces == 0 && brackets == 0 ? TRUE : FALSE;
  if (!ok) log_me("braces %d, brackets %d, bResult %d", braces, brackets, ok);
  return ok;
}

// Can be called with nothing pending, since free accepts null.
void T_BTNC_vResetJsonChannel(void)
{
  free(multiPacketStr);
  multiPacketStr = nullptr;
  charCnt = 0;
}

static REQUEST_TYPE s_findRequestType(const char* value)
{
  for (const auto& row : s_requestTable)
    if (s_startsWith(value, row.requestStr)) return row.requestType;
  return INVALID_REQUEST;
}

// The head from the root's string members, in document order; a later member replaces an
// earlier one. A member of a type no request has makes the request invalid.
static void s_findRequestHead(JSON_decoder root, DEVICE_REQUEST* req)
{
  *req = {nullptr, nullptr, INVALID_REQUEST};
  // Applied after the loop, because a request_type that comes later in the document would
  // otherwise overwrite the verdict.
  bool bad = false;
  for (int i = 0; i < JSON_util_get_child_count(root); ++i) {
    JSON_decoder m = JSON_util_get_child(root, i);
    const JSON_type_t type = JSON_util_get_type(m);
    if (type == JSON_TYPE_UNKNOWN) bad = true;
    if (type != JSON_TYPE_STRING) continue;
    const char* key = JSON_util_get_key(m);
    if (s_startsWith(key, "request_type")) req->requestType = s_findRequestType(JSON_util_get_string(m));
    else if (s_startsWith(key, "apiver")) req->apiver = JSON_util_get_string(m);
    else if (s_startsWith(key, "id")) req->id = JSON_util_get_string(m);
  }
  if (bad) req->requestType = INVALID_REQUEST;
}

// The handlers send their own replies, so their results are not used here. An invalid request has
// been answered by s_parse before it could get this far.
static void s_dispatch(JSON_decoder root, const DEVICE_REQUEST* req)
{
  if (DD_BT_rAppLog().bTake(0)) log_me("\33[31;5m T_BTNC_bHandleRequest %d\33[0m", req->requestType);
  switch (req->requestType) {
    case MODEL_DETAILS: T_BTNC_bHandleModelDetails(req); break;
    case UPLOAD_FILE: T_BTNC_bHandleUploadFileRequest(root, req); break;
    case PRODUCT_LIST: T_BTNC_bHandleProductList(root, req); break;
    case DELETE_PRODUCT: T_BTNC_bHandleDeleteProduct(root, req); break;
    case UPLOAD_PRODUCT: T_BTNC_bHandleUploadProduct(root, req); break;
    case INVALID_REQUEST: break;
  }
}

// One whole NUL-ended request text.
static void s_parse(const char* text)
{
  JSON_decoder root = new_JSON_decoder(text);
  if (root == nullptr) {
    // Without a document there is no id to repeat, so the reply carries a null one.
    T_BTNC_bSendInvalidRequest(nullptr);
    return;
  }
  if (JSON_util_get_type(root) != JSON_TYPE_OBJECT) {
    JSON_decoder_done(root);  // not a request: no reply
    return;
  }
  DEVICE_REQUEST req;
  s_findRequestHead(root, &req);
  if (req.requestType == INVALID_REQUEST) T_BTNC_bSendInvalidRequest(nullptr);
  else s_dispatch(root, &req);
  // Released only after the dispatch, because the handlers still read members from the root.
  JSON_decoder_done(root);
}

// Appends len bytes to the pending request: false (everything dropped) past the limit or
// without memory.
static bool s_append(const U8* bytes, int len)
{
  // Written as a subtraction so that the sum cannot overflow; charCnt never exceeds the limit, so
  // the room left is never negative. The closing NUL counts towards the limit.
  if (len > BTNC_JSON_PENDING_MAX - charCnt) {
    if (DD_BT_rAppLog().bTake((size_t)len)) log_me("JSON request over %d bytes: dropped", BTNC_JSON_PENDING_MAX);
    T_BTNC_vResetJsonChannel();
    return false;
  }
  // With nothing pending this acts as malloc. On failure the old block is still allocated, and the
  // reset below frees it.
  U8* grown = (U8*)realloc(multiPacketStr, (size_t)charCnt + (size_t)len);
  if (grown == nullptr) {
    log_me("JSON request: no memory for %d bytes: dropped", charCnt + len);
    T_BTNC_vResetJsonChannel();
    return false;
  }
  memcpy(grown + charCnt, bytes, (size_t)len);
  multiPacketStr = grown;
  charCnt += len;
  return true;
}

// The pending text has just ended with its NUL: a whole document is read and answered; one whose
// end came inside it (its braces or brackets still open) cannot be read and is answered so. Either
// way nothing of it stays pending. The store is emptied before the handler runs: a handler may
// start a transfer that takes the next bytes raw.
static void s_endText(void)
{
  // The local pointer now owns the text, and it is freed at the end on both paths.
  U8* text = multiPacketStr;
  const int len = charCnt;
  multiPacketStr = nullptr;
  charCnt = 0;
  if (T_BTNC_bCheckJsonBraces(text, len)) {
    s_parse((const char*)text);
  } else {
    if (DD_BT_rAppLog().bTake((size_t)len))
      log_me("[%d]%s: a text of %d bytes ended inside its document: dropped: %s", __LINE__, __func__, len,
             DD_BT_sPeerText(text, (size_t)len).c_str());
    T_BTNC_bSendInvalidRequest(nullptr);
  }
  free(text);
}

// Every NUL ends a text, wherever it comes: the bytes behind it start the next one.
void T_BTNC_vProcessJsonMsg(const BT_DATA_MSG* msg)
{
  if (msg == nullptr || msg->pU8Data == nullptr || msg->iDataLen <= 0) return;
  const U8* at = msg->pU8Data;
  int left = msg->iDataLen, dropped = 0;
  while (left > 0) {
    const U8* nul = (const U8*)memchr(at, 0, (size_t)left);
    // The NUL is taken along, so the stored text can be read as a C string. From {"a":1}, a NUL
    // and {"b" in one chunk, the first pass takes 8 bytes and answers them; the second leaves 4
    // bytes pending.
    const int take = nul != nullptr ? (int)(nul - at) + 1 : left;
    // Only the first byte of a new text is tested; later chunks of a pending one may begin with
    // anything. After an oversized request was dropped, its remaining chunks end up here too
    // unless they begin with a brace.
    if (charCnt == 0 && at[0] != '{') dropped += take;
    else if (s_append(at, take) && nul != nullptr) s_endText();
    at += take;
    left -= take;
    // Asked after each text, since a handler run by s_endText can start the transfer in the middle
    // of a chunk. The rest is handed over in place, without a copy, and the loop ends because
    // nothing remains for the JSON side.
    if (left > 0 && T_BTNC_bFileXferStarted()) {
      // the request started a transfer: what follows it is the file's first bytes
      const BT_DATA_MSG rest = {left, (U8*)at};
      T_BTNC_vUploadFile(&rest);
      break;
    }
  }
  if (dropped > 0 && DD_BT_rAppLog().bTake((size_t)dropped))
    log_me("[%d]%s: this is not a real message (%d bytes dropped)", __LINE__, __func__, dropped);
}

// The queue carries pointers, which are wider on the PC than the board's 4 bytes.
static void s_queueShape(void)
{
  static pthread_once_t once = PTHREAD_ONCE_INIT;
  // Both the sender and the reader come through here, and whichever is first defines the queue,
  // once.
  pthread_once(&once, [] { L_QUEUE_Define(Q_JSON_MSG, sizeof(BT_DATA_MSG*), 200, nullptr, 0); });
}

// Copies the bytes, so the caller keeps its own buffer. Once queued, the message and its data
// belong to T_BTNC_vHandleRxJson, which frees both; if the put fails they are freed here. A length
// of 0 is read there as the start of a session.
void DD_BT_vPutJsonChunk(const U8* bytes, int len)
{
  s_queueShape();
  BT_DATA_MSG* msg = (BT_DATA_MSG*)malloc(sizeof *msg);
  U8* data = msg ? (U8*)malloc((size_t)len + 1) : nullptr;
  if (data == nullptr) {
    log_me("JSON chunk of %d bytes: no memory, dropped", len);
    free(msg);
    return;
  }
  if (len > 0) memcpy(data, bytes, (size_t)len);
  // This NUL lies outside iDataLen, so it does not end a request text. Its extra byte also keeps
  // the allocation from being of size 0 for a session start.
  data[len] = 0;
  msg->iDataLen = len;
  msg->pU8Data = data;
  if (L_QUEUE_PutWait(Q_JSON_MSG, &msg) != 0) {
    log_me("JSON chunk: queue put failed, dropped");
    free(data);
    free(msg);
  }
}

void DD_BT_vPutJsonSessionStart(void)
{
  // The mark goes through the same queue as the data, so chunks of the last session queued before
  // it are handled first.
  DD_BT_vPutJsonChunk(nullptr, 0);
}

void T_BTNC_vHandleRxJson(void)
{
  s_queueShape();
  BT_DATA_MSG* msg = nullptr;
  // Empties the queue in one call. The transfer state is asked anew for each message, because the
  // one before may have started or ended a transfer.
  while (L_QUEUE_Get(Q_JSON_MSG, &msg) == 0 && msg != nullptr) {
    if (msg->iDataLen == 0) T_BTNC_vResetJsonChannel();  // a new session: nothing of the last is kept
    else if (T_BTNC_bFileXferStarted()) T_BTNC_vUploadFile(msg);
    else T_BTNC_vProcessJsonMsg(msg);
    free(msg->pU8Data);
    free(msg);
    msg = nullptr;
  }
}

// Reply composer.

BtncReply::BtncReply(const char* id)
{
  fp_ = open_memstream(&buf_, &len_);
  writer_ = fp_ ? new_JSON_encoder(fp_, JSON_TYPE_OBJECT) : nullptr;
  // Once set, every later write does nothing and Send returns FALSE, so callers can compose a
  // whole reply without testing each step.
  failed_ = writer_ == nullptr;
  Str("apiver", "1.1");
  if (id != nullptr) Str("id", id);
  else Item(JSON_TYPE_NULL, "id");
}

BtncReply::~BtncReply()
{
  // Closes the encoder of a reply that was never sent; Send clears writer_, so it is not closed
  // twice.
  if (!failed_ && writer_ != nullptr) JSON_encoder_done(writer_, fp_, JSON_TYPE_OBJECT);
  // The stream must be closed before its buffer is freed, because open_memstream may still write
  // to it until then.
  if (fp_ != nullptr) fclose(fp_);
  free(buf_);
}

void BtncReply::s_check(int rc)
{
  if (rc != 0 || (fp_ != nullptr && ferror(fp_))) {
    if (!failed_) log_me("JSON_encoder: error");
    failed_ = true;
  }
}

void BtncReply::Str(const char* name, const char* value)
{
  if (!failed_) s_check(JSON_encode(writer_, JSON_TYPE_STRING, name, value ? value : "", fp_));
}

void BtncReply::Int(const char* name, S32 value)
{
  if (!failed_) s_check(JSON_encode(writer_, JSON_TYPE_INT, name, &value, fp_));
}

void BtncReply::Int64(const char* name, S64 value)
{
  if (!failed_) s_check(JSON_encode(writer_, JSON_TYPE_INT64, name, &value, fp_));
}

void BtncReply::Item(JSON_type_t type, const char* name)
{
  if (!failed_) s_check(JSON_encode(writer_, type, name, nullptr, fp_));
}

BOOLEAN BtncReply::Send(void)
{
  if (failed_) return FALSE;
  s_check(JSON_encoder_done(writer_, fp_, JSON_TYPE_OBJECT));
  writer_ = nullptr;
  // buf_ and len_ are only valid after a flush or close of the memory stream, so the flush has to
  // come before buf_ is read.
  if (failed_ || fflush(fp_) != 0 || buf_ == nullptr) {
    log_me("JSON reply: could not be composed, dropped");
    failed_ = true;
    return FALSE;
  }
  printf("%s", buf_);
  DD_BLUETOOTH_vSendJsonResponse(buf_);
  failed_ = true;  // sent once
  return TRUE;
}

BOOLEAN T_BTNC_bSendInvalidRequest(const char* id)
{
  BtncReply reply(id);
  reply.Str("message", "invalid_request");
  return reply.Send();
}

BOOLEAN T_BTNC_bSendMessage(const DEVICE_REQUEST* req, const char* message)
{
  BtncReply reply(req->id);
  reply.Str("message", message);
  return reply.Send();
}

// Product requests.

static void s_freeProduct(JSON_product_id_t* p)
{
  free(p->cProduct_id);
  free(p->cVersion);
  free(p->cNotes);
  free(p);
}

BOOLEAN T_BTNC_bHandleProductList(JSON_decoder root, const DEVICE_REQUEST* req)
{
  const char* deviceId = nullptr;
  // A root with a single member is not searched, as the request type already takes that place; it
  // is answered as invalid_request. The first device_id found is used.
  for (int i = 0; JSON_util_get_child_count(root) > 1 && i < JSON_util_get_child_count(root); ++i) {
    JSON_decoder m = JSON_util_get_child(root, i);
    if (JSON_util_get_type(m) == JSON_TYPE_STRING && s_startsWith(JSON_util_get_key(m), "device_id")) {
      deviceId = JSON_util_get_string(m);
      break;
    }
  }
  if (deviceId == nullptr) {
    if (DD_BT_rAppLog().bTake(0)) log_me("[%d]%s: invalid_request here", __LINE__, __func__);
    return T_BTNC_bSendMessage(req, "invalid_request");
  }
  BOOLEAN found = FALSE;
  JSON_product_id_t* list = T_BTNC_pGetProducts(deviceId, &found);
  if (!found) {
    // A list may come back even when the lookup failed, and it is owned here, so it is freed
    // before the error reply.
    while (list != nullptr) {
      JSON_product_id_t* next = list->next;
      s_freeProduct(list);
      list = next;
    }
    return T_BTNC_bSendMessage(req, "internal_problem");
  }
  BtncReply reply(req->id);
  reply.Str("message", "product_list");
  reply.Str("device_id", deviceId);
  reply.Item(JSON_TYPE_ARRAY, "products");
  while (list != nullptr) {
    reply.Item(JSON_TYPE_OBJECT, nullptr);
    reply.Str("product_id", list->cProduct_id);
    reply.Str("version", list->cVersion);
    // Notes go out only when they report a partial transfer; other notes are left out of the
    // reply.
    if (s_startsWith(list->cNotes, "partial_transfer")) reply.Str("message", list->cNotes);
    reply.Item(JSON_TYPE_OBJECT_END, nullptr);
    // Read before the node is freed. The list is released to its end even if the reply has failed,
    // since the writes then do nothing.
    JSON_product_id_t* next = list->next;
    s_freeProduct(list);
    list = next;
  }
  reply.Item(JSON_TYPE_ARRAY_END, nullptr);
  return reply.Send();
}

BOOLEAN T_BTNC_bHandleDeleteProduct(JSON_decoder root, const DEVICE_REQUEST* req)
{
  if (DD_BT_rAppLog().bTake(0)) log_me("[%d]%s: got DELETE_PRODUCT", __LINE__, __func__);
  const char *deviceId = nullptr, *productId = nullptr;
  for (int i = 0; JSON_util_get_child_count(root) > 1 && i < JSON_util_get_child_count(root); ++i) {
    JSON_decoder m = JSON_util_get_child(root, i);
    if (JSON_util_get_type(m) != JSON_TYPE_STRING) continue;
    const char* key = JSON_util_get_key(m);
    // Here a later member replaces an earlier one, but a device_id without text does not clear one
    // already found.
    if (strcmp(key, "device_id") == 0 && JSON_util_get_string(m) != nullptr) deviceId = JSON_util_get_string(m);
    else if (strcmp(key, "product_id") == 0) productId = JSON_util_get_string(m);
  }
  if (deviceId == nullptr || productId == nullptr) {
    if (DD_BT_rAppLog().bTake(0)) log_me("[%d]%s: invalid_request here", __LINE__, __func__);
    return T_BTNC_bSendMessage(req, "invalid_request");
  }
  const S32 rc = T_BTNC_s32DeleteProduct(deviceId, productId);
  // A negative result is an internal problem, 0 means the product was disabled, and a positive one
  // is reported as failed together with both ids.
  if (rc < 0) return T_BTNC_bSendMessage(req, "internal_problem");
  BtncReply reply(req->id);
  reply.Str("message", rc == 0 ? "disable_product_complete" : "disable_product_failed");
  reply.Str("device_id", deviceId);
  reply.Str("product_id", productId);
  return reply.Send();
}

// Address text.

static int s_nibble(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Packs the digits from the top: the first goes to bits 44 to 47, the twelfth to bits 0 to 3, so
// "00:00:00:00:01:2B" gives 0x12B. Colons are skipped. A text that ends early fails at its NUL,
// which is no hex digit, so nothing behind it is read. On failure the result is 0.
BOOLEAN T_BTNC_bConvertBluetoothMAC(const char* pcMac, U64* pu64Mac)
{
  *pu64Mac = 0;
  int n = 0;
  for (int i = 0; i < 17; ++i) {
    if (pcMac[i] == ':') continue;
    const int v = s_nibble(pcMac[i]);
    if (v < 0 || n > 11) {  // more than twelve digits is no address either
      *pu64Mac = 0;
      return FALSE;
    }
    *pu64Mac |= (U64)v << (4 * (11 - n));
    ++n;
  }
  return TRUE;
}
