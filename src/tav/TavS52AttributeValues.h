// The S-57 attribute values that the S-52 procedures compare attribute values against, each
// with the number S-57 gives its meaning. Only the values the engine names are declared.
#pragma once

namespace TavLib {

enum ColourValues : int {
  ColourValue_White = 1,
  ColourValue_Black = 2,
  ColourValue_Red = 3,
  ColourValue_Green = 4,
  ColourValue_Blue = 5,
  ColourValue_Yellow = 6,
  ColourValue_Grey = 7,
  ColourValue_Brown = 8,
  ColourValue_Amber = 9,
  ColourValue_Violet = 10,
  ColourValue_Orange = 11,
  ColourValue_Magenta = 12,
  ColourValue_Pink = 13,
};

enum BcnshpValues : int {
  BcnshpValue_StakePolePost = 1,
  BcnshpValue_Withy = 2,
  BcnshpValue_BeaconTower = 3,
  BcnshpValue_LatticeBeacon = 4,
  BcnshpValue_PileBeacon = 5,
  BcnshpValue_Cairn = 6,
  BcnshpValue_BuoyantBeacon = 7,
};

enum BuiShpValues : int {
  BuishpValue_HighriseBuilding = 5,
  BuishpValue_Pyramid = 6,
  BuishpValue_Cylindrical = 7,
  BuishpValue_Spherical = 8,
  BuishpValue_Cubic = 9,
};

enum BoyshpValues : int {
  BoyshpValue_Conical = 1,
  BoyshpValue_Can = 2,
  BoyshpValue_Spherical = 3,
  BoyshpValue_Pillar = 4,
  BoyshpValue_Spar = 5,
  BoyshpValue_Barrel = 6,
  BoyshpValue_SuperBuoy = 7,
  BoyshpValue_IceBuoy = 8,
};

enum CatairValues : int {
  CatairValues_MilitaryAirport = 1,
  CatairValues_CivilAirport = 2,
  CatairValues_MilitaryHeliport = 3,
  CatairValues_CivilHeliport = 4,
  CatairValues_GliderAirfield = 5,
  CatairValues_SmallPlaneAirfield = 6,
  CatairValues_EmergecyAirfield = 8,
};

enum CatachValues : int {
  CatachValue_Unrestricted = 1,
  CatachValue_Deepwater = 2,
  CatachValue_Tanker = 3,
  CatachValue_Explosives = 4,
  CatachValue_Quarantine = 5,
  CatachValue_Seaplane = 6,
  CatachValue_SmallCraft = 7,
  CatachValue_SmallCraftMooring = 8,
  CatachValue_24hours = 9,
  CatachValue_Limited = 10,
};

enum CatBrgValues : int {
  CatBrgValue_FixedBridge = 1,
  CatBrgValue_OpeningBridge = 2,
  CatBrgValue_SwingBridge = 3,
  CatBrgValue_LiftingBridge = 4,
  CatBrgValue_BasculeBridge = 5,
  CatBrgValue_PontoonBridge = 6,
  CatBrgValue_DrawBridge = 7,
  CatBrgValue_TransporterBridge = 8,
  CatBrgValue_FootBridge = 9,
  CatBrgValue_Viaduct = 10,
  CatBrgValue_Aqueduct = 11,
  CatBrgValue_SuspensionBridge = 12,
};

enum CatbuaValues : int {
  CatbuaValue_UrbanArea = 1,
  CatbuaValue_Settlement = 2,
  CatbuaValue_Village = 3,
  CatbuaValue_Town = 4,
  CatbuaValue_City = 5,
  CatbuaValue_HolidayVillage = 6,
};

enum CatCblValues : int {
  CatcblValue_PowerLine = 1,
  CatcblValue_TransmissionLine = 3,
  CatcblValue_Telephone = 4,
  CatcblValue_Telegraph = 5,
  CatcblValue_MooringCable = 6,
};

enum CatcamValues : int {
  CatcamValue_North = 1,
  CatcamValue_East = 2,
  CatcamValue_South = 3,
  CatcamValue_West = 4,
};

enum CatchpValues : int {
  CatchpValue_Custom = 1,
};

enum CatcoaValues : int {
  CatcoaValue_SteepCoast = 1,
  CatcoaValue_FlatCoast = 2,
  CatcoaValue_SandyShore = 3,
  CatcoaValue_StonyShore = 4,
  CatcoaValue_ShinglyShore = 5,
  CatcoaValue_Glacier = 6,
  CatcoaValue_Mangrove = 7,
  CatcoaValue_MarshyShore = 8,
  CatcoaValue_CoralReef = 9,
  CatcoaValue_IceCoast = 10,
  CatcoaValue_ShellyShore = 11,
};

enum CatctrValues : int {
  CatctrValue_TriangulationPoint = 1,
  CatctrValue_ObservationSpot = 2,
  CatctrValue_FixedPoint = 3,
  CatctrValue_BenchMark = 4,
  CatctrValue_BoundaryMark = 5,
  CatctrValue_HorizontalControlMain = 6,
  CatctrValue_HorizontalControlSecondary = 7,
};

enum CatconValues : int {
  CatconValue_AerialCableway = 1,
  CatconValue_BeltConveyor = 2,
};

enum CatcovValues : int {
  CatcovValue_CoverageAvailable = 1,
  CatcovValue_CoverageUnavailable = 2,
};

enum CatcrnValues : int {
  CatcrnValue_ContainerCrane = 2,
  CatcrnValue_Sheerlegs = 3,
  CatcrnValue_TravellingCrane = 4,
  CatcrnValue_AFrame = 5,
};

enum CatdamValues : int {
  CatdamValue_Weir = 1,
  CatdamValue_Dam = 2,
  CatdamValue_FloodBarrage = 3,
};

enum CatlitValues : int {
  CatlitValue_Directional = 1,
  CatlitValue_Leading = 4,
  CatlitValue_Aero = 5,
  CatlitValue_AirObstruction = 6,
  CatlitValue_FogDetector = 7,
  CatlitValue_Flood = 8,
  CatlitValue_Strip = 9,
  CatlitValue_Subsidiary = 10,
  CatlitValue_Spot = 11,
  CatlitValue_Front = 12,
  CatlitValue_Rear = 13,
  CatlitValue_Lower = 14,
  CatlitValue_Upper = 15,
  CatlitValue_Moire = 16,
  CatlitValue_Emergency = 17,
  CatlitValue_Bearing = 18,
  CatlitValue_HorizontallyDisposed = 19,
  CatlitValue_VerticallyDisposed = 20,
};

enum CatobsValues : int {
  CatobsValue_SnagStump = 1,
  CatobsValue_Wellhead = 2,
  CatobsValue_Diffuser = 3,
  CatobsValue_Crib = 4,
  CatobsValue_FishHavel = 5,
  CatobsValue_FoulArea = 6,
  CatobsValue_FoulGround = 7,
  CatobsValue_IceBoom = 8,
  CatobsValue_GroundTackle = 9,
  CatobsValue_Boom = 10,
};

enum CatreaValues : int {
  CatreaValue_OffshoreSafetyZone = 1,
  CatreaValue_NatureReserve = 4,
  CatreaValue_BirdSanctuary = 5,
  CatreaValue_GameReserve = 6,
  CatreaValue_SealSanctuary = 7,
  CatreaValue_DegaussingRange = 8,
  CatreaValue_MilitaryArea = 9,
  CatreaValue_HistoricWreckArea = 10,
  CatreaValue_NavigationalAidSafetyZone = 12,
  CatreaValue_Minefield = 14,
  CatreaValue_SwimmingArea = 18,
  CatreaValue_WaitingArea = 19,
  CatreaValue_ResearchArea = 20,
  CatreaValue_DredgingArea = 21,
  CatreaValue_FishSanctuary = 22,
  CatreaValue_EcologicalReserve = 23,
  CatreaValue_NoWakeArea = 24,
  CatreaValue_SwingingArea = 25,
  CatreaValue_WaterSkiingArea = 26,
};

enum CatSlcValues : int {
  CatSlcValue_Breakwater = 1,
  CatSlcValue_Groyne = 2,
  CatSlcValue_Mole = 3,
  CatSlcValue_Pier = 4,
  CatSlcValue_PromenadePier = 5,
  CatSlcValue_Wharf = 6,
  CatSlcValue_TrainingWall = 7,
  CatSlcValue_RipRap = 8,
  CatSlcValue_Revetment = 9,
  CatSlcValue_Seawall = 10,
  CatSlcValue_LandingSteps = 11,
  CatSlcValue_Ramp = 12,
  CatSlcValue_Slipway = 13,
  CatSlcValue_Fender = 14,
  CatSlcValue_SolidFaceWharf = 15,
  CatSlcValue_OpenFaceWharf = 16,
  CatSlcValue_LogRamp = 17,
};

enum CatWrkValues : int {
  CatWrkValue_NonDangerousWreck = 1,
  CatWrkValue_DangerousWreck = 2,
  CatWrkValue_DistributedRemainsWreck = 3,
  CatWrkValue_MastWreck = 4,
  CatWrkValue_HullSuperstructureWreck = 5,
};

enum CondtnValues : int {
  CondtnValue_UnderConstruction = 1,
  CondtnValue_Ruined = 2,
  CondtnValue_UnderReclamation = 3,
  CondtnValue_Wingless = 4,
  CondtnValue_PlannedConstruction = 5,
};

enum LitvisValues : int {
  LitvisValue_HighIntensity = 1,
  LitvisValue_LowIntensity = 2,
  LitvisValue_Faint = 3,
  LitvisValue_Intensified = 4,
  LitvisValue_Unintensified = 5,
  LitvisValue_VisibilityDeliberatelyRestricted = 6,
  LitvisValue_Obscured = 7,
  LitvisValue_PartiallyObscured = 8,
};

enum NatsurValues : int {
  NatsurValue_Mud = 1,
  NatsurValue_Clay = 2,
  NatsurValue_Silt = 3,
  NatsurValue_Sand = 4,
  NatsurValue_Stone = 5,
  NatsurValue_Gravel = 6,
  NatsurValue_Pebbles = 7,
  NatsurValue_Cobbles = 8,
  NatsurValue_Rock = 9,
  NatsurValue_Lava = 11,
  NatsurValue_Coral = 14,
  NatsurValue_Shells = 17,
  NatsurValue_Boulder = 18,
};

enum RestrnValues : int {
  RestrnValue_AnchoringProhibited = 1,
  RestrnValue_AnchoringRestricted = 2,
  RestrnValue_FishingProhibited = 3,
  RestrnValue_FishingRestricted = 4,
  RestrnValue_TrawlingProhibited = 5,
  RestrnValue_TrawlingRestricted = 6,
  RestrnValue_EntryProhibited = 7,
  RestrnValue_EntryRestricted = 8,
  RestrnValue_DredgingProhibited = 9,
  RestrnValue_DredgingRestricted = 10,
  RestrnValue_DivingProhibited = 11,
  RestrnValue_DivingRestricted = 12,
  RestrnValue_NoWakeArea = 13,
  RestrnValue_AreaToAvoid = 14,
  RestrnValue_ConstructionProhibited = 15,
  RestrnValue_DischargingProhibited = 16,
  RestrnValue_DischargingRestricted = 17,
  RestrnValue_DevelopmentProhibited = 18,
  RestrnValue_DevelopmentRestricted = 19,
  RestrnValue_DrillingProhibited = 20,
  RestrnValue_DrillingRestricted = 21,
  RestrnValue_RemovingArtifactsProhibited = 22,
  RestrnValue_LighteringProhibited = 23,
  RestrnValue_DraggingProhibited = 24,
  RestrnValue_StoppingProhibited = 25,
  RestrnValue_LandingProhibited = 26,
  RestrnValue_SpeedRestricted = 27,
};

enum TopShpValues : int {
  TopshpValue_ConePointUp = 1,
  TopshpValue_ConePointDown = 2,
  TopshpValue_Sphere = 3,
  TopshpValue_2Spheres = 4,
  TopshpValue_CylinderCan = 5,
  TopshpValue_Board = 6,
  TopshpValue_XShapeStAndrewsCross = 7,
  TopshpValue_UprightCrossStGeorgesCross = 8,
  TopshpValue_CubePointUp = 9,
  TopshpValue_2ConesPointToPoint = 10,
  TopshpValue_2ConesBaseToBase = 11,
  TopshpValue_RhombusDiamond = 12,
  TopshpValue_2ConesPointsUpward = 13,
  TopshpValue_2ConesPointsDownward = 14,
  TopshpValue_BesomPointUpBroomOrPerch = 15,
  TopshpValue_BesomPointDownBroomOrPerch = 16,
  TopshpValue_Flag = 17,
  TopshpValue_SphereOverRhombus = 18,
  TopshpValue_Square = 19,
  TopshpValue_RectangleHorizontal = 20,
  TopshpValue_RectangleVertical = 21,
  TopshpValue_TrapeziumUp = 22,
  TopshpValue_TrapeziumDown = 23,
  TopshpValue_TrianglePointUp = 24,
  TopshpValue_TrianglePointDown = 25,
  TopshpValue_Circle = 26,
  TopshpValue_TwoUprightCrossesOneOverTheOther = 27,
  TopshpValue_TShape = 28,
  TopshpValue_TrianglePointingUpOverACircle = 29,
  TopshpValue_UprightCrossOverACircle = 30,
  TopshpValue_RhombusOverACircle = 31,
  TopshpValue_CircleOverATrianglePointingUp = 32,
  TopshpValue_OtherShape = 33,
};

enum WatlevValues : int {
  WatlevValue_WaterSubmergedHigh = 1,
  WatlevValue_AlwaysDry = 2,
  WatlevValue_AlwaysUnderWater = 3,
  WatlevValue_CoversUncovers = 4,
  WatlevValue_Awash = 5,
  WatlevValue_Flooding = 6,
  WatlevValue_Floating = 7,
};

enum ExpsouValues : int {
  ExpsouValue_WithinRangeDepthArea = 1,
  ExpsouValue_ShoalerRangeDepthArea = 2,
  ExpsouValue_DeeperRangeDepthArea = 3,
};

}  // namespace TavLib
