// Least forms of the phone app's requests built later in this folder: the file upload and the
// product store behind the product requests.
#include "u_btnc_json.h"
#include "u_btnc_upload.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// File uploads not taken yet: the phone hears the request could not be served.
LEAST_FORM BOOLEAN T_BTNC_bHandleUploadFileRequest(JSON_decoder, const DEVICE_REQUEST* req)
{
  return T_BTNC_bSendMessage(req, "internal_problem");
}

LEAST_FORM BOOLEAN T_BTNC_bFileXferStarted(void) { return FALSE; }
LEAST_FORM void T_BTNC_vUploadFile(const BT_DATA_MSG*) {}

// No product store: the records are not available.
LEAST_FORM JSON_product_id_t* T_BTNC_pGetProducts(const char*, BOOLEAN* found)
{
  *found = FALSE;
  return nullptr;
}

LEAST_FORM S32 T_BTNC_s32DeleteProduct(const char*, const char*) { return -1; }

LEAST_FORM BOOLEAN T_BTNC_bProductDirectory(const char*, const char*, const char*, const char*, char*, int)
{
  return FALSE;
}
