// Phone app uploads: the product announcement that records a chart product's files before they
// come, and prepares their directory.
#include "u_btnc_upload.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "h_database.h"
#include "l_utils.h"

enum { REMOUNT_TRIES = 100, REMOUNT_WAIT_US = 100000, MAX_COMPONENTS = 4 };

// The file uploads reach this one record through T_BTNC_pGetProductUpload, and each new
// announcement overwrites it in place. Being static it starts zeroed, so the first free() of
// pRecord gets null.
static CSFileList s_CSFileDownloadList;

CSFileList* T_BTNC_pGetProductUpload(void) { return &s_CSFileDownloadList; }

// Copies text into a field of size bytes: false (nothing copied) when it does not fit.
static bool s_copy(char* field, size_t size, const char* text)
{
  size_t n = strlen(text);
  // The NUL must fit too: a 64-byte field takes at most 63 characters.
  if (n >= size) return false;
  memcpy(field, text, n + 1);
  return true;
}

void T_BTNC_vWaitForCardTask(void)
{
  U32 remount = 0;
  for (int i = 0; i < REMOUNT_TRIES; ++i) {
    BOOLEAN valid = FALSE;
    // A missing, invalid or zero item ends the wait at once. When the tries run out the function
    // returns just the same, so the caller goes on without knowing which it was.
    if (!H_DATABASE_bFetchU32(FCC("CBMI"), &remount, &valid, nullptr) || !valid || remount == 0) return;
    log_me("[%d]%s: u32BluetoothRemount %u, iRetry %d", __LINE__, __func__, remount, i);
    usleep(REMOUNT_WAIT_US);
  }
}

// A "file" path cut into its components ('\' dropped): their count, or 0 when the path is not
// one of three or four plain components that fit their fields.
static int s_splitPath(const char* path, char parts[MAX_COMPONENTS][64])
{
  int count = 0;
  size_t len = 0;
  for (const char* p = path;; ++p) {
    if (*p == '\\') continue;
    if (*p == '/' || *p == 0) {
      // Stops before a fifth row would be written: "a/b/c/d" gives 4, while "a/b/c/d/" comes here
      // again with count 4 and gives 0. Empty components fail below, so "/a/b/c" and "a//b/c" give
      // 0 as well.
      if (count == MAX_COMPONENTS) return 0;
      parts[count][len] = 0;
      if (len == 0 || strcmp(parts[count], ".") == 0 || strcmp(parts[count], "..") == 0) return 0;
      ++count;
      len = 0;
      if (*p == 0) break;
      continue;
    }
    // Leaves room for the NUL: a component holds at most 63 characters, and the 64th refuses the
    // path.
    if (count == MAX_COMPONENTS || len + 1 >= sizeof parts[0]) return 0;
    parts[count][len++] = *p;
  }
  return count >= 3 ? count : 0;
}

// The record of one "files" element; the relative directory from the first usable path.
static void s_readFile(JSON_decoder file, CSFileListItem* rec, char* relDir, size_t relSize)
{
  CSFileList& list = s_CSFileDownloadList;
  for (int i = 0; i < JSON_util_get_child_count(file); ++i) {
    JSON_decoder m = JSON_util_get_child(file, i);
    const char* key = JSON_util_get_key(m);
    // An integer member is taken as the file's size whatever its key.
    if (JSON_util_get_type(m) == JSON_TYPE_INT) {
      const S64 size = JSON_util_get_int64(m);
      rec->u32FileSize = size > 0 && size <= 0xFFFFFFFFll ? (U32)size : 0;  // a negative size counts nothing
      list.u32TotalBytes += rec->u32FileSize;
    } else if (JSON_util_get_type(m) != JSON_TYPE_STRING) {
      continue;
    } else if (strcmp(key, "sha1") == 0) {
      s_copy(rec->cSHA1, sizeof rec->cSHA1, JSON_util_get_string(m));
    } else if (strcmp(key, "file") == 0) {
      char parts[MAX_COMPONENTS][64];
      const int n = s_splitPath(JSON_util_get_string(m), parts);
      // Only a path of four components names its layer, in the second one.
      const char* layer = n == 4 ? parts[1] : "2D";
      // Lengths are tested before anything is copied, so a refused path changes no field: the file
      // name may have 15 characters, the layer 9. The lake needs no test, as its field is as large
      // as a component.
      if (n == 0 || strlen(parts[n - 1]) >= sizeof rec->cFileName || strlen(layer) >= sizeof list.cLayerType) continue;
      s_copy(list.cLake, sizeof list.cLake, parts[0]);
      s_copy(list.cLayerType, sizeof list.cLayerType, layer);
      s_copy(rec->cFileName, sizeof rec->cFileName, parts[n - 1]);
      // Later files do not change the directory. "a/b/c/d.bin" gives "a/b/" and "a/b/c.bin" gives
      // "a/"; the longest result, 63 + 1 + 63 + 1 characters and the NUL, fits the caller's 130
      // bytes.
      if (relDir[0] == 0) snprintf(relDir, relSize, n == 4 ? "%s/%s/" : "%s/", parts[0], parts[1]);
    }
  }
}

static void s_readFiles(JSON_decoder files, char* relDir, size_t relSize)
{
  CSFileList& list = s_CSFileDownloadList;
  // Pointers to the previous announcement's records end here.
  free(list.pRecord);
  list.u32NumFiles = (U32)JSON_util_get_child_count(files);
  // At least one record is asked for, so null means memory ran out even when the array is empty.
  // Zeroed records leave an element that is no object with an empty name and size 0.
  list.pRecord = (CSFileListItem*)calloc(list.u32NumFiles ? list.u32NumFiles : 1, sizeof(CSFileListItem));
  list.u32TotalBytes = 0;
  if (list.pRecord == nullptr) {
    list.u32NumFiles = 0;
    return;
  }
  for (U32 k = 0; k < list.u32NumFiles; ++k) {
    JSON_decoder file = JSON_util_get_child(files, (int)k);
    if (JSON_util_get_type(file) == JSON_TYPE_OBJECT) s_readFile(file, &list.pRecord[k], relDir, relSize);
  }
}

BOOLEAN T_BTNC_bHandleUploadProduct(JSON_decoder root, const DEVICE_REQUEST* req)
{
  CSFileList& list = s_CSFileDownloadList;
  T_BTNC_vWaitForCardTask();
  const char* deviceId = nullptr;
  bool productOk = false;
  char relDir[2 * 64 + 2] = "";
  // A root with fewer than two members is not read at all and ends as "invalid_request". The
  // members may come in any order.
  for (int i = 0; JSON_util_get_child_count(root) > 1 && i < JSON_util_get_child_count(root); ++i) {
    JSON_decoder m = JSON_util_get_child(root, i);
    const char* key = JSON_util_get_key(m);
    const JSON_type_t type = JSON_util_get_type(m);
    if (type == JSON_TYPE_STRING && strcmp(key, "device_id") == 0) {
      // Only a pointer into the parsed tree for now; the text is copied once the directory is
      // ready. An id too long for its field counts as absent.
      deviceId = strlen(JSON_util_get_string(m)) < sizeof list.cDeviceID ? JSON_util_get_string(m) : nullptr;
      log_me("[%d]%s: pcDeviceId %s", __LINE__, __func__, JSON_util_get_string(m));
    } else if (type == JSON_TYPE_STRING && strcmp(key, "product_id") == 0) {
      productOk = s_copy(list.cProductID, sizeof list.cProductID, JSON_util_get_string(m));
    } else if (type == JSON_TYPE_ARRAY && strcmp(key, "files") == 0) {
      s_readFiles(m, relDir, sizeof relDir);
    }
  }
  const char* message = "invalid_request";
  // The directory is built here first, so the recorded path changes only on success.
  char dir[sizeof list.cCSDownloadPathOnSD];
  if (deviceId != nullptr && deviceId[0] != 0 && productOk && list.cProductID[0] != 0 && relDir[0] != 0) {
    // From here the request itself is well formed, so a failure is reported as the unit's own.
    message = "internal_problem";
    if (T_BTNC_bProductDirectory(deviceId, list.cProductID, "/usr/korvel/download/", relDir, dir, (int)sizeof dir)) {
      message = "ready_for_product_upload";
      s_copy(list.cCSDownloadPathOnSD, sizeof list.cCSDownloadPathOnSD, dir);
      s_copy(list.cDeviceID, sizeof list.cDeviceID, deviceId);
    }
  }
  // The result tells whether the product was accepted, not whether the reply reached the phone.
  const BOOLEAN ready = strcmp(message, "ready_for_product_upload") == 0 ? TRUE : FALSE;
  T_BTNC_bSendMessage(req, message);
  // Progress starts again from 0: the file uploads add each finished file here and write the share
  // of u32TotalBytes to 'DLPC'.
  list.u32TotalBytesComplete = 0;
  list.bCreatedPath = TRUE;
  H_DATABASE_bUpdateValueFloat(FCC("DLPC"), 0.0f, 2);
  return ready;
}
