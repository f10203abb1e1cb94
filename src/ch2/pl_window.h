// The chart presentation's window record and constant database: the user groups, the graphics
// context drawn into, the rotation and the window's centre, the checkpoint and the layer-code
// callback; the settings of one rendering. The layer and group switches of a map, and chart-view
// coordinates into window pixels (rotated, and doubled from the centre for the large symbols).
#pragma once

#include "gp2chart.h"
#include "gp_gl.h"
#include "pl_sounding.h"  // PL_DEPTHUNIT

typedef enum : SINT { PL_TOGGLE_BEGIN = 0, PL_TOGGLE_OFF = 1, PL_TOGGLE_ON = 2, PL_TOGGLE_AUTO = 3, PL_TOGGLE_END } PL_TOGGLE;
typedef enum : SINT { PL_PRESENTATION_BEGIN = 0, PL_TOGGLE_US = 1, PL_TOGGLE_INT = 2, PL_PRESENTATION_END } PL_PRESENTATION;
typedef enum : SINT { PL_DISPMODE_BEGIN = 0, PL_DISPMODE_DAY = 1, PL_DISPMODE_NIGHT = 2, PL_DISPMODE_BRIGHT = 3, PL_DISPMODE_END } PL_DISPLAYMODE;
typedef enum : SINT { PL_CHARTDETAIL_BEGIN = 0, PL_STANDARD = 1, PL_DETAILED = 2, PL_USER = 3, PL_CHARTDETAIL_END } PL_CHARTDETAIL;
typedef enum : SINT { AP_VIEWTYPE_BEGIN = 0, AP_NONE = 1, AP_LAND_ONLY = 2, AP_FULL = 3, AP_VIEWTYPE_END } AP_VIEWTYPE;

enum { PL_USER_GROUPS = 33 };
enum { PL_LAYERS_ALL = 2, PL_LAYERS_LISTED = 3 };  // modes of plt_SetLayerOnOff
// Layer ids the engine treats apart: the cultural features, lakes and relief drawn only at
// short ranges, the group and metadata layers never.
enum : UCHAR { PL_LAYER_CULTURAL = 32, PL_LAYER_GROUP = 52, PL_LAYER_LAKE = 56, PL_LAYER_METADATA = 76, PL_LAYER_RELIEF = 112,
               PL_LAYER_SPOT_SOUNDING = 140, PL_LAYER_CODE_LAST = 92 };
enum : ERRORCODE { PL_ERR_STOPPED = 0x8100 };  // the checkpoint asked the drawing to stop

typedef struct {
  GP_ROTCONTEXT* pChRotContext;
  GL_POLYFILL* pPolyFillDescr;
  VSCREENPTR pPolyFillMem;
  PIXELDIM regularDim, oldEyesDim;
  PL_TOGGLE oldEyesValue, chArUpdateReq;
} PL_RE_OE_DATA;

typedef struct pltk_windowinfo_tag PLTK_WINDOWINFO, *PLTK_WINDOWINFO_PTR;
typedef BOOL (*PL_CHECKPOINT_CALLBACK)(void);  // TRUE: stop drawing
typedef void (*PL_LAYERCODE_CALLBACK)(PLTK_WINDOWINFO_PTR pWindow, UCHAR ucLayerCode);

struct pltk_windowinfo_tag {
  BOOL pltGroupOn[PL_USER_GROUPS];
  GR_CONTEXT* ptrGC;
  PL_RE_OE_DATA plReOeData;
  POINT* ptrCenterRel;    // the chart-view point at the window's centre
  POINT* ptrCenterPixel;  // the window pixel of that centre
  PL_CHECKPOINT_CALLBACK pCheckpointFunction;
  PL_LAYERCODE_CALLBACK LayerCodeCallback;  // before each drawn layer
};

typedef struct {
  PL_DEPTHUNIT DepthUnit;
  UCHAR ucDepthContour;   // the deepest contour drawn, in display units; 255 all
  UCHAR ucSafetyContour;  // the safety depth in display units; 0 none
  GP_ROTCONTEXT* pRotateInfo;
  GL_POLYFILL* pPolyFillDescr;
  PL_TOGGLE LightSectorsOn, OldEyesOn;
  PL_PRESENTATION PresentationType;
  PL_TOGGLE PortogueseSeabedAreaOn;
  PL_DISPLAYMODE DispMode;
  PL_CHARTDETAIL ChartDetail;
  AP_VIEWTYPE APViewType;
} PLT_CONSTDBASE;

typedef struct {
  UCHAR ucLayerType;  // of the layer handled last
  BOOL bRequiredRedraw;
  BOOL bDrgAreaFound;
} PL_DRAW_FLAGS;

// Clears the record, then sets the context, the rotation and the two centres.
void pltr_InitWL(PLTK_WINDOWINFO* pWindow, GR_CONTEXT* pGC, GP_ROTCONTEXT* pRot, POINT* pCenterRel, POINT* pCenterPixel);
GR_CONTEXT* plur_GetChartAreaGC(const PLTK_WINDOWINFO* pWindow);
// Mode 2 (or a null list): creek beds on, nature of seabed off, every group and layer on. Else
// every group off, then each byte of the group lists (null-ended, each list ended by 0xFF) on;
// every layer off, then each code of the layer lists (each ended by 0x00) on.
void plt_SetLayerOnOff(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, SINT iMode, const UCHAR* const* ppGroupLists,
                       const UCHAR* const* ppLayerLists);
// Chart-view points (x, y pairs) into window pixels in place: less the centre, doubled with old
// eyes, rotated when asked and the rotation's whole degrees are not 0, plus the centre pixel.
ERRORCODE plr_RotateVectorialData(const PLTK_WINDOWINFO* pWindow, const GP_ROTCONTEXT* pRotInfo, SLONG* plPoints,
                                  SINT iPoints, BOOL bRotate, BOOL bOldEyes);
// One point, rotated whenever asked.
ERRORCODE plr_RotatePointOnChartArea(const PLTK_WINDOWINFO* pWindow, POINT sPoint, BOOL bRotate, BOOL bOldEyes, POINT* pOut);

// Draws the next layer of the map (the first again when bFirst): success while layers remain,
// the warning CH2_WARN_END_OF_LAYERS (with bRequiredRedraw) at the end, an error of the chart
// access or a drawer, or PL_ERR_STOPPED. Group and metadata layers, cultural features beyond a
// range of 4 and lakes and relief beyond 8, and layers switched off only note their type.
ERRORCODE pltr_DrawLayer(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, RESOURCECONTEXT2* pResource,
                         const PLT_CONSTDBASE* pDb, BOOL bFirst, PL_DRAW_FLAGS* pFlags);
// The drawers of one layer by its type; each reads the layer's features itself.
// Success at the end of the layer, an error, or PL_ERR_STOPPED.
ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO* pWindow, const PLT_CONSTDBASE* pDb, MAPCONTEXT2* pMap,
                              RESOURCECONTEXT2* pResource, LAYERCONTEXT2* pLayer);
ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO* pWindow, const PLT_CONSTDBASE* pDb, MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer);
ERRORCODE pltr_DrawAreaLayer(PLTK_WINDOWINFO* pWindow, const PLT_CONSTDBASE* pDb, MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer,
                             BOOL* pbDrgAreaFound);
// Whether one feature of the layer is shown: every one under PL_DETAILED, else by the user
// group its layer code and class pick (the others' group 20 by default). An error reading an
// attribute the choice needs is returned.
ERRORCODE pl_ProcessUserChartDetail(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode,
                                    PL_CHARTDETAIL eDetail, const PLTK_WINDOWINFO* pWindow, BOOL* pbShow);
// The feature walk's filter flags for the drawers: the view, and the features' own zoom ranges
// once the zoom reaches the map's overzoom limit.
SINT pl_FeatureFilterFlags(const MAPCONTEXT2* pMap);
