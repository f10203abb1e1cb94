// Streaming JSON writer.
#include "u_JSON_encoder.h"

#include <cstdlib>
#include <string>

// Writes JSON to a FILE as it is produced, indented three spaces per level, without building a
// tree. The caller opens the root with new_JSON_encoder, passes items and closers to JSON_encode
// in document order, and ends with JSON_encoder_done, which closes open levels and frees the
// encoder. The encoder carries two things between calls: the last thing written, which decides the
// comma, and a stack of container modes, which decides whether an item gets a name.
static constexpr int s_DEPTH = 200;

// What was written last: the next item after a value or a closer is preceded by a comma.
enum { S_OPENED = 0, S_VALUE = 2, S_CLOSED_OBJECT = 3, S_CLOSED_ARRAY = 4 };

struct JSON_encoder_struct {
  U32 valid;
  S32 state;
  S32 depth;
  S32 top;  // the nesting level; levels past the stack's room have no mode kept
  S32 stack[s_DEPTH];
};

static int s_topMode(JSON_encoder jc) { return jc->top < jc->depth ? jc->stack[jc->top] : -1; }

static void s_push(JSON_encoder jc, int mode)
{
  // Levels 1 to 199 have their mode stored; from level 200 on only the count moves, so the array
  // is not overrun.
  if (jc->top + 1 < jc->depth) jc->stack[jc->top + 1] = mode;
  jc->top++;
}

// A closer pops its own container; past the stack's room any closer pops its level.
static void s_pop(JSON_encoder jc, int mode)
{
  if (jc->top >= jc->depth || (jc->top > 0 && s_topMode(jc) == mode)) jc->top--;
}

static void s_lineReturn(JSON_encoder jc, std::string& text)
{
  text += '\n';
  text.append((size_t)(jc->top > 0 ? jc->top : 0) * 3, ' ');
}

static bool s_isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of the valid escape at p (a backslash), or 0.
static size_t s_escapeLength(const char* p)
{
  switch (p[1]) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': return 2;
    case 'u':
      // A text that ends inside the escape stops at its NUL, which is no hex digit, so nothing
      // beyond the end is read.
      for (int i = 2; i < 6; i++)
        if (!s_isHex(p[i])) return 0;
      return 6;
    default: return 0;
  }
}

// Valid escapes are copied as they stand, so text kept in escaped form is not escaped twice; a
// backslash that starts none is doubled, so \q becomes \\q. A null string is written as "".
static void s_quoted(std::string& text, const char* s)
{
  static const char s_acHex[] = "0123456789abcdef";
  text += '"';
  for (const char* p = s != nullptr ? s : ""; *p != '\0'; p++) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
    // characters.
    const unsigned char c = (unsigned char)*p;
    if (c == '\\') {
      const size_t n = s_escapeLength(p);
      if (n > 0) {
        text.append(p, n);
        // The loop's own p++ steps over the last character of the escape.
        p += n - 1;
      } else {
        text += "\\\\";
      }
    } else if (c == '"') {
      text += "\\\"";
    } else if (c < 0x20) {
      text += "\\u00";
      text += s_acHex[c >> 4];
      text += s_acHex[c & 15];
    } else {
      text += (char)c;
    }
  }
  text += '"';
}

JSON_encoder new_JSON_encoder(FILE* fp, JSON_type_t eType)
{
  auto* jc = (JSON_encoder)calloc(1, sizeof(JSON_encoder_struct));
  if (jc == nullptr) return nullptr;
  jc->valid = JSON_VALID;
  jc->state = S_OPENED;
  jc->depth = s_DEPTH;
  jc->stack[0] = MODE_DONE;
  const bool object = eType == JSON_TYPE_OBJECT;
  fputs(object ? "{" : "[", fp);
  // The root is level 1, above MODE_DONE at level 0, so its members are indented by three spaces.
  s_push(jc, object ? MODE_OBJECT : MODE_ARRAY);
  return jc;
}

static void s_closer(JSON_encoder jc, int mode, char closer, std::string& text)
{
  s_pop(jc, mode);
  text.clear();
  s_lineReturn(jc, text);
  text += closer;
}

// The item's own text; false for a kind that writes none.
static bool s_item(JSON_encoder jc, JSON_type_t type, const char* objName, const void* value, std::string& text)
{
  // Array elements have no name, so objName is ignored there.
  const bool named = s_topMode(jc) != MODE_ARRAY;
  char number[32];
  if (named && type != JSON_TYPE_OBJECT_END && type != JSON_TYPE_ARRAY_END) {
    s_quoted(text, objName);
    text += " : ";
  }
  switch (type) {
    case JSON_TYPE_STRING: s_quoted(text, (const char*)value); break;
    case JSON_TYPE_INT: snprintf(number, sizeof number, "%d", *(const S32*)value); text += number; break;
    case JSON_TYPE_INT64: snprintf(number, sizeof number, "%lld", (long long)*(const S64*)value); text += number; break;
    // The value must point to a float, not a double; 0.5 is written as 0.5000.
    case JSON_TYPE_REAL: snprintf(number, sizeof number, "%.4f", (double)*(const float*)value); text += number; break;
    case JSON_TYPE_BOOLEAN_TRUE: text += "true"; break;
    case JSON_TYPE_BOOLEAN_FALSE: text += "false"; break;
    case JSON_TYPE_NULL: text += "null"; break;
    case JSON_TYPE_OBJECT: text += '{'; s_push(jc, MODE_OBJECT); jc->state = S_OPENED; return true;
    case JSON_TYPE_ARRAY: text += '['; s_push(jc, MODE_ARRAY); jc->state = S_OPENED; return true;
    case JSON_TYPE_OBJECT_END: s_closer(jc, MODE_OBJECT, '}', text); jc->state = S_CLOSED_OBJECT; return true;
    case JSON_TYPE_ARRAY_END: s_closer(jc, MODE_ARRAY, ']', text); jc->state = S_CLOSED_ARRAY; return true;
    default: return false;
  }
  jc->state = S_VALUE;
  return true;
}

int JSON_encode(JSON_encoder jc, JSON_type_t type, const char* objName, const void* value, FILE* fp)
{
  if (jc == nullptr || jc->valid != JSON_VALID) return 0;
  if (jc->state != S_OPENED && (jc->state < S_VALUE || jc->state > S_CLOSED_ARRAY)) return 0;
  std::string text;
  if (jc->state != S_OPENED) text += ',';
  // This runs before s_item, whose push would otherwise indent an opener as deep as its own
  // contents.
  s_lineReturn(jc, text);
  std::string item;
  if (s_item(jc, type, objName, value, item)) {
    // A closer brings its own line break, made after the pop, and takes no comma, so the prefix is
    // dropped.
    text = (type == JSON_TYPE_OBJECT_END || type == JSON_TYPE_ARRAY_END) ? item : text + item;
  }
  fputs(text.c_str(), fp);
  return 0;
}

int JSON_encoder_done(JSON_encoder jc, FILE* fp, JSON_type_t eType)
{
  if (jc == nullptr || jc->valid != JSON_VALID) return 0;
  // Stops at level 1 because the root's closer is written below, chosen by eType, which must match
  // the type the encoder was created with.
  while (jc->top > 1) {
    const bool object = s_topMode(jc) == MODE_OBJECT;
    JSON_encode(jc, object ? JSON_TYPE_OBJECT_END : JSON_TYPE_ARRAY_END, nullptr, nullptr, fp);
  }
  fputs(eType == JSON_TYPE_OBJECT ? "\n}\n" : "\n]\n", fp);
  jc->valid = 0;
  // The pointer is dead from here on; the FILE stays open for the caller.
  free(jc);
  return 0;
}
