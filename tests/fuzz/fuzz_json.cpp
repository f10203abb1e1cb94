// libFuzzer target of the JSON reader the accessories' and the phone app's messages reach: any
// bytes as one text, the tree walked whole and freed.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "u_JSON_decoder.h"

static size_t s_walk(JSON_decoder jo, int level)
{
  size_t n = strlen(JSON_util_get_key(jo));
  switch (JSON_util_get_type(jo)) {
    case JSON_TYPE_STRING: n += strlen(JSON_util_get_string(jo)); break;
    case JSON_TYPE_INT: n += (size_t)(JSON_util_get_int64(jo) & 1); break;
    case JSON_TYPE_REAL: n += JSON_util_get_real(jo) > 0; break;
    case JSON_TYPE_OBJECT:
    case JSON_TYPE_ARRAY:
      if (level > 200) abort();  // deeper than the reader allows
      for (int i = 0; i < JSON_util_get_child_count(jo); i++) {
        JSON_decoder child = JSON_util_get_child(jo, i);
        if (child->parent != jo || child->iDepth != i) abort();
        n += s_walk(child, level + 1);
      }
      break;
    default: break;
  }
  return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string text((const char*)data, size);  // stops at the first NUL, as a caller's text
  JSON_decoder root = new_JSON_decoder(text.c_str());
  if (root != nullptr) {
    volatile size_t n = s_walk(root, 0);
    (void)n;
  }
  JSON_decoder_done(root);
  return 0;
}
