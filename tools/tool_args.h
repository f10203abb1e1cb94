// The command-line conventions every tool of the project keeps: --help (or -h) anywhere prints
// the usage on standard output and succeeds; a word that looks like an option and is none is
// refused with the usage on standard error, before anything is written.
#pragma once

#include <stdio.h>
#include <string.h>

namespace tool_args {

// --help or -h among the arguments: the usage printed on standard output.
inline bool Help(int argc, char** argv, const char* usage)
{
  for (int i = 1; i < argc; i++)
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(usage, stdout);
      return true;
    }
  return false;
}

// A word beginning with '-': an option, or a mistyped one, never a file or directory name.
inline bool IsOption(const char* word) { return word[0] == '-' && word[1] != '\0'; }

// The usage on standard error: the status of a command line the tool cannot take (2).
inline int Usage(const char* usage)
{
  fputs(usage, stderr);
  return 2;
}

// An option the tool does not know, named, and the usage: status 2.
inline int Unknown(const char* program, const char* word, const char* usage)
{
  fprintf(stderr, "%s: unknown option %s\n", program, word);
  return Usage(usage);
}

}  // namespace tool_args
