/*
 * Hands the process's arguments to A_MAIN_iMain and returns its result as the exit status.
 */
#include "a_main.h"

int main(int argc, char** argv)
{
  return A_MAIN_iMain(argc, argv);
}
