// korvel-hostctl: drives the host stand-ins of a running (or not yet started) unit from outside.
// Each subcommand gets the words after its name and returns the process exit status; each
// says what it did, or why it could not.
#pragma once

int HOSTCTL_iKey(int argc, char** argv);         // key NAME tap|down|up
int HOSTCTL_iAdc(int argc, char** argv);         // adc battery VOLTS | adc N RAW
int HOSTCTL_iCard(int argc, char** argv);        // card insert SLOT DIR [--protect] [--cid HEX] | card remove SLOT
int HOSTCTL_iScreenshot(int argc, char** argv);  // screenshot FILE.png
int HOSTCTL_iSeed(int argc, char** argv);        // seed
int HOSTCTL_iStatus(int argc, char** argv);      // status [ITEM ...]

// Takes the host root (KORVEL_HOST_ROOT, default ./korvel-root): false, with a message naming
// the command and the root, when the root does not exist and the command may not make it (only
// seed makes a root, and says so).
bool HOSTCTL_bOpenRoot(const char* command, bool mayMake);
// Whether a unit runs on the host root, from its first moment to its end.
bool HOSTCTL_bUnitRuns(void);
// Says that no unit runs on the root, for the command: the exit status 1.
int HOSTCTL_iNoUnit(const char* command);
// seed's charts: the base map of the simulator's waters into the internal chart store
// (written anew); false, with a message, when it cannot be written.
bool HOSTCTL_bSeedCharts(void);
