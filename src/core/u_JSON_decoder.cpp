// JSON reader: a pushdown automaton checks the text character by character and a builder turns
// its actions into the node tree.
#include "u_JSON_decoder.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "l_utils.h"

// Character classes.
enum {
  C_SPACE, C_WHITE, C_LCURB, C_RCURB, C_LSQRB, C_RSQRB, C_COLON, C_COMMA, C_QUOTE, C_BACKS,
  C_SLASH, C_PLUS, C_MINUS, C_POINT, C_ZERO, C_DIGIT, C_LOW_A, C_LOW_B, C_LOW_C, C_LOW_D,
  C_LOW_E, C_LOW_F, C_LOW_L, C_LOW_N, C_LOW_R, C_LOW_S, C_LOW_T, C_LOW_U, C_ABCDF, C_E, C_ETC,
  NR_CLASSES
};

// States.
enum {
  GO, OK, OB, KE, CO, VA, AR, ST, ES, U1, U2, U3, U4, MI, ZE, IN, FR, FS, E1, E2, E3, T1, T2, T3,
  F1, F2, F3, F4, N1, N2, N3, NR_STATES
};

// Actions in the transition table (negative entries beside the error -1).
enum {
  A_COLON = -2, A_COMMA = -3, A_QUOTE = -4, A_LSQRB = -5, A_LCURB = -6, A_RSQRB = -7,
  A_RCURB = -8, A_EMPTY = -9
};

static constexpr int s_classOf(int c)
{
  if (c == ' ') return C_SPACE;
  if (c == '\t' || c == '\n' || c == '\r') return C_WHITE;
  if (c < 32) return -1;
  switch (c) {
    case '{': return C_LCURB;
    case '}': return C_RCURB;
    case '[': return C_LSQRB;
    case ']': return C_RSQRB;
    case ':': return C_COLON;
    case ',': return C_COMMA;
    case '"': return C_QUOTE;
    case '\\': return C_BACKS;
    case '/': return C_SLASH;
    case '+': return C_PLUS;
    case '-': return C_MINUS;
    case '.': return C_POINT;
    case '0': return C_ZERO;
    case 'l': return C_LOW_L;
    case 'n': return C_LOW_N;
    case 'r': return C_LOW_R;
    case 's': return C_LOW_S;
    case 't': return C_LOW_T;
    case 'u': return C_LOW_U;
    case 'E': return C_E;
    case 'A': case 'B': case 'C': case 'D': case 'F': return C_ABCDF;
    default: break;
  }
  if (c >= '1' && c <= '9') return C_DIGIT;
  if (c >= 'a' && c <= 'f') return C_LOW_A + (c - 'a');
  return C_ETC;
}

struct TransitionTable {
  signed char next[NR_STATES][NR_CLASSES];
};

static constexpr void s_setAll(TransitionTable& t, int state, int to)
{
  for (int c = 0; c < NR_CLASSES; c++) t.next[state][c] = (signed char)to;
}

static constexpr void s_setValueStart(TransitionTable& t, int state)
{
  t.next[state][C_LCURB] = A_LCURB;
  t.next[state][C_LSQRB] = A_LSQRB;
  t.next[state][C_QUOTE] = ST;
  t.next[state][C_MINUS] = MI;
  t.next[state][C_ZERO] = ZE;
  t.next[state][C_DIGIT] = IN;
  t.next[state][C_LOW_F] = F1;
  t.next[state][C_LOW_N] = N1;
  t.next[state][C_LOW_T] = T1;
}

// After a number: blanks end it, a closer or a comma stores it.
static constexpr void s_setNumberEnd(TransitionTable& t, int state)
{
  t.next[state][C_SPACE] = t.next[state][C_WHITE] = OK;
  t.next[state][C_RCURB] = A_RCURB;
  t.next[state][C_RSQRB] = A_RSQRB;
  t.next[state][C_COMMA] = A_COMMA;
}

static constexpr TransitionTable s_makeTable(void)
{
  TransitionTable t{};
  for (int s = 0; s < NR_STATES; s++) s_setAll(t, s, -1);
  for (int s : {GO, OK, OB, KE, CO, VA, AR}) t.next[s][C_SPACE] = t.next[s][C_WHITE] = (signed char)s;
  t.next[GO][C_LCURB] = A_LCURB;
  t.next[GO][C_LSQRB] = A_LSQRB;
  t.next[OK][C_RCURB] = A_RCURB;
  t.next[OK][C_RSQRB] = A_RSQRB;
  t.next[OK][C_COMMA] = A_COMMA;
  t.next[OB][C_RCURB] = A_EMPTY;
  t.next[OB][C_QUOTE] = ST;
  t.next[KE][C_QUOTE] = ST;
  t.next[CO][C_COLON] = A_COLON;
  s_setValueStart(t, VA);
  s_setValueStart(t, AR);
  t.next[AR][C_RSQRB] = A_RSQRB;
  s_setAll(t, ST, ST);
  t.next[ST][C_QUOTE] = A_QUOTE;
  t.next[ST][C_BACKS] = ES;
  t.next[ST][C_WHITE] = -1;
  for (int c : {C_QUOTE, C_BACKS, C_SLASH, C_LOW_B, C_LOW_F, C_LOW_N, C_LOW_R, C_LOW_T}) t.next[ES][c] = ST;
  t.next[ES][C_LOW_U] = U1;
  const int hex[] = {C_ZERO, C_DIGIT, C_LOW_A, C_LOW_B, C_LOW_C, C_LOW_D, C_LOW_E, C_LOW_F, C_ABCDF, C_E};
  const int afterHex[] = {U2, U3, U4, ST};
  for (int i = 0; i < 4; i++)
    for (int c : hex) t.next[U1 + i][c] = (signed char)afterHex[i];
  t.next[MI][C_ZERO] = ZE;
  t.next[MI][C_DIGIT] = IN;
  for (int s : {ZE, IN}) {
    s_setNumberEnd(t, s);
    t.next[s][C_POINT] = FR;
    t.next[s][C_LOW_E] = t.next[s][C_E] = E1;
  }
  t.next[IN][C_ZERO] = t.next[IN][C_DIGIT] = IN;
  t.next[FR][C_ZERO] = t.next[FR][C_DIGIT] = FS;
  s_setNumberEnd(t, FS);
  t.next[FS][C_ZERO] = t.next[FS][C_DIGIT] = FS;
  t.next[FS][C_LOW_E] = t.next[FS][C_E] = E1;
  t.next[E1][C_PLUS] = t.next[E1][C_MINUS] = E2;
  t.next[E1][C_ZERO] = t.next[E1][C_DIGIT] = E3;
  t.next[E2][C_ZERO] = t.next[E2][C_DIGIT] = E3;
  s_setNumberEnd(t, E3);
  t.next[E3][C_ZERO] = t.next[E3][C_DIGIT] = E3;
  t.next[T1][C_LOW_R] = T2;
  t.next[T2][C_LOW_U] = T3;
  t.next[T3][C_LOW_E] = OK;
  t.next[F1][C_LOW_A] = F2;
  t.next[F2][C_LOW_L] = F3;
  t.next[F3][C_LOW_S] = F4;
  t.next[F4][C_LOW_E] = OK;
  t.next[N1][C_LOW_U] = N2;
  t.next[N2][C_LOW_L] = N3;
  t.next[N3][C_LOW_L] = OK;
  return t;
}

static constexpr TransitionTable s_table = s_makeTable();

// Character classes by byte: codes 128 and above are C_ETC, controls other than the blanks -1.
struct ClassTable {
  signed char of[256];
};

static constexpr ClassTable s_makeClasses(void)
{
  ClassTable t{};
  for (int c = 0; c < 256; c++) t.of[c] = (signed char)(c >= 128 ? C_ETC : s_classOf(c));
  return t;
}

static constexpr ClassTable s_classes = s_makeClasses();

// The bytes that a string takes as they are (the transition ST to ST of the table).
struct PlainTable {
  bool in[256];
};

static constexpr PlainTable s_makePlain(void)
{
  PlainTable t{};
  for (int c = 0; c < 256; c++) t.in[c] = s_classes.of[c] >= 0 && s_table.next[ST][s_classes.of[c]] == ST;
  return t;
}

static constexpr PlainTable s_plain = s_makePlain();

// The scalar being read.
enum { V_NONE, V_NUMBER, V_TRUE, V_FALSE, V_NULL };

// Room beyond the 1023 string characters for the six of a \uXXXX high surrogate whose low half
// may follow: the pair is stored in four bytes.
constexpr int JSON_TEXT_SLACK = 2;

// One parse: the automaton, the containers open beside its modes, the node that takes the next
// value and the scratch of the value being read.
struct JSON_checker_struct {
  U32 valid;
  int state;
  int depth;
  int top;
  int* stack;
  JSON_decoder* containers;  // containers[i] belongs to the mode stack[i] (i >= 1)
  JSON_decoder root;
  JSON_decoder pending;  // the member or element that takes the value being read
  // A string: its opening quote and its characters as stored. A number: its characters.
  char text[JSON_TEXT_SIZE + JSON_TEXT_SLACK];
  int textCount;
  // A number: its digits while they fit in 64 bits (signed), how many of them follow the point,
  // whether one did not fit, and its exponent (held at 99999).
  int kind;
  bool negative, real, dropped, exponentNegative;
  U64 accumulator;
  int fractionDigits;
  int exponent;
  // A \uXXXX escape: its digits as written and their value; the text position of a high
  // surrogate stored as written just before, -1 for none.
  char hex[4];
  U32 hexValue;
  int highAt;
};

static void s_clearValue(JSON_checker jc)
{
  jc->kind = V_NONE;
  jc->negative = jc->real = jc->dropped = jc->exponentNegative = false;
  jc->accumulator = 0;
  jc->fractionDigits = 0;
  jc->exponent = 0;
}

static bool s_addCell(JSON_decoder jo, void* cell)
{
  if (jo->iCount >= JSON_MAX_CELLS) return false;
  if (jo->iCount == jo->iCapacity) {
    const int capacity = jo->iCapacity == 0 ? 4 : (jo->iCapacity * 2 > JSON_MAX_CELLS ? JSON_MAX_CELLS : jo->iCapacity * 2);
    void** grown = (void**)realloc(jo->value, sizeof(void*) * (size_t)capacity);
    if (grown == nullptr) return false;
    jo->value = grown;
    jo->iCapacity = capacity;
  }
  jo->value[jo->iCount++] = cell;
  return true;
}

JSON_decoder JSON_new_object(JSON_decoder parent)
{
  auto* jo = (JSON_decoder)calloc(1, sizeof(JSON_decoder_value_s));
  if (jo == nullptr) return nullptr;
  jo->type = JSON_TYPE_OBJECT;
  jo->parent = parent;
  if (parent != nullptr) {
    jo->iDepth = parent->iCount;
    if (!s_addCell(parent, jo)) {
      free(jo);
      return nullptr;
    }
  }
  return jo;
}

JSON_decoder JSON_new_array(JSON_decoder parent) { return JSON_new_object(parent); }

static bool s_isContainer(JSON_decoder jo) { return jo->type == JSON_TYPE_OBJECT || jo->type == JSON_TYPE_ARRAY; }

int JSON_decoder_done(JSON_decoder jo)
{
  if (jo == nullptr) return 0;
  for (int i = 0; i < jo->iCount; i++) {
    if (s_isContainer(jo)) {
      JSON_decoder_done((JSON_decoder)jo->value[i]);
    } else {
      free(jo->value[i]);
    }
  }
  free(jo->value);
  free(jo);
  return 0;
}

static void s_startChecker(JSON_checker jc, int depth, int* stack, JSON_decoder* containers, JSON_decoder jo)
{
  jc->valid = JSON_VALID;
  jc->state = GO;
  jc->depth = depth;
  jc->top = 0;
  jc->stack = stack;
  jc->stack[0] = MODE_DONE;
  jc->containers = containers;
  jc->containers[0] = nullptr;
  jc->root = jo;
  jc->pending = nullptr;
  jc->textCount = 0;
  jc->highAt = -1;
  s_clearValue(jc);
}

// One block: the checker, its containers and its modes.
JSON_checker new_JSON_checker(int depth, JSON_decoder jo)
{
  if (depth < 1 || depth > 1 << 20) return nullptr;
  const size_t size = sizeof(JSON_checker_struct) + (size_t)depth * (sizeof(JSON_decoder) + sizeof(int));
  auto* jc = (JSON_checker)malloc(size);
  if (jc == nullptr) return nullptr;
  auto* containers = (JSON_decoder*)(jc + 1);
  s_startChecker(jc, depth, (int*)(containers + depth), containers, jo);
  return jc;
}

void JSON_checker_done(JSON_checker jc)
{
  if (jc == nullptr) return;
  jc->valid = 0;
  free(jc);
}

static int s_reject(JSON_checker jc)
{
  JSON_checker_done(jc);
  return 0;
}

static int s_topMode(JSON_checker jc) { return jc->stack[jc->top]; }
static JSON_decoder s_container(JSON_checker jc) { return jc->top > 0 ? jc->containers[jc->top] : nullptr; }

static bool s_push(JSON_checker jc, int mode, JSON_decoder container)
{
  if (jc->top + 1 >= jc->depth) return false;
  jc->top++;
  jc->stack[jc->top] = mode;
  jc->containers[jc->top] = container;
  return true;
}

static char* s_copyText(JSON_checker jc)
{
  const int length = jc->textCount > 0 ? jc->textCount - 1 : 0;  // without the opening quote
  char* copy = (char*)malloc((size_t)length + 1);
  if (copy == nullptr) return nullptr;
  memcpy(copy, jc->text + 1, (size_t)length);
  copy[length] = '\0';
  return copy;
}

// Powers of ten that a double holds exactly.
static const double s_adPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest the number read, or false when it is beyond a double (an infinity).
// Digits and power both exact take one rounded multiply or divide; the others the C library's
// reading of the text (in the C locale: the unit's locale may write a comma for the point).
static bool s_real(JSON_checker jc, double* pValue)
{
  const int power = (jc->exponentNegative ? -jc->exponent : jc->exponent) - jc->fractionDigits;
  if (!jc->dropped && jc->accumulator <= ((U64)1 << 53) && power >= -22 && power <= 22) {
    const double digits = (double)jc->accumulator;
    const double value = power >= 0 ? digits * s_adPowers[power] : digits / s_adPowers[-power];
    *pValue = jc->negative ? -value : value;
    return true;
  }
  static const locale_t s_cLocale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
  jc->text[jc->textCount] = '\0';
  const double value = s_cLocale != (locale_t)0 ? strtod_l(jc->text, nullptr, s_cLocale) : strtod(jc->text, nullptr);
  if (std::isinf(value)) return false;
  *pValue = value;  // a value below a double's range reads as zero or its nearest subnormal
  return true;
}

// A scalar read so far goes into the pending node. An integer past the signed 64-bit range, or
// a real past a double's, is refused (it would wrap or become an infinity).
static bool s_storePending(JSON_checker jc)
{
  JSON_decoder jo = jc->pending;
  bool ok = true;
  if (jc->kind == V_NUMBER) {
    if (jo == nullptr) return false;
    if (!jc->real) {
      if (jc->dropped) return false;
      auto* cell = (S64*)malloc(sizeof(S64));
      ok = cell != nullptr && s_addCell(jo, cell);
      if (cell != nullptr) *cell = (S64)(jc->negative ? (U64)0 - jc->accumulator : jc->accumulator);
      if (!ok) free(cell);
      jo->type = JSON_TYPE_INT;
    } else {
      double value = 0;
      if (!s_real(jc, &value)) return false;
      auto* cell = (double*)malloc(sizeof(double));
      ok = cell != nullptr && s_addCell(jo, cell);
      if (cell != nullptr) *cell = value;
      if (!ok) free(cell);
      jo->type = JSON_TYPE_REAL;
    }
    jc->textCount = 0;
  } else if (jc->kind != V_NONE) {
    if (jo == nullptr) return false;
    ok = s_addCell(jo, nullptr);
    jo->type = jc->kind == V_TRUE ? JSON_TYPE_BOOLEAN_TRUE : jc->kind == V_FALSE ? JSON_TYPE_BOOLEAN_FALSE : JSON_TYPE_NULL;
  }
  s_clearValue(jc);
  return ok;
}

// A value begins: inside an array it is a new element; inside an object its member was made
// when its key closed.
static bool s_beginValue(JSON_checker jc)
{
  if (s_topMode(jc) != MODE_ARRAY) return jc->pending != nullptr;
  jc->pending = JSON_new_object(s_container(jc));
  return jc->pending != nullptr;
}

static bool s_open(JSON_checker jc, int mode, JSON_type_t type)
{
  JSON_decoder container = jc->state == GO ? jc->root : jc->pending;
  if (container == nullptr || !s_push(jc, mode, container)) return false;
  container->type = type;
  jc->pending = nullptr;
  return true;
}

static bool s_close(JSON_checker jc, int mode)
{
  if (s_topMode(jc) != mode) return false;
  const bool stored = s_storePending(jc);
  jc->top--;
  jc->pending = nullptr;
  return stored;
}

static bool s_closeQuote(JSON_checker jc)
{
  if (jc->textCount > JSON_TEXT_SIZE) return false;  // a high surrogate left in the slack
  const int mode = s_topMode(jc);
  if (mode == MODE_KEY) {
    const int length = jc->textCount - 1;
    if (length >= JSON_KEY_SIZE) return false;
    jc->pending = JSON_new_object(s_container(jc));
    if (jc->pending == nullptr) return false;
    memcpy(jc->pending->key, jc->text + 1, (size_t)length);
    jc->pending->key[length] = '\0';
    jc->textCount = 0;
    jc->state = CO;
    return true;
  }
  if (mode != MODE_OBJECT && mode != MODE_ARRAY) return false;
  char* copy = s_copyText(jc);
  if (copy == nullptr || jc->pending == nullptr || !s_addCell(jc->pending, copy)) {
    free(copy);
    return false;
  }
  jc->pending->type = JSON_TYPE_STRING;
  jc->pending = nullptr;
  jc->textCount = 0;
  jc->state = OK;
  return true;
}

static bool s_comma(JSON_checker jc)
{
  if (!s_storePending(jc)) return false;
  jc->pending = nullptr;
  jc->textCount = 0;
  if (s_topMode(jc) == MODE_OBJECT) {
    jc->stack[jc->top] = MODE_KEY;
    jc->state = KE;
    return true;
  }
  if (s_topMode(jc) == MODE_ARRAY) {
    jc->state = VA;
    return true;
  }
  return false;
}

static bool s_action(JSON_checker jc, int action)
{
  switch (action) {
    case A_LCURB:
      if ((jc->state != GO && !s_beginValue(jc)) || !s_open(jc, MODE_KEY, JSON_TYPE_OBJECT)) return false;
      jc->state = OB;
      return true;
    case A_LSQRB:
      if ((jc->state != GO && !s_beginValue(jc)) || !s_open(jc, MODE_ARRAY, JSON_TYPE_ARRAY)) return false;
      jc->state = AR;
      return true;
    case A_QUOTE: return s_closeQuote(jc);
    case A_COMMA: return s_comma(jc);
    case A_COLON:
      if (s_topMode(jc) != MODE_KEY) return false;
      jc->stack[jc->top] = MODE_OBJECT;
      jc->state = VA;
      return true;
    case A_RCURB:
      if (!s_close(jc, MODE_OBJECT)) return false;
      jc->state = OK;
      return true;
    case A_EMPTY:
      if (!s_close(jc, MODE_KEY)) return false;
      jc->state = OK;
      return true;
    case A_RSQRB:
      if (!s_close(jc, MODE_ARRAY)) return false;
      jc->state = OK;
      return true;
    default: return false;
  }
}

// One more digit of the number: while the digits fit the signed 64-bit range (sign times the
// accumulator would wrap to the other sign past it); a digit beyond is marked dropped.
static bool s_addDigit(JSON_checker jc, int c)
{
  const U64 limit = jc->negative ? (U64)1 << 63 : ((U64)1 << 63) - 1;
  const U64 digit = (U64)(c - '0');
  if (jc->dropped || jc->accumulator > (limit - digit) / 10) {
    jc->dropped = true;
    return false;
  }
  jc->accumulator = jc->accumulator * 10 + digit;
  return true;
}

static bool s_append(JSON_checker jc, const char* bytes, int n, int room)
{
  if (jc->textCount + n > room) return false;
  memcpy(jc->text + jc->textCount, bytes, (size_t)n);
  jc->textCount += n;
  return true;
}

static int s_hexDigit(int c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

static int s_utf8(U32 cp, char out[4])
{
  if (cp < 0x80) {
    out[0] = (char)cp;
    return 1;
  }
  if (cp < 0x800) {
    out[0] = (char)(0xC0 | (cp >> 6));
    out[1] = (char)(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = (char)(0xE0 | (cp >> 12));
    out[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
    out[2] = (char)(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = (char)(0xF0 | (cp >> 18));
  out[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
  out[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
  out[3] = (char)(0x80 | (cp & 0x3F));
  return 4;
}

// A \uXXXX escape ends. It is stored as its UTF-8 character where the writer writes that back
// as it stands: not a control character, a quote or a backslash (which the writer would escape
// otherwise), and a surrogate only as the second half of a pair. Others stay as written.
static bool s_unicodeEscape(JSON_checker jc)
{
  const U32 cp = jc->hexValue;
  const char written[6] = {'\\', 'u', jc->hex[0], jc->hex[1], jc->hex[2], jc->hex[3]};
  char utf8[4];
  if (cp >= 0xDC00 && cp <= 0xDFFF && jc->highAt >= 0 && jc->highAt + 6 == jc->textCount) {
    const U32 high = ((U32)s_hexDigit(jc->text[jc->highAt + 2]) << 12) | ((U32)s_hexDigit(jc->text[jc->highAt + 3]) << 8) |
                     ((U32)s_hexDigit(jc->text[jc->highAt + 4]) << 4) | (U32)s_hexDigit(jc->text[jc->highAt + 5]);
    jc->textCount = jc->highAt;
    jc->highAt = -1;
    return s_append(jc, utf8, s_utf8(0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00), utf8), JSON_TEXT_SIZE);
  }
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    jc->highAt = jc->textCount;
    return s_append(jc, written, 6, JSON_TEXT_SIZE + JSON_TEXT_SLACK);
  }
  if (cp < 0x20 || cp == '"' || cp == '\\' || (cp >= 0xDC00 && cp <= 0xDFFF)) return s_append(jc, written, 6, JSON_TEXT_SIZE);
  return s_append(jc, utf8, s_utf8(cp, utf8), JSON_TEXT_SIZE);
}

// What the move from state `from` to `next` records of the character c.
static bool s_record(JSON_checker jc, int from, int next, int c)
{
  const char ch = (char)c;
  switch (next) {
    case ST:
      if (from == ES) {
        const char escape[2] = {'\\', ch};  // kept as written
        return s_append(jc, escape, 2, JSON_TEXT_SIZE);
      }
      if (from == U4) {
        jc->hex[3] = ch;
        jc->hexValue = (jc->hexValue << 4) | (U32)s_hexDigit(c);
        return s_unicodeEscape(jc);
      }
      if (from != ST) {  // the opening quote
        jc->textCount = 0;
        jc->highAt = -1;
      }
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE);
    case ES: return true;  // the backslash goes with what it escapes
    case U1: jc->hexValue = 0; return true;
    case U2: case U3: case U4:
      jc->hex[next - U2] = ch;
      jc->hexValue = (jc->hexValue << 4) | (U32)s_hexDigit(c);
      return true;
    case MI:
      jc->kind = V_NUMBER;
      jc->negative = true;
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case ZE:
      jc->kind = V_NUMBER;
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case IN:
      jc->kind = V_NUMBER;
      s_addDigit(jc, c);  // a digit past 64 bits refuses an integer when it is stored
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case FR:
      jc->real = true;
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case FS:
      if (s_addDigit(jc, c)) jc->fractionDigits++;
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case E1:
      jc->real = true;
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case E2:
      jc->exponentNegative = c == '-';
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case E3:
      jc->exponent = jc->exponent >= 9999 ? 99999 : jc->exponent * 10 + (c - '0');
      return s_append(jc, &ch, 1, JSON_TEXT_SIZE - 1);
    case T1: jc->kind = V_TRUE; return true;
    case F1: jc->kind = V_FALSE; return true;
    case N1: jc->kind = V_NULL; return true;
    default: return true;
  }
}

// One character through the table: false when it is rejected (the checker is kept).
static inline bool s_step(JSON_checker jc, int c)
{
  const int cls = s_classes.of[c];
  if (cls < 0) return false;
  const int from = jc->state;
  const int next = s_table.next[from][cls];
  if (next < 0) return next != -1 && s_action(jc, next);
  // a value's first character: inside an array its element is made now
  if ((from == VA || from == AR) && next != from && !s_beginValue(jc)) return false;
  jc->state = next;
  return s_record(jc, from, next, c);
}

static JSON_decoder s_cursor(JSON_checker jc)
{
  if (jc->pending != nullptr) return jc->pending;
  JSON_decoder container = s_container(jc);
  return container != nullptr ? container : jc->root;
}

int JSON_checker_char(JSON_checker jc, int next_char, JSON_decoder* pjo)
{
  if (jc == nullptr) return 0;
  if (jc->valid != JSON_VALID) return s_reject(jc);
  if (!s_step(jc, next_char & 0xFF)) return s_reject(jc);  // bytes read alike whatever the sign of char
  if (pjo != nullptr) *pjo = s_cursor(jc);
  return 1;
}

// The characters of a string up to its next quote, backslash or control character go into the
// buffer at once: the end of the text, past p.
static const unsigned char* s_plainRun(JSON_checker jc, const unsigned char* p)
{
  const unsigned char* end = p;
  while (s_plain.in[*end]) end++;
  const int n = (int)(end - p);
  if (n > 0 && !s_append(jc, (const char*)p, n, JSON_TEXT_SIZE)) return nullptr;
  return end;
}

JSON_decoder new_JSON_decoder(const char* json_in)
{
  if (json_in == nullptr) return nullptr;
  JSON_decoder root = JSON_new_object(nullptr);
  if (root == nullptr) return nullptr;
  JSON_checker jc = new_JSON_checker(JSON_MAX_CELLS, root);
  if (jc == nullptr) {
    JSON_decoder_done(root);
    return nullptr;
  }
  bool ok = true;
  for (const unsigned char* p = (const unsigned char*)json_in; ok && *p != '\0';) {
    if (jc->state == ST) {
      p = s_plainRun(jc, p);
      if (p == nullptr) {
        ok = false;
        break;
      }
      if (*p == '\0') break;
    }
    ok = s_step(jc, *p++);
  }
  // a text that ends inside its document is refused; an empty one (blanks) has no document
  ok = ok && (jc->state == GO || (jc->state == OK && jc->top == 0));
  JSON_checker_done(jc);
  if (!ok) {
    JSON_decoder_done(root);
    return nullptr;
  }
  return root;
}

JSON_type_t JSON_util_get_type(JSON_decoder jo) { return jo->type; }
int JSON_util_get_child_count(JSON_decoder jo) { return jo->iCount; }
const char* JSON_util_get_key(JSON_decoder jo) { return jo->key; }
JSON_decoder JSON_util_get_child(JSON_decoder jo, int index) { return (JSON_decoder)jo->value[index]; }
const char* JSON_util_get_string(JSON_decoder jo) { return (const char*)jo->value[0]; }
S32 JSON_util_get_int(JSON_decoder jo) { return (S32)(U32)(U64)JSON_util_get_int64(jo); }
S64 JSON_util_get_int64(JSON_decoder jo) { return *(S64*)jo->value[0]; }
double JSON_util_get_real(JSON_decoder jo) { return *(double*)jo->value[0]; }

static const char* const s_apcTypeNames[] = {"STRING", "INT", "INT64", "REAL", "OBJECT", "OBJECT_END",
                                             "ARRAY", "ARRAY_END", "BOOLEAN_TRUE", "BOOLEAN_FALSE", "NULL", "UNKNOWN"};

static const char* s_typeName(JSON_type_t type)
{
  return (unsigned)type <= JSON_TYPE_UNKNOWN ? s_apcTypeNames[type] : "UNKNOWN";
}

static void s_indent(int level)
{
  for (int i = 0; i < level; i++) log_me("\t");
}

static void s_printChild(JSON_decoder child, int i, int level)
{
  const char* type = s_typeName(child->type);
  s_indent(level);
  if (child->type == JSON_TYPE_STRING && child->iCount > 0) {
    log_me("child %d ==> obj=%d   type=%s, key=%s, valueobj=%d  value=%s\n", i, child->iDepth, type, child->key,
           child->iCount, JSON_util_get_string(child));
  } else if (child->type == JSON_TYPE_INT && child->iCount > 0) {
    log_me("child %d ==> obj=%d   type=%s, key=%s,  valueobj=%d value=%d\n", i, child->iDepth, type, child->key,
           child->iCount, JSON_util_get_int(child));
  } else if (child->type == JSON_TYPE_REAL && child->iCount > 0) {
    log_me("child %d ==> obj=%d   type=%s, key=%s,  valueobj=%d value=%f\n", i, child->iDepth, type, child->key,
           child->iCount, JSON_util_get_real(child));
  } else {
    log_me("child %d ==> obj=%d   type=%s, key=%s\n", i, child->iDepth, type, child->key);
    if (s_isContainer(child)) JSON_util_print(child, level + 1);
  }
}

void JSON_util_print(JSON_decoder jo, int level)
{
  if (jo == nullptr || !s_isContainer(jo)) return;
  s_indent(level);
  log_me("Obj=%d   type=%s, key=%s children=%d\n", jo->iDepth, s_typeName(jo->type), jo->key, jo->iCount);
  for (int i = 0; i < jo->iCount; i++) s_printChild((JSON_decoder)jo->value[i], i, level);
}
