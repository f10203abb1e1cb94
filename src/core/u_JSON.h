// Value kinds shared by the JSON reader and writer of the accessories' and the phone app's messages.
#pragma once

typedef enum {
  JSON_TYPE_STRING = 0,
  JSON_TYPE_INT = 1,
  JSON_TYPE_INT64 = 2,  // writer only
  JSON_TYPE_REAL = 3,
  JSON_TYPE_OBJECT = 4,
  JSON_TYPE_OBJECT_END = 5,  // writer only
  JSON_TYPE_ARRAY = 6,
  JSON_TYPE_ARRAY_END = 7,  // writer only
  JSON_TYPE_BOOLEAN_TRUE = 8,
  JSON_TYPE_BOOLEAN_FALSE = 9,
  JSON_TYPE_NULL = 10,
  JSON_TYPE_UNKNOWN = 11,
} JSON_type_t;

// Modes of the reader's and the writer's stacks.
typedef enum { MODE_ARRAY = 0, MODE_DONE = 1, MODE_KEY = 2, MODE_OBJECT = 3 } modes;

// Marks a live checker or writer record.
constexpr unsigned JSON_VALID = 0xBABAB00Eu;
