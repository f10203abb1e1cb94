// korvel-hostctl: drives the host stand-ins of a running (or not yet started) unit from outside.
// Each subcommand gets the words after its name and returns the process exit status.
#pragma once

int HOSTCTL_iKey(int argc, char** argv);         // key NAME tap|down|up
int HOSTCTL_iAdc(int argc, char** argv);         // adc battery VOLTS | adc N RAW
int HOSTCTL_iCard(int argc, char** argv);        // card insert SLOT DIR [--protect] [--cid HEX] | card remove SLOT
int HOSTCTL_iScreenshot(int argc, char** argv);  // screenshot FILE.png
int HOSTCTL_iSeed(int argc, char** argv);        // seed
int HOSTCTL_iStatus(int argc, char** argv);      // status [ITEM ...]
