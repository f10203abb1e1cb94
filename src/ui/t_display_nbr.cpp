// Least forms of the autopilot's and the Bluetooth task's calls made by the
// power-key panel: the commands are only noted (and handed to a test's journal); each goes when
// its owner's module is built.
#include "t_display_nbr.h"

#include <atomic>

#include "l_utils.h"

static std::atomic<void (*)(const char*)> s_pfnJournal{nullptr};

void T_DISPLAY_NBR_vSetJournal(void (*pfn)(const char* pName)) { s_pfnJournal.store(pfn); }

static void s_note(const char* name)
{
  void (*pfn)(const char*) = s_pfnJournal.load();
  if (pfn) pfn(name);
}

// Autopilot (trolling-motor autopilot subsystem).
void U_CORVIO_vStowMotor(void) { s_note("StowMotor"); }
void U_CORVIO_vDeployMotor(void) { s_note("DeployMotor"); }
void U_CORVIO_vPauseMotor(void) { s_note("PauseMotor"); }
void U_CORVIO_vSendHighSpeedBypassSetting(void) { s_note("HighSpeedBypass"); }
void U_CORVIO_vSendSteerLeft(void) { s_note("SteerLeft"); }
void U_CORVIO_vSendSteerRight(void) { s_note("SteerRight"); }
void U_CORVIO_vSendSteerStop(void) { s_note("SteerStop"); }
void U_CORVIO_vSendTrimUp(void) { s_note("TrimUp"); }
void U_CORVIO_vSendTrimDown(void) { s_note("TrimDown"); }
void U_CORVIO_vSendTrimStop(void) { s_note("TrimStop"); }
void U_CORVIO_vSendJogLeft(void) { s_note("JogLeft"); }
void U_CORVIO_vSendJogRight(void) { s_note("JogRight"); }
void U_CORVIO_vSendJogForward(void) { s_note("JogForward"); }
void U_CORVIO_vSendJogBack(void) { s_note("JogBack"); }

// Bluetooth task (Bluetooth link and phone subsystem).
void T_BTNC_vVarekDeploy(void) { s_note("VarekDeploy"); }
void T_BTNC_vVarekPause(void) { s_note("VarekPause"); }
void T_BTNC_vVarekRetract(void) { s_note("VarekRetract"); }
BOOLEAN T_BTNC_bSingleVarekConnected(void)
{
  U32 result = 0;
  return H_DATABASE_bFetchU32(FCC("STAS"), &result, nullptr, nullptr) && result == 1 ? TRUE : FALSE;
}
U32 T_BTNC_u32PellorConnectedNum(void) { return 0; }
void T_BTNC_vMenuQuandelAutoUp(void) { s_note("QuandelAutoUp"); }

// Bluetooth accessories subsystem.
U32 U_BLUETOOTH_ANCHOR_u32GetAnchorType(void) { return 1; }

