// The live-mapping task's state shared with the live-map manager; the chart view and the
// navigation task reach it through the manager from their own threads.
#pragma once

#include <atomic>

#include "l_types.h"

extern std::atomic<BOOLEAN> s_bDepthoraOn;         // recording switch, mirror of CDPL
extern std::atomic<BOOLEAN> s_bDepthoraOnIce;      // ice recording started
extern std::atomic<BOOLEAN> s_bDepthoraOnIceSample;  // one ice sample pending
extern std::atomic<S32> s_s32HasLiveDataCnt;       // ticks of live data left, 0 none
extern std::atomic<BOOLEAN> s_bPendingDataPathTrigger;
extern std::atomic<BOOLEAN> s_bPendingSimulationTrigger;
extern std::atomic<BOOLEAN> s_bPendingMappingTrigger;
extern std::atomic<S32> s_s32PendingMappingTriggerCntDown;

// The pending chart centre (degrees), written by the chart view, read by the task.
void T_DEPTHORA_LIVE_vSetChartPos(double dLat, double dLong);
void T_DEPTHORA_LIVE_vGetChartPos(double* pdLat, double* pdLong);
// TRUE in the live-mapping task's own thread; TRUE also while no such task runs (tests).
BOOLEAN T_DEPTHORA_LIVE_bInTaskOrAlone(void);
// The save location in force: 0 SD slot 1, 1 SD slot 2, 2 internal (any task).
U32 T_DEPTHORA_LIVE_u32SaveLocation(void);
// TRUE while the live-mapping task runs its loop.
BOOLEAN T_DEPTHORA_LIVE_bTaskRunning(void);
// The navigation task's answer (installed), FALSE without it.
BOOLEAN T_DEPTHORA_LIVE_bGPSDetected(void);
// Task: restarts the timed warning's 5 s timer when a warning asked for it.
void T_DEPTHORA_LIVE_vRestartMessageTimer(void);
// Tests: the task's state as after start-up, without the task.
void T_DEPTHORA_LIVE_vResetForTest(void);
// Tests: update ticks a millisecond apart in the calling thread as the task's own, until stop.
void T_DEPTHORA_LIVE_vTickLoopForTest(const std::atomic<bool>* pStop);
// One update tick and the handling of one settings notification, as the task's loop does them.
void T_DEPTHORA_LIVE_vHandleTimer(void);
void T_DEPTHORA_LIVE_vHandleNewData(FOURCHARID id, U32 u32Value, BOOLEAN bValid);
void T_DEPTHORA_LIVE_vHandleSimDataTimer(void);
void T_DEPTHORA_LIVE_vSetDefaultSettings(BOOLEAN bForce);

// The manager's deletion in the live-mapping task (u_livemapper.cpp).
void U_LIVEMAPPER_vServeDelete(double dLat, double dLong, double dDiameter);
// Live-mapping task: weighs a chart centre the chart view handed over.
void U_LIVEMAPPER_vTakeChartCentre(void);
