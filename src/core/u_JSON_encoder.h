// Streaming JSON writer: one item a call, written at once to a stream, one item a line indented
// three blanks a level. Names and string values are escaped where they would break the text (a
// quote, a control character, a backslash that starts no escape); escapes already in them, as
// the reader keeps them, are written as they are.
#pragma once

#include <cstdio>

#include "l_types.h"
#include "u_JSON.h"

typedef struct JSON_encoder_struct* JSON_encoder;

// Opens a document: writes "{" for JSON_TYPE_OBJECT, "[" for any other kind. Null when memory
// runs out.
JSON_encoder new_JSON_encoder(FILE* fp, JSON_type_t eType);
// Writes one item; returns 0. The value by address: a text for JSON_TYPE_STRING, an S32 for
// JSON_TYPE_INT, an S64 for JSON_TYPE_INT64, a float for JSON_TYPE_REAL; none for the others.
// objName is used inside an object. An item is written whole, however long.
int JSON_encode(JSON_encoder jc, JSON_type_t type, const char* objName, const void* value, FILE* fp);
// Closes every container still open, innermost first, writes "\n}\n" for an object document or
// "\n]\n" for any other and frees the writer; returns 0. An invalid writer is left alone.
int JSON_encoder_done(JSON_encoder jc, FILE* fp, JSON_type_t eType);
