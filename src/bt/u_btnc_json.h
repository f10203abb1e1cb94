// Phone-app JSON channel: the received chunks joined into whole NUL-ended JSON requests, parsed,
// dispatched by request type, and the replies composed and sent back over the app link.
#pragma once

#include <stdio.h>

#include "dd_bluetooth.h"
#include "l_types.h"
#include "u_JSON_decoder.h"
#include "u_JSON_encoder.h"

// BT_DATA_MSG: one chunk received from the phone (dd_bluetooth.h). The chunks queued by
// DD_BT_vPutJsonChunk are malloc'd, record and bytes, and T_BTNC_vHandleRxJson frees both.

typedef enum {
  INVALID_REQUEST = 0,
  MODEL_DETAILS = 1,
  UPLOAD_FILE = 2,
  PRODUCT_LIST = 3,
  DELETE_PRODUCT = 4,
  UPLOAD_PRODUCT = 5,
} REQUEST_TYPE;

// The head of a parsed request; the texts point into the parsed tree (null when absent).
typedef struct tag_DEVICE_REQUEST {
  const char* apiver;
  const char* id;
  REQUEST_TYPE requestType;
} DEVICE_REQUEST;

// Most bytes a request may collect over its chunks; a longer one is dropped, logged.
constexpr int BTNC_JSON_PENDING_MAX = 64 * 1024;

// The Bluetooth task calls this when SEMA_JSON_MSG is signalled and when the app session
// closes: takes every chunk of queue 13, hands it on, frees it.
void T_BTNC_vHandleRxJson(void);
// Framing, parsing and dispatch of one chunk (the chunk stays the caller's).
void T_BTNC_vProcessJsonMsg(const BT_DATA_MSG* msg);
// TRUE when braces and brackets outside JSON strings balance over len bytes.
BOOLEAN T_BTNC_bCheckJsonBraces(const U8* text, int len);
// Forgets a partly received request (the app session ended).
void T_BTNC_vResetJsonChannel(void);

// A reply being composed: "apiver" "1.1" and "id" (null when id is null) are written first.
// Members go in with the writer's calls on Fp() and Writer(); Send() closes the document and
// sends it. A writer or memory failure drops the reply (logged); the unit runs on.
class BtncReply {
 public:
  explicit BtncReply(const char* id);
  ~BtncReply();
  BtncReply(const BtncReply&) = delete;
  BtncReply& operator=(const BtncReply&) = delete;
  void Str(const char* name, const char* value);
  void Int(const char* name, S32 value);
  void Int64(const char* name, S64 value);
  // A container opened (JSON_TYPE_OBJECT / JSON_TYPE_ARRAY, name null inside an array) or closed
  // (JSON_TYPE_OBJECT_END / JSON_TYPE_ARRAY_END).
  void Item(JSON_type_t type, const char* name);
  // TRUE when the reply went to the link.
  BOOLEAN Send(void);

 private:
  void s_check(int rc);
  char* buf_ = nullptr;
  size_t len_ = 0;
  FILE* fp_ = nullptr;
  JSON_encoder writer_ = nullptr;
  bool failed_ = false;
};

// The reply to a request that could not be read or has no known type: id null.
BOOLEAN T_BTNC_bSendInvalidRequest(const char* id);
// A reply carrying only "message" = message.
BOOLEAN T_BTNC_bSendMessage(const DEVICE_REQUEST* req, const char* message);

// Request handlers of the app link, each given the parsed root and the request head; each sends
// its own reply.
BOOLEAN T_BTNC_bHandleProductList(JSON_decoder root, const DEVICE_REQUEST* req);
BOOLEAN T_BTNC_bHandleDeleteProduct(JSON_decoder root, const DEVICE_REQUEST* req);
BOOLEAN T_BTNC_bHandleModelDetails(const DEVICE_REQUEST* req);
BOOLEAN T_BTNC_bHandleUploadFileRequest(JSON_decoder root, const DEVICE_REQUEST* req);
BOOLEAN T_BTNC_bHandleUploadProduct(JSON_decoder root, const DEVICE_REQUEST* req);
// A running file transfer takes the raw chunks in place of the framing.
BOOLEAN T_BTNC_bFileXferStarted(void);
void T_BTNC_vUploadFile(const BT_DATA_MSG* msg);

// The phone app's product records: a list of nodes (texts malloc'd, freed with the node).
typedef struct JSON_product_id_s {
  char* cProduct_id;
  char* cVersion;
  char* cNotes;
  struct JSON_product_id_s* next;
} JSON_product_id_t;
// The records of a device: the list (may be null), *found FALSE when the records are not
// available.
JSON_product_id_t* T_BTNC_pGetProducts(const char* deviceId, BOOLEAN* found);
// Removes a product from a device's records: 0 done, 1 refused, -1 store error.
S32 T_BTNC_s32DeleteProduct(const char* deviceId, const char* productId);

// "00:11:22:33:44:55" into the 48-bit number 0x001122334455: TRUE when the first 17 characters
// are six colon-separated hexadecimal pairs; else *pu64Mac is 0 and FALSE.
BOOLEAN T_BTNC_bConvertBluetoothMAC(const char* pcMac, U64* pu64Mac);
