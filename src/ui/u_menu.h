// Menu registration: the records every task mails to the menu task (mailbox published under
// 'TMNU') to build, open and close its menus, and the U_MENU_ calls that fill and send them.
// Names are text tables compared by pointer only: a removal or lookup passes the very table
// registered. Everything a record points to stays the sender's and must outlive the item.
// The calls are fire-and-forget: TRUE means only that the mail left.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "l_mbox.h"
#include "l_types.h"
#include "u_convert.h"
#include "u_menu_priority.h"
#include "u_view.h"
#include "u_wstring.h"

// Counting starts at 1, so a zero-filled record carries none of the listed levels. The numbers are
// not a plain ladder either: M_EXCLUSIVE_BASIC is 5, so a comparison by size would rank it above
// M_DIAGNOSTIC at 4.
typedef enum { M_BASIC = 1, M_ADVANCED = 2, M_SUPER_USER = 3, M_DIAGNOSTIC = 4, M_EXCLUSIVE_BASIC = 5 } MENU_USER_LEVEL;

// The values run without a gap from 0 to 13, which makes NUM_TAB_PRIORITIES, at 14, both the count
// and the bound for an array indexed by priority. A new tab has to keep the run unbroken and move
// that last value up by one.
typedef enum {
  ALARM_TAB_PRIORITY = 0, SONAR_TAB_PRIORITY = 1, SIDEVIEW_TAB_PRIORITY = 2, SONAR_3D_TAB_PRIORITY = 3,
  NAV_TAB_PRIORITY = 4, CHART_TAB_PRIORITY = 5, QZ_CARTOGRAPHY_TAB_PRIORITY = 6, SUMMIT_TAB_PRIORITY = 7,
  SETUP_TAB_PRIORITY = 8, DATA_TAB_PRIORITY = 9, SELECT_VIEWS_TAB_PRIORITY = 10, ACCESSORY_TAB_PRIORITY = 11,
  NETWORK_TAB_PRIORITY = 12, FOURTEENTH_TAB_PRIORITY = 13, NUM_TAB_PRIORITIES = 14
} TAB_PRIORITY;

// Tells which member of CONTROL_PARAMETERS a descriptor carries. There are 22 controls for 15
// members, so related controls share one. A new control therefore needs a decided member as well
// as a number.
typedef enum {
  M_SLIDER = 0, M_PROGRESS_BAR = 1, M_SELECTION_BOX = 2, M_SELECTION_BUTTONS = 3, M_NUMERIC_ENTRY = 4,
  M_ALPHA_NUMERIC_ENTRY = 5, M_ACTION = 6, M_SUB_MENU = 7, M_ACTION_LIST = 8, M_ACTION_LIST_SHRUNKEN = 9,
  M_CHECK_LIST = 10, M_CHECK_BOX = 11, M_ACTION_HOT = 12, M_SUB_MENU_HOT = 13, M_SLIDER_VARIABLE_STEP = 14,
  M_SLIDER_IMMEDIATE = 15, M_ACTION_EXT = 16, M_ANGLE_ADJUST = 17, M_LEFT_RIGHT_ACTION = 18, M_COMBO_BOX = 19,
  M_TABBED_MENU = 20, M_CHECK_MARK = 21
} MENU_CONTROL;

// Takes no argument and returns nothing, so a handler cannot tell from the call which item or
// choice set it off. Where that matters, each item or choice needs a function of its own.
typedef void (*MENU_FUNCTION)(void);
// The context is the number given when the item was registered, which lets one function answer for
// several items.
typedef BOOLEAN (*GET_CHECK_FUNC)(U32 context);
// Receives the context but not the state wanted, so the function has to work out the new state
// itself.
typedef BOOLEAN (*SET_CHECK_FUNC)(U32 context);
// Supplied by the task that registers a tabbed menu. The tab argument lets one function draw for
// all the tabs, since the registration takes a single pointer and not one per tab.
typedef void (*MENU_DATABOX_FUNCTION)(BITMAP* pBitmap, POINT anchor, S32 width, S32 tab);

// One entry of a limit table; a table ends with the U_NONE entry that serves every other unit.
typedef struct {
  // The key of the entry. No length travels with a table, so the U_NONE entry is also what stops a
  // search: entries placed after it are out of reach, and a table without it has no end. The
  // shortest usable table is that one entry.
  UNIT_TYPE Units;
  F32 fMinimum;
  F32 fMaximum;
  // The base step between two values. On a variable-step slider the factors of
  // MENU_STEP_MULTIPLIER enlarge it as the value grows.
  F32 fIncrement;
} MENU_LIMITS;

// Thresholds of a variable-step slider, in the display unit.
typedef struct {
  UNIT_TYPE Units;
  // The three thresholds have to ascend for the bands to make sense. With 10, 50 and 100 and
  // factors 1, 2, 5 and 10, a value of 9 takes factor 1, a value of 10 already takes 2, and 60
  // takes 5, so an increment of 0.5 becomes a step of 2.5 there.
  F32 fStep1;
  F32 fStep2;
  F32 fStep3;
} MENU_STEP_LEVELS;

// Increment factors below fStep1, from fStep1, from fStep2 and from fStep3.
typedef struct {
  // The factors carry a unit of their own, as the limits and the thresholds do. All three have to
  // describe the same display unit, since a threshold of 100 means a different distance or speed
  // in another one.
  UNIT_TYPE Units;
  U32 mult1;
  U32 mult2;
  U32 mult3;
  // Three thresholds cut the range into four bands, hence one factor more than MENU_STEP_LEVELS
  // has steps. This last one applies from fStep3 up to the maximum.
  U32 mult4;
} MENU_STEP_MULTIPLIER;

// One side of a left/right control: its label and the pair of functions for press and release.
// M_LEFT_RIGHT_ACTION_PARAMETERS holds two of these, so the sides can differ in each field.
typedef struct {
  DB_TEXT_TABLE pText;
  // The left/right registration call has no argument for this flag, so a caller cannot choose it
  // through that call.
  BOOLEAN bContinuousAction;
  MENU_FUNCTION fnSelected;
  // Partner of fnSelected: whatever the press starts, this is the place to stop it.
  MENU_FUNCTION fnRelease;
} CONTINUOUS_ACTION;

// Sizes count the closing zero, so a 40-byte name holds 39 characters and a 24-byte limit string
// 23. They also fix the size of the records that are mailed: sender and menu task must be built
// with the same values, or the fields behind an array are read at the wrong offset.
enum { MENU_LIMIT_STRING_SIZE = 24, MENU_ALT_NAME_SIZE = 40, MENU_VALUE_STRING_SIZE = 80 };

// Shared by the plain, variable-step and immediate sliders. The sender fills in the id, the texts
// and the table pointers, while the numeric limits are worked out later by the menu task, because
// they depend on the display unit in use.
typedef struct {
  // This id is what ties the control to its value: the slider calls take no pointer to a variable.
  FOURCHARID FourCharId;
  U8 u8precision;  // here rather than by the pointers: no padding hole of its own
  DB_DATA_TYPE minValue, maxValue, stepValue;  // display units, set from pLimits by the menu task
  // Three values, matching the three thresholds of MENU_STEP_LEVELS, but held as DB_DATA_TYPE like
  // the limits above them, where the sender's table has F32.
  DB_DATA_TYPE accelStep1, accelStep2, accelStep3;
  // Held by value, unlike pMultipliers below, which points into the sender's table. The record
  // thus has room for one entry of its own, and the sender's table can stay const.
  MENU_STEP_MULTIPLIER multipliers;
  DB_TEXT_TABLE valueStrSuffix;
  DB_TEXT_TABLE pCtrlTextLeft;
  DB_TEXT_TABLE pCtrlTextRight;
  // The maximum comes before the minimum here, the reverse of the value fields above. Both arrays
  // have the same type, so a mix-up compiles.
  char maxString[MENU_LIMIT_STRING_SIZE];
  char minString[MENU_LIMIT_STRING_SIZE];
  // Points to the first entry of a table and not to a single record, so the whole table up to its
  // U_NONE entry has to stay in place while the item exists.
  const MENU_LIMITS* pLimits;
  // Supplied by the variable-step calls, together with pMultipliers. The plain and immediate
  // slider calls have no argument for either, so code that reads them has to look at the control
  // first.
  const MENU_STEP_LEVELS* pLevels;
  const MENU_STEP_MULTIPLIER* pMultipliers;
  // Not the same as the pMenuIcon of the message, which lies outside the descriptor. Among the
  // slider calls, the info-menu and floating-menu forms ending in WithIcon take an icon under this
  // name.
  const ICON* pSelectorIcon;
} M_SLIDER_PARAMETERS;

// A slider record without thresholds, factors and selector icon. The field order differs as well,
// so the two are not interchangeable even where their names agree.
typedef struct {
  FOURCHARID FourCharId;
  DB_DATA_TYPE minValue, maxValue, stepValue;
  DB_TEXT_TABLE valueStrSuffix;
  DB_TEXT_TABLE pCtrlTextLeft;
  DB_TEXT_TABLE pCtrlTextRight;
  char maxString[MENU_LIMIT_STRING_SIZE];
  char minString[MENU_LIMIT_STRING_SIZE];
  const MENU_LIMITS* pLimits;
  // Last in this record but second in M_SLIDER_PARAMETERS, so code shared between the two must go
  // through the proper union member and not through a common offset.
  U8 u8precision;
} M_PROGRESS_BAR_PARAMETERS;

// The same fields as the progress bar, with the maximum first.
typedef struct {
  FOURCHARID FourCharId;
  // Both limits have the same type, so filling this record through the progress member, or from a
  // list in that record's order, swaps them without a compile error: a range of 0 to 100 would
  // turn into 100 to 0.
  DB_DATA_TYPE maxValue, minValue, stepValue;
  DB_TEXT_TABLE valueStrSuffix;
  DB_TEXT_TABLE pCtrlTextLeft;
  DB_TEXT_TABLE pCtrlTextRight;
  char maxString[MENU_LIMIT_STRING_SIZE];
  char minString[MENU_LIMIT_STRING_SIZE];
  const MENU_LIMITS* pLimits;
  U8 u8precision;
} M_NUMERIC_ENTRY_PARAMETERS;

// One record for both kinds of selector. Either the text list or the icon list is given, and
// whichever it is runs parallel to the value array, with numberSelections as the length of both.
typedef struct {
  FOURCHARID FourCharId;
  const DB_TEXT_TABLE* pSelectionList;  // none for an icon selector
  const ICON* const* pSelectionIcons;   // none for a text selector
  // Entry i is the value that stands for choice i, so the values need be neither consecutive nor
  // sorted. With values 0, 2 and 5, a current value of 2 belongs to index 1, the second text or
  // icon.
  const U32* pSelectionValueArray;
  // An index into the lists and not a value from pSelectionValueArray. Being a U8 it reaches 255,
  // so a list of more than 256 choices could not be fully addressed although its count is a U32.
  U8 CurSelection;                      // kept by the menu task
  // The arrays have no end marker, so this count is their only bound. If it is larger than any one
  // of them, reads run past the end.
  U32 numberSelections;
} M_SELECTION_BOX_PARAMETERS;

// There is no value array as in the selection box, so within this record a button is told apart by
// its position alone. Reordering the texts changes what each position means.
typedef struct {
  FOURCHARID FourCharId;
  const DB_TEXT_TABLE* pButtonText;
  U32 numberButtons;
} M_SELECTION_BUTTONS_PARAMETERS;

typedef struct {
  U32 maxStringLength;
} M_ALPHA_NUMERIC_ENTRY_PARAMETERS;

// Record of an item that calls a function when chosen. No id is carried: the item shows no value
// of its own, and its whole effect lies in the functions.
typedef struct {
  MENU_FUNCTION pt2Function;
  // Supplied through the tabbed-menu call ending in Hold. The other action calls take a single
  // function, so code that handles the release has to allow for none here.
  MENU_FUNCTION pt2Function2;  // called on the release after an east press; may be none
  // One flag for the single action. An action list carries an array instead, because each of its
  // choices may differ.
  BOOLEAN confirm;
  const ICON* pSelectorIcon;
} M_ACTION_PARAMETERS;

// Describes an item that opens further menus. Choices, names and icons are parallel arrays of
// numberChoices entries: the choice is what the user reads, and the name is the table that
// identifies the sub-menu to open.
typedef struct {
  const DB_TEXT_TABLE* pSubMenuChoices;
  // Matched by address, so each entry must be the very table passed to U_MENU_bRegisterSubMenu and
  // to the calls that place items in that sub-menu. The same words in another table lead nowhere.
  const DB_TEXT_TABLE* pSubMenuNames;
  const ICON* const* pSubMenuIcons;
  U32 numberChoices;
  // Given through U_MENU_bRegisterMainSubMenuWithAction. The other sub-menu calls have no argument
  // for it, so it may be absent.
  MENU_FUNCTION pt2Function;
  BOOLEAN bIsActive;  // the choice list is open
  // Running state kept inside the item and not part of what a sender chooses: no registration call
  // has an argument for it, nor for bIsActive or subMenuID.
  S32 lastUsedMenuItem;
  S32 subMenuID;      // slot of the first named sub-menu
} M_SUB_MENU_PARAMETERS;

// Follows the pattern of the sub-menu record, with two icon sets and a drawing function added.
// Items reach a tab by naming this menu in pTabMenuName and one of the tables below in
// pTabMenuTab.
typedef struct {
  // These tables are the identity of the tabs as well as their text. An item whose pTabMenuTab is
  // not one of these addresses matches no tab.
  const DB_TEXT_TABLE* pTabMenuNames;
  U32 numberChoices;
  BOOLEAN bIsActive;
  S32 lastUsedMenuItem;
  S32 tabMenuID;
  // Parallel to pTabInactiveIcons and to the names, so both sets need numberChoices entries even
  // if some tabs look the same in either state.
  const ICON* const* pTabActiveIcons;
  const ICON* const* pTabInactiveIcons;
  MENU_DATABOX_FUNCTION pDrawDatabox;
  // One flag per tab. As the array is read on each showing, its owner can change a flag in place
  // without registering again. For the same reason it must not be a local array of the registering
  // function.
  BOOLEAN* pTabActive;  // the sender's, read each time the tabs are shown
} M_TAB_MENU_PARAMETERS;

// Choices, functions and confirm flags are parallel arrays of numberChoices entries. Picking the
// second of three choices uses pt2Function[1] and, where the array is given, bConfirm[1], so
// inserting a choice means inserting in all three.
typedef struct {
  const DB_TEXT_TABLE* pActionListChoices;
  U32 numberChoices;
  const MENU_FUNCTION* pt2Function;  // one per choice
  const ICON* pSelectorIcon;
  BOOLEAN bIsActive;
  S32 lastUsedMenuItem;
  // Unlike a single action, a list carries an id next to its functions. It sits deep in the record
  // and not at the start, as it does in the slider or selector.
  FOURCHARID FourCharId;
  const BOOLEAN* bConfirm;  // one per choice, or none
} M_ACTION_LIST_PARAMETERS;

// The record stores no checked state. It is asked for through getCheck and changed through
// setCheck, so the owning task remains the one place where it lives.
typedef struct {
  // Handed back unchanged to both functions. Three items registered with contexts 0, 1 and 2 can
  // share one pair of functions, which then use the number to pick the entry meant.
  U32 context;
  GET_CHECK_FUNC getCheck;
  SET_CHECK_FUNC setCheck;
} M_CHECK_LIST_PARAMETERS;

// A separate record from the plain action: it has an active icon and two display flags, but
// neither a release function nor a selector icon.
typedef struct {
  MENU_FUNCTION pt2Function;
  BOOLEAN confirm;
  BOOLEAN bDispIconAlways;
  BOOLEAN bDispIconOnly;
  const ICON* pMenuActiveIcon;
} M_ACTION_EXT_PARAMETERS;

// The range comes as three signed integers straight from the registration call, not from a table
// picked by unit, so the caller states it in the unit the value itself uses.
typedef struct {
  FOURCHARID FourCharId;
  DB_DATA_TYPE minValue, maxValue, stepValue;  // signed integers
  // Two acceleration steps here against three in the slider, and no factors beside them, so slider
  // code cannot be applied to this record as it stands.
  DB_DATA_TYPE accelStep1, accelStep2;
  const MENU_LIMITS* pLimits;
  BOOLEAN bWrapOver;
  DB_TEXT_TABLE pChkItemName;
  const ICON* pChkIcon;
  MENU_FUNCTION fnCbOnInfo;
} M_ANGLE_ADJUST_PARAMETERS;

typedef struct {
  CONTINUOUS_ACTION left;
  CONTINUOUS_ACTION right;
} M_LEFT_RIGHT_ACTION_PARAMETERS;

// Works from an id, where the check list works from a pair of functions, so registering such an
// item needs no callbacks.
typedef struct {
  FOURCHARID FourCharId;
  DB_TEXT_TABLE pTab;
} M_CHECK_MARK_PARAMETERS;

// One member is valid at a time, and nothing inside the union says which: that is the control
// field beside it in MENU_DESCRIPTOR. The id comes first in seven members, lies further down in
// the action list and is absent from the rest, so fetching it also needs a look at the control.
// Each descriptor takes the room of the largest member, whichever control it holds.
typedef union {
  M_SLIDER_PARAMETERS slider;
  M_PROGRESS_BAR_PARAMETERS progress;
  M_SELECTION_BOX_PARAMETERS selector;
  M_SELECTION_BUTTONS_PARAMETERS button;
  M_NUMERIC_ENTRY_PARAMETERS numEntry;
  M_ALPHA_NUMERIC_ENTRY_PARAMETERS alphaEntry;
  M_ACTION_PARAMETERS action;
  M_SUB_MENU_PARAMETERS submenu;
  M_ACTION_LIST_PARAMETERS actionList;
  M_CHECK_LIST_PARAMETERS checkList;
  M_ACTION_EXT_PARAMETERS actionExt;
  M_ANGLE_ADJUST_PARAMETERS angleadjust;
  M_LEFT_RIGHT_ACTION_PARAMETERS leftRightAction;
  M_TAB_MENU_PARAMETERS tabmenu;
  M_CHECK_MARK_PARAMETERS checkMark;
} CONTROL_PARAMETERS;

// Everything about an item that does not depend on where it goes. The messages embed it by value
// and add the placement around it, with one exception: the tab inside a tabbed menu is kept here.
typedef struct {
  DB_TEXT_TABLE pMenuName;  // title and identity
  MENU_PRIORITY menuPriority;
  MENU_USER_LEVEL menuUserLevel;
  // Must be set together with parameters. Changing one without the other makes the reader take,
  // for example, the bytes of a limit value for a function pointer.
  MENU_CONTROL control;
  CONTROL_PARAMETERS parameters;
  // One half of the placement. The other half, the tabbed menu itself, is pTabMenuName in the
  // message, and the two together name the spot.
  DB_TEXT_TABLE pTabMenuTab;  // tabbed-menu placement: the tab that receives the item
} MENU_DESCRIPTOR;

// CMD_ID_REGISTER_MENU_ITEM; CMD_ID_REGISTER_FLOATING_MENU_ITEM with the floating menu in pTabName.
// The first placement given decides: tab, sub-menu, info menu, tabbed menu, the quick menu
// (splitType SPLIT_QUICK_WINDOW), else the Swiftel menus of view (USED_BY_ALL: every view).
typedef struct {
  // The header comes first in each of these records, so the receiver can read the command before
  // it knows which type the rest has. Moving it would break that for the type concerned.
  GENERIC_MESSAGE header;
  // Comes first in the order of placements. If a tab and a sub-menu were both given, the tab would
  // win, so a call that aims at a later placement must leave the earlier names null.
  DB_TEXT_TABLE pTabName;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE splitType;
  DB_TEXT_TABLE pSubMenuName;
  DB_TEXT_TABLE pInfoMenuName;
  DB_TEXT_TABLE pTabMenuName;
  const ICON* pMenuIcon;
  // Travels inside the mail, so the fields themselves need not outlive the call. The tables, icons
  // and arrays they point to do, as the mail holds just their addresses.
  MENU_DESCRIPTOR descriptor;
} MSG_ADD_MENU_ITEM;

// The tab is known by the address in pTabName from here on: items, removals and activations refer
// to it by the same pointer, and no handle is given back.
typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pTabName;
  TAB_PRIORITY priority;
  const ICON* pTabIcon;
  MENU_USER_LEVEL menuUserLevel;
} MSG_ADD_MENU_TAB;

typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pSubMenuName;
  S32 priority;  // carried, not used
  const ICON* pMenuIcon;
  MENU_USER_LEVEL menuUserLevel;  // carried, not used
} MSG_ADD_SUB_MENU;

// A Swiftel menu has no name. The pair of view and split type identifies it, so items meant for it
// must be registered with the same pair.
typedef struct {
  GENERIC_MESSAGE header;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE type;
} MSG_ADD_HOT_MENU;

typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pInfoMenuName;
} MSG_ADD_INFO_MENU;

// Carries two functions for the whole menu beside those of its items, plus an optional name as
// text. The title table stays the identity even while the other name is displayed.
typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pFloatingMenuName;
  MENU_FUNCTION GoToKeyHandler;
  MENU_FUNCTION ExitKeyHandler;
  BOOLEAN bDisplayAltName;
  // The characters themselves travel in the record, not a pointer, so unlike the text tables the
  // caller's string may change or go away after the call. That suits names put together at run
  // time.
  char aStrAltName[MENU_ALT_NAME_SIZE];  // zero-terminated, at most 39 characters
} MSG_ADD_FLOATING_MENU;

// CMD_ID_UNREGISTER_FLOATING_MENU and CMD_ID_ACTIVATE_FLOATING_MENU.
typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pFloatingMenuName;
} MSG_REMOVE_FLOATING_MENU;
// An alias and not a type of its own, so the compiler cannot tell the two messages apart, and
// functions cannot be overloaded on them. The command in the header makes the difference.
typedef MSG_REMOVE_FLOATING_MENU MSG_ACTIVATE_FLOATING_MENU;

// No pTabMenuName: the descriptor follows the icon.
typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pTabName;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE splitType;
  DB_TEXT_TABLE pSubMenuName;
  DB_TEXT_TABLE pInfoMenuName;
  // Up to pInfoMenuName the fields match MSG_ADD_MENU_ITEM; from here on they are shifted by the
  // absent pointer. Reading one type as the other would take this icon for a text table and start
  // the descriptor in the wrong place.
  const ICON* pMenuIcon;
  MENU_DESCRIPTOR descriptor;
  BOOLEAN bDisplayMenu;
  // Filled from the argument called bLoopValues in the calls.
  BOOLEAN bLoopSelection;
} MSG_ADD_SINGLE_CENTERED_MENU_ITEM;

// Opens an existing item as the centred menu instead of bringing a descriptor along. The item is
// found by title together with place, since the same title may be registered in more than one.
typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pSingleCenteredMenuName;  // title of an item registered elsewhere
  LAYER_ID eCurrentView;
  BOOLEAN bDisplayMenu;
  BOOLEAN bLoopSelection;
  DB_TEXT_TABLE pMenuLocation;  // tab or sub-menu name; none: the view's Swiftel menu
} MSG_ACTIVATE_SINGLE_CENTERED_MENU;

typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pSingleCenteredMenuName;
} MSG_REMOVE_SINGLE_CENTERED_MENU;

// CMD_ID_UNREGISTER_MENU_ITEM; CMD_ID_UNREGISTER_FLOATING_MENU_ITEM with the floating menu in pTabName.
typedef struct {
  GENERIC_MESSAGE header;
  // The title alone does not settle which item goes: the remaining fields give the placement,
  // which has to be the one used at registration.
  DB_TEXT_TABLE pMenuName;
  DB_TEXT_TABLE pTabName;
  DB_TEXT_TABLE pInfoMenuName;  // not used: info-menu items are not removed one by one
  LAYER_ID view;
  SPLIT_WINDOW_TYPE splitType;
  DB_TEXT_TABLE pSubMenuName;
  DB_TEXT_TABLE pTabMenuName;
  // Stands directly in this message, because a removal has no descriptor to carry it. It is needed
  // along with pTabMenuName.
  DB_TEXT_TABLE pTabMenuTab;
} MSG_REMOVE_MENU;

typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pTabName;
} MSG_REMOVE_TAB;

typedef struct {
  GENERIC_MESSAGE header;
  DB_TEXT_TABLE pInfoMenuName;
  // Lists a subset for this one activation, so the same info menu can offer different items each
  // time without registering anew. The entries are matched by address with the titles registered.
  const DB_TEXT_TABLE* pActiveMenus;  // titles of the items to list this time
  U8 u8numActiveMenus;
  BOOLEAN bDisplayAltName;
  char aStrAltName[MENU_ALT_NAME_SIZE];
} MSG_ACTIVATE_INFO_MENU;

typedef struct {
  GENERIC_MESSAGE header;
  // A plain U32 here, where the other messages use LAYER_ID, so the compiler does not check that a
  // view is passed.
  U32 u32view;
} MSG_ACTIVATE_HOT_MENU;

// CMD_ID_CLEAR_MENU, CMD_ID_HIDE_MENU, CMD_ID_RESTORE_MENU.
typedef struct {
  // The header is the whole message. Three commands share it because they act on the menu task as
  // a whole and need no further detail.
  GENERIC_MESSAGE header;
} MSG_CLEAR_MENU;

// Names the menu task recognises by address: a task that registers or places by one of these
// must pass this very table. Hidden as a value suffix shows no value text at all.
// The menu tabs: every module that registers a tab or an item in one passes these tables.
extern const ARRAY_OF_STRING_PTRS Views, Alarms, Sonar, Nav, Chart, QZ_Chart;
// Declared extern so that one definition serves the whole program. A static copy in each source
// file would show the same text but have a different address, and the comparison by pointer would
// fail.
extern const ARRAY_OF_STRING_PTRS Setup, Select_Readouts, Select_CNavigating_Readouts, Pellor, Accessories, GoTo_,
    View_Sonar, View_Radar, View_Chart, View_System, Installation, Trigger_Delays, Manual_Tune, Tune, Auto_Up,
    Goto_Depth_Presets, Cycle_Mode, Bottom_Tracking, Hidden;
// Menus with a fixed place: main sub menus at the left edge, floating menus 378 or 410 wide at
// the left edge (T_MENU_bSubMenuLeftJustified and the floating-menu widths).
extern const ARRAY_OF_STRING_PTRS Depthora, Overlay_Options, Depthora_Options, Hardness_Options, Vegetation_Options,
    CHIRP_Config, Chirp_Frequencies, CHIRP_Imaging_SI_Spectrum, CHIRP_Imaging_DI_Spectrum, CHIRP_Imaging_Spectrum,
    Depth_Contours, Depth_Highlights, Coastrim_Source, Copy_Trailix, Move_Trailix, Presentation, Harbor, Coastal,
    Offshore, Weather;

// ---- containers, opening and closing

// While one lives (they nest), the calling task's records are held, outside the memory
// partitions; as the outermost goes they are sent in the order made, each item's registrations
// and removals and each tab's only as the last of their kind for the same title and placement
// (or tab). A task lets it go once it has given back the locks other tasks need, as the send may
// wait for the menu task.
struct U_MENU_HOLD {
  // Opens a hold for the calling task. Constructed inside another hold it just adds a level, so a
  // helper may use one without knowing whether its caller already does.
  U_MENU_HOLD();
  // Ending an inner level sends nothing. At the outermost, if an item was registered twice with
  // the same title and tab, say first with limits A and then with B, just the one with B is
  // mailed; the same title in two different tabs gives two mails. Since this may block, the scope
  // should close after those of the locks taken inside it.
  ~U_MENU_HOLD();
  // A copy would be destroyed as well without having been counted by the constructor, ending the
  // hold once too often and sending the records early.
  U_MENU_HOLD(const U_MENU_HOLD&) = delete;
  U_MENU_HOLD& operator=(const U_MENU_HOLD&) = delete;
};

// The pointer passed here is the key for the tab's whole life. Item calls, removals and the
// pMenuLocation of a centred menu have to repeat it.
BOOLEAN U_MENU_bRegisterTab(DB_TEXT_TABLE pTabName, TAB_PRIORITY priority, const ICON* pTabIcon,
                            MENU_USER_LEVEL userLevel);
// Priority and user level are accepted for the sake of the message but have no effect on the
// result. The name and the icon are what count.
BOOLEAN U_MENU_bRegisterSubMenu(DB_TEXT_TABLE pSubMenuName, MENU_PRIORITY priority, const ICON* pMenuIcon,
                                MENU_USER_LEVEL userLevel);
// Two values instead of a name: the menu is addressed later by the same view and split type.
BOOLEAN U_MENU_bRegisterSwiftelMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// The title given here is what the item calls and the activation expect as pInfoMenuName.
BOOLEAN U_MENU_bRegisterInfoMenu(DB_TEXT_TABLE pMenuTitle);
// A null alternative name sends bDisplayAltName FALSE; a longer one is cut to 39 characters.
BOOLEAN U_MENU_bRegisterFloatingMenu(DB_TEXT_TABLE pMenuTitle, MENU_FUNCTION fnCbOnGoTo, MENU_FUNCTION fnCbOnExit,
                                     BOOLEAN bDisplayAltName, const char* pStrAltName);
BOOLEAN U_MENU_bUnregisterFloatingMenu(DB_TEXT_TABLE pFloatingMenuName);
// Returns nothing, like the other activation calls, so the caller gets no sign even of whether the
// mail was sent.
void U_MENU_ActivateFloatingMenu(DB_TEXT_TABLE pFloatingMenuName);
// The array is read by the menu task, possibly after this call has returned, so a local array
// would be gone by then; a static one is the usual choice. The count is a U8: a list of 300 would
// arrive as 44.
void U_MENU_ActivateInfoMenu(DB_TEXT_TABLE pInfoMenuName, const DB_TEXT_TABLE* pActiveMenus, U8 u8numActiveMenus,
                             BOOLEAN bDisplayAltName, const char* pStrAltName);
void U_MENU_vActivateSpecifiedHotMenu(U32 u32View);
// The location is needed because titles are not unique across menus. Passing null does not mean
// searching everywhere: it selects the Swiftel menu of eCurrentView.
void U_MENU_vActivateSingleCenteredMenu(DB_TEXT_TABLE pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, DB_TEXT_TABLE pMenuLocation);
BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(DB_TEXT_TABLE pSingleCenteredMenuName);
BOOLEAN U_MENU_bUnregisterTab(DB_TEXT_TABLE pTabName);
// Item first, then tab. The sub-menu and floating-menu removals take the container first. All are
// of the same pointer type, so swapped arguments compile and simply match nothing.
BOOLEAN U_MENU_bUnregisterMainMenuItem(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName);
// View and split type must be those given at registration, as they make up the placement of a
// Swiftel item.
BOOLEAN U_MENU_bUnregisterHotMenuItem(DB_TEXT_TABLE pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// Takes the title out of every Swiftel menu; the quick menu has no removal.
BOOLEAN U_MENU_bUnregisterQuickMenuItem(DB_TEXT_TABLE pMenuName);
// Container first, item second, the reverse of the main-menu removal and also of the calls that
// register sub-menu items. Returning does not mean the item is gone, so data it points to must not
// be released yet; the waiting form serves that case.
BOOLEAN U_MENU_bUnregisterSubMenuItem(DB_TEXT_TABLE pSubMenuName, DB_TEXT_TABLE pSubMenuItemName);
// Returns once the menu task has handled the removal; never from the menu task itself.
BOOLEAN U_MENU_bUnregisterSubMenuItemWait(DB_TEXT_TABLE pSubMenuName, DB_TEXT_TABLE pSubMenuItemName, SEMA semaphore);
// Needs all three tables, as the same title may stand under several tabs of one tabbed menu.
BOOLEAN U_MENU_bUnregisterTabMenuItem(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTabMenuTab);
BOOLEAN U_MENU_bUnregisterFloatingMenuItem(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName);
// Clear, hide and restore take no menu name, so they reach beyond the caller's own menus and
// affect what other tasks have open.
void U_MENU_vClearMenus(void);
void U_MENU_vHideMenus(void);
void U_MENU_vRestoreMenus(void);

// ---- Swiftel menu items

BOOLEAN U_MENU_bRegisterHotActionMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel,
                                      LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// u32numActionItems applies to the choices, the functions and, if given, the confirm flags alike.
// The arrays are not copied by the mail, so they are best static.
BOOLEAN U_MENU_bRegisterHotActionListMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          const DB_TEXT_TABLE* pActionListChoices, const MENU_FUNCTION* pt2Function,
                                          U32 u32numActionItems, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                          SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId, const BOOLEAN* bConfirm);
// Same arguments as the call above; the two forms differ in the control value, as
// M_ACTION_LIST_SHRUNKEN is a control of its own.
BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                                  MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pActionListChoices,
                                                  const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                  MENU_USER_LEVEL userLevel, LAYER_ID view,
                                                  SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                  const BOOLEAN* bConfirm);
// Fills the icon side of the selection box, while the next call fills the text side. The value
// array has the same role in both.
BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                            FOURCHARID FourCharId, U32 numSelctions, const ICON* const* pSelectionIcons,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                            SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSelectorMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                        const U32* pSelectionValues, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotNumEntryMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                        DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotProgBarMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                       DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                       SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                      DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType);
// Limits, levels and multipliers work as a set: the limits give the base increment, the levels
// find the band of the current value, and the multipliers enlarge the step for it. A unit handled
// in one table should be handled in the others.
BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                             const MENU_STEP_MULTIPLIER* pMultipliers, DB_TEXT_TABLE pControlTextLeft,
                                             DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                             MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// Takes the same arguments as the plain slider and differs by its control value.
BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                               MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                               const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                               DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                               MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                              const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                              SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSubMenu(DB_TEXT_TABLE pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                   const DB_TEXT_TABLE* pSumMenuChoices, const DB_TEXT_TABLE* pSumMenuNames,
                                   const ICON* const* pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel,
                                   LAYER_ID view, SPLIT_WINDOW_TYPE splitType);

// ---- quick set-up menu items

BOOLEAN U_MENU_bRegisterQuickSliderMenu(DB_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                        DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                        MENU_USER_LEVEL userLevel);
// No icon, view or split type to give: the quick menu is a fixed place, chosen through
// SPLIT_QUICK_WINDOW. As it has no removal, the lists passed here have to last as long as the
// program runs.
BOOLEAN U_MENU_bRegisterQuickSelectorMenu(DB_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                          const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(DB_TEXT_TABLE pMenuName, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               const MENU_STEP_LEVELS* pLevels,
                                               const MENU_STEP_MULTIPLIER* pMultipliers,
                                               DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                               DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);

// ---- info-menu items

BOOLEAN U_MENU_bRegisterInfoActionListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                           MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pActionListChoices,
                                           const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId, const BOOLEAN* bConfirm);
// The extra icon belongs to the selector inside the parameters and not to the item's place in the
// menu. Info-menu items appear when their title is listed in the activation, so registering alone
// does not show them.
BOOLEAN U_MENU_bRegisterInfoActionListMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                                   const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                                   const DB_TEXT_TABLE* pActionListChoices,
                                                   const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                   MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                                   const BOOLEAN* bConfirm);
BOOLEAN U_MENU_bRegisterInfoActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                       MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                       MENU_USER_LEVEL userLevel);
// As with the other info-menu items there is no single removal, so the icon and the functions must
// stay valid for good.
BOOLEAN U_MENU_bRegisterInfoActionMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterInfoSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                       DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterInfoSliderMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                               DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);

// ---- main-menu items

BOOLEAN U_MENU_bRegisterMainActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainActionListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                           MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pActionListChoices,
                                           const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId, const BOOLEAN* bConfirm);
BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                             const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                             MENU_USER_LEVEL userLevel);
// The limits come as a table by unit, just as for a slider, although the record behind a numeric
// entry keeps its maximum first.
BOOLEAN U_MENU_bRegisterMainNumEntryMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                         DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                         DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainProgBarMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                        DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                         const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                       DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                              const MENU_STEP_MULTIPLIER* pMultipliers,
                                              DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                              DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
// Icons occur twice: pMenuIcon is for the item itself, pSubMenuIcons has one entry for each choice
// it offers.
BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                            const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSubMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                    const DB_TEXT_TABLE* pSumMenuChoices, const DB_TEXT_TABLE* pSumMenuNames,
                                    const ICON* const* pSubMenuIcons, U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
// The action comes in addition to the choices, not instead of them, and is one function for the
// whole item, not one per choice.
BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                              const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                              U32 u32numSubMenus, MENU_USER_LEVEL userLevel, MENU_FUNCTION p2Function);
// Registers the tabbed menu as an item of a main-menu tab, so two kinds of tab are in play:
// pTabName is the place it goes to, pTabMenuNames are the tabs it brings. Four arrays, namely
// names, both icon sets and active flags, share the count u32numTabbedMenus.
BOOLEAN U_MENU_bRegisterMainTabMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName, MENU_PRIORITY menuPriority,
                                    const DB_TEXT_TABLE* pTabMenuNames, U32 u32numTabbedMenus,
                                    const ICON* const* activeIcons, const ICON* const* inactiveIcons,
                                    MENU_DATABOX_FUNCTION pDrawDatabox, BOOLEAN* pTabActive,
                                    MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainMenuCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              MENU_USER_LEVEL userLevel);

// ---- tabbed-menu items

BOOLEAN U_MENU_bRegisterTabMenuSubMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName, DB_TEXT_TABLE pTabMenuTab,
                                       MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                       const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                          DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
// p2Function2 is for the release that follows an east press, which suits actions that run while a
// key is held. Null leaves the release without a call.
BOOLEAN U_MENU_bRegisterTabMenuActionMenuHold(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                              DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function,
                                              MENU_FUNCTION p2Function2, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                            DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                            const DB_TEXT_TABLE* pSelectionList, const U32* pSelectionValues,
                                            MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuIconSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                                DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon,
                                                MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                                MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                          DB_TEXT_TABLE pTabMenuTab, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                          DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                          DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
// Takes three tables of one type in a row: the item's title, the tabbed menu, then its tab. The
// compiler cannot catch a wrong order.
BOOLEAN U_MENU_bRegisterTabMenuCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pTabMenuName,
                                             DB_TEXT_TABLE pTabMenuTab, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, MENU_USER_LEVEL userLevel);

// ---- sub-menu items

BOOLEAN U_MENU_bRegisterSubMenuVarStepSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                                 MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                 const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                                 const MENU_STEP_MULTIPLIER* pMultipliers,
                                                 DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                                 DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                          MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                             MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
// Has no bConfirm argument, unlike the action-list calls for the other menus, so per-choice
// confirmation cannot be asked for here.
BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              const DB_TEXT_TABLE* pActionListChoices,
                                              const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                              MENU_USER_LEVEL userLevel, FOURCHARID FourCharId);
BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                                const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                                MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                            DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                            MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                           const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                           const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                           DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                           MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const DB_TEXT_TABLE* pSelectionList,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                          DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                          MENU_USER_LEVEL userLevel);
// The functions are called by the menu code and not by the task that registers, so any data they
// touch is shared between tasks.
BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                             GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                             MENU_USER_LEVEL userLevel);
// Same arguments as the check list; the two are distinct controls over the same kind of state,
// asked for through getCheck.
BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, U32 u32Context, GET_CHECK_FUNC getCheck,
                                            SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             MENU_USER_LEVEL userLevel);
// Nests one sub-menu under another: pSubMenuName is the parent that receives the item, and
// pSumMenuNames are the children it leads to.
BOOLEAN U_MENU_bRegisterSubMenuSubMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName, const ICON* pMenuIcon,
                                       MENU_PRIORITY menuPriority, const DB_TEXT_TABLE* pSumMenuChoices,
                                       const DB_TEXT_TABLE* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
// Each side takes label, press and release in that order, left before right. The four functions
// share one type, so a press and a release exchanged by mistake would still compile.
BOOLEAN U_MENU_bRegisterSubMenuLeftRightActionMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pSubMenuName,
                                                   const ICON* pMenuIcon, DB_TEXT_TABLE pLeftOption,
                                                   MENU_FUNCTION pLeftPressFunction,
                                                   MENU_FUNCTION pLeftReleaseFunction, DB_TEXT_TABLE pRightOption,
                                                   MENU_FUNCTION pRightPressFunction,
                                                   MENU_FUNCTION pRightReleaseFunction, MENU_PRIORITY menuPriority,
                                                   MENU_USER_LEVEL userLevel);

// ---- floating-menu items

BOOLEAN U_MENU_bRegisterFloatingMenuCheckListMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pFloatingMenuName,
                                                  const ICON* pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                                  GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                                  MENU_USER_LEVEL userLevel);
// Item title first, floating menu second, as in the check-list call before it. From the next call
// on the floating menu comes first, so moving code from one to the other means swapping the first
// two arguments.
BOOLEAN U_MENU_bRegisterFloatingCheckMarkMenu(DB_TEXT_TABLE pMenuName, DB_TEXT_TABLE pFloatingMenuName,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              FOURCHARID FourCharId, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterFloatingSelectorMenu(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName,
                                             const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, U32 numSelctions,
                                             const DB_TEXT_TABLE* pSelectionList, const U32* pSelectionValues,
                                             MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterFloatingIconSelectorMenu(DB_TEXT_TABLE pFloatingMenuName,
                                                 DB_TEXT_TABLE pFloatingMenuItemName, const ICON* pFloatingMenuIcon,
                                                 MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                                 const ICON* const* pSelectionIcons, const U32* pSelectionValues,
                                                 MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterFloatingActionMenu(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName,
                                           const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                           MENU_FUNCTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
// The icon parameter here is the selector's, where most of the floating calls around it take the
// item's own icon in the same position.
BOOLEAN U_MENU_bRegisterFloatingActionListMenu(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pFloatingMenuItemName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               const DB_TEXT_TABLE* pActionListChoices,
                                               const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                               MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                               const BOOLEAN* bConfirm);
// Two icons, one for the item and one for its active state, with two flags on when and how they
// are displayed. The flags are adjacent and of the same type, so their order deserves a second
// look.
BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(DB_TEXT_TABLE pFloatingMenuName,
                                                  DB_TEXT_TABLE pFloatingMenuItemName,
                                                  const ICON* pFloatingMenuItemIcon,
                                                  const ICON* pFloatingMenuItemActiveIcon, BOOLEAN bDispIconAlways,
                                                  BOOLEAN bDispIconOnly, MENU_PRIORITY menuItemPriority,
                                                  MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                  MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pSliderName,
                                               const ICON* pFloatingMenuItemIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               DB_TEXT_TABLE pControlTextLeft, DB_TEXT_TABLE pControlTextRight,
                                               DB_TEXT_TABLE pValueSuffix, MENU_USER_LEVEL userLevel);
// Takes the item's icon and the selector's icon next to each other, in that order; the call above
// has the first alone.
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItemWithIcon(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pSliderName,
                                                       const ICON* pFloatingMenuItemIcon, const ICON* pSelectorIcon,
                                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                       const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                                       DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                                       MENU_USER_LEVEL userLevel);
// Minimum, maximum and step are passed as numbers, so no table has to be kept alive for them. The
// check item's name and icon are still pointers and do have to last.
BOOLEAN U_MENU_bRegisterFloatingMenuAngleAdjustItem(DB_TEXT_TABLE pFloatingMenuName, DB_TEXT_TABLE pMenuItemName,
                                                    const ICON* pItemIcon, MENU_FUNCTION fnCbOnInfo,
                                                    MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                    S32 s32MinVal, S32 s32MaxVal, S32 s32StepVal, BOOLEAN bWrapOver,
                                                    DB_TEXT_TABLE pChkItemName, const ICON* pChkIcon,
                                                    MENU_USER_LEVEL userLevel);

// ---- the single centred menu (the item is opened at once)

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(DB_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const DB_TEXT_TABLE* pSelectionList,
                                                       const U32* pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues);
// No placement, priority or user level: the item stands by itself and not in a list with others.
// It is taken away again by title through U_MENU_bUnregisterSingleCenteredMenu.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(DB_TEXT_TABLE pMenuName, const ICON* pIcon,
                                                            FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                            const MENU_STEP_LEVELS* pLevels,
                                                            const MENU_STEP_MULTIPLIER* pMultipliers,
                                                            DB_TEXT_TABLE pControlTextLeft,
                                                            DB_TEXT_TABLE pControlTextRight,
                                                            DB_TEXT_TABLE pValueSuffix, BOOLEAN bDisplayMenu,
                                                            BOOLEAN bLoopValues);
// Like the selector form it has no icon argument, unlike the variable-step slider above.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(DB_TEXT_TABLE pMenuName, FOURCHARID FourCharId,
                                                     const MENU_LIMITS* pLimits, DB_TEXT_TABLE pControlTextLeft,
                                                     DB_TEXT_TABLE pControlTextRight, DB_TEXT_TABLE pValueSuffix,
                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues);
