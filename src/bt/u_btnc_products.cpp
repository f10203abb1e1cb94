// Phone app uploads: the product store behind "product_list", "delete_product" and
// "upload_product". A record is one line "device<TAB>product<TAB>version<TAB>directory"; the
// directory of a product lies under the card chosen for chart downloads, or under the download
// directory without one, and holds "partial.txt" while files of the product are still to come.
// A product's id is its chart layer's id: its version is the layer's as the chart-selection
// lists read it from the card, else the record's.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hp_path.h"
#include "l_utils.h"
#include "t_mmc_storage.h"
#include "u_chart_generic_catalogue.h"
#include "u_btnc_upload.h"

namespace {

struct Record {
  std::string device, product, version, dir;
};

// A text the record line can hold: not empty, no tab, no line end.
bool s_plain(const char* text) { return text != nullptr && text[0] != 0 && strpbrk(text, "\t\r\n") == nullptr; }

// The records: false when the file exists but cannot be read.
bool s_load(std::vector<Record>* out)
{
  FILE* f = fopen(HP_Path(BTNC_PRODUCT_RECORDS).c_str(), "re");
  if (f == nullptr) return errno == ENOENT;
  char line[1024];
  while (fgets(line, sizeof line, f) != nullptr) {
    line[strcspn(line, "\r\n")] = 0;
    std::vector<std::string> cols;
    for (char *p = line, *tab;; p = tab + 1) {
      tab = strchr(p, '\t');
      cols.emplace_back(p, tab ? (size_t)(tab - p) : strlen(p));
      if (tab == nullptr) break;
    }
    if (cols.size() == 4) out->push_back({cols[0], cols[1], cols[2], cols[3]});
  }
  const bool ok = ferror(f) == 0;
  fclose(f);
  return ok;
}

// Writes the records through a new file renamed over the old one.
bool s_save(const std::vector<Record>& records)
{
  const std::string path = HP_Path(BTNC_PRODUCT_RECORDS), tmp = path + ".new";
  FILE* f = fopen(tmp.c_str(), "we");
  if (f == nullptr) return false;
  for (const Record& r : records)
    fprintf(f, "%s\t%s\t%s\t%s\n", r.device.c_str(), r.product.c_str(), r.version.c_str(), r.dir.c_str());
  const bool ok = fflush(f) == 0 && ferror(f) == 0;
  if (fclose(f) != 0 || !ok || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

char* s_dup(const std::string& s) { return strdup(s.c_str()); }

}  // namespace

JSON_product_id_t* T_BTNC_pGetProducts(const char* deviceId, BOOLEAN* found)
{
  std::vector<Record> records;
  *found = s_load(&records) ? TRUE : FALSE;
  if (!*found) {
    log_me("[%d]%s: product records not readable", __LINE__, __func__);
    return nullptr;
  }
  JSON_product_id_t *head = nullptr, **tail = &head;
  for (const Record& r : records) {
    if (r.device != deviceId) continue;
    JSON_product_id_t* node = (JSON_product_id_t*)calloc(1, sizeof *node);
    if (node == nullptr) break;
    const bool partial = access(HP_Path((r.dir + "partial.txt").c_str()).c_str(), F_OK) == 0;
    node->cProduct_id = s_dup(r.product);
    const S32 index = U_CHART_GENERIC_s32GetIndexFromProductLayerID(r.product.c_str());
    const char* layer = U_CHART_GENERIC_pGetProductLayerVersion(index);
    node->cVersion = s_dup(layer ? std::string(layer) : r.version);
    node->cNotes = s_dup(partial ? "partial_transfer" : "");
    *tail = node;
    tail = &node->next;
  }
  return head;
}

S32 T_BTNC_s32DeleteProduct(const char* deviceId, const char* productId)
{
  std::vector<Record> records;
  if (!s_load(&records)) return -1;
  const size_t before = records.size();
  std::erase_if(records, [&](const Record& r) { return r.device == deviceId && r.product == productId; });
  if (records.size() == before) return 1;
  return s_save(records) ? 0 : -1;
}

BOOLEAN T_BTNC_bProductDirectory(const char* deviceId, const char* productId, const char* downloadDir,
                                 const char* relDir, char* out, int size)
{
  if (!s_plain(deviceId) || !s_plain(productId) || !s_plain(relDir) || relDir[0] == '/' || strstr(relDir, "..")) return FALSE;
  S32 card = -1;
  T_MMC_vPlotvaultDevice(&card);
  char base[32];
  if (card >= 0) snprintf(base, sizeof base, "/mnt/mmc%d/", (int)card);
  const std::string root = card >= 0 ? base : downloadDir;
  const std::string dir = root + relDir;
  if ((int)dir.size() >= size) return FALSE;
  HP_MakeDirsUnder(HP_Path(root.c_str()), HP_Path(dir.c_str()));
  FILE* mark = fopen(HP_Path((dir + "partial.txt").c_str()).c_str(), "we");
  if (mark == nullptr) {
    log_me("[%d]%s: cannot prepare %s", __LINE__, __func__, dir.c_str());
    return FALSE;
  }
  fprintf(mark, "%s\n", productId);
  fclose(mark);
  std::vector<Record> records;
  if (!s_load(&records)) return FALSE;
  std::erase_if(records, [&](const Record& r) { return r.device == deviceId && r.product == productId; });
  records.push_back({deviceId, productId, "", dir});
  if (!s_save(records)) return FALSE;
  snprintf(out, (size_t)size, "%s", dir.c_str());
  return TRUE;
}
