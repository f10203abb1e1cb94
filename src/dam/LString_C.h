// A minimal owned text of the terrain library: one terminated string or none, its memory from
// the program allocator.
#pragma once

typedef struct {
  char* text;
} LString;

void LString_LString(LString* s);
void LString_LString2(LString* s, const char* text);
void LString_Destructor(LString* s);
// Frees the old text and takes an owned copy (none when the copy cannot be had).
void LString_Set(LString* s, const char* text);
// An existing text becomes empty.
void LString_SetNullStr(LString* s);
int LString_Length(const LString* s);
const char* LString_StrPtr(const LString* s);
// Case-insensitive; 0 when either is none.
int LString_IsEqualString(const LString* s, const char* text);
// 1-based position of the last occurrence; 0 when absent, empty or none.
int LString_OffsetCharEnd(const LString* s, char c);
// Characters first .. last (1-based, inclusive, clamped to the length) into the target.
void LString_CopyChars(const LString* s, int first, int last, LString* target);
// Directory: up to and including the last '/', empty when none; name: what follows it.
void LString_SplitFilePath(const LString* s, LString* dir, LString* name);
// The characters after the last '.'; an existing target becomes empty when there is no '.' or
// it is the last character.
void LString_GetExtension(const LString* s, LString* ext);
