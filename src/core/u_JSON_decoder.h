// JSON reader: one text into a tree of nodes, checked by a table-driven pushdown automaton.
// A \uXXXX escape (a surrogate pair too) is stored as its UTF-8 character, unless that is a
// control character, a quote, a backslash or half a pair, which stay as written, as do the
// two-character escapes (a backslash and the escaped character): the writer writes the text back
// as it was. A number with a point or an exponent is a real (the nearest double), any other an
// integer. Only an object or an array is a document.
// No lock: every parse has its own checker and scratch state, so parses on several threads are
// safe.
#pragma once

#include "l_types.h"
#include "u_JSON.h"

constexpr int JSON_KEY_SIZE = 64;     // a key holds at most 63 characters
constexpr int JSON_MAX_CELLS = 200;   // members of an object, elements of an array
constexpr int JSON_TEXT_SIZE = 1024;  // the opening quote and at most 1023 string characters

typedef struct JSON_decoder_value_s* JSON_decoder;
struct JSON_decoder_value_s {
  JSON_type_t type;
  S32 iDepth;  // position among the parent's children
  char key[JSON_KEY_SIZE];
  S32 iCount;  // cells in use
  JSON_decoder parent;
  // Containers: the children in document order; scalars: cell 0 points to the value (a text, an
  // S64 or a double); true, false and null count one empty cell. Grown as cells arrive.
  void** value;
  S32 iCapacity;
};

typedef struct JSON_checker_struct* JSON_checker;

// The root of the tree of a NUL-terminated text, or null for no text, no memory or a rejected
// text; an empty text (or only blanks) gives a root without children. Rejected as well (never
// cut or wrapped): a text that ends inside its document, a key over 63 characters, a string over
// 1023 (as stored), a number over 1023 characters, an integer past the signed 64-bit range, a
// real past a double's, a container of more than 200 members, nesting past 199.
JSON_decoder new_JSON_decoder(const char* json_in);
// Frees a node and everything below it; returns 0.
int JSON_decoder_done(JSON_decoder jo);

// Getters: none checks its argument.
JSON_type_t JSON_util_get_type(JSON_decoder jo);
int JSON_util_get_child_count(JSON_decoder jo);
const char* JSON_util_get_key(JSON_decoder jo);
JSON_decoder JSON_util_get_child(JSON_decoder jo, int index);  // index below the count
const char* JSON_util_get_string(JSON_decoder jo);
S32 JSON_util_get_int(JSON_decoder jo);  // the low 32 bits
S64 JSON_util_get_int64(JSON_decoder jo);
double JSON_util_get_real(JSON_decoder jo);
// Debug dump of a node and what is below it to the log.
void JSON_util_print(JSON_decoder jo, int level);

// Building blocks of a parse. A checker of `depth` modes (MODE_DONE at the bottom) that builds
// below the node `jo`, which becomes the document's object or array.
JSON_checker new_JSON_checker(int depth, JSON_decoder jo);
// Feeds one character: 1 if accepted (*pjo is then the node being built), 0 if rejected, in
// which case the checker has been freed.
int JSON_checker_char(JSON_checker jc, int next_char, JSON_decoder* pjo);
// Frees a checker that has not been rejected.
void JSON_checker_done(JSON_checker jc);
// A new keyless node of type JSON_TYPE_OBJECT appended as the parent's next child (none: a
// root); null when memory runs out or the parent is full.
JSON_decoder JSON_new_object(JSON_decoder parent);
JSON_decoder JSON_new_array(JSON_decoder parent);
