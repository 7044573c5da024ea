#pragma once
// The window system's event identifiers and codes that the layer produces and the program's
// handlers test. They keep the numbers of the window system the program was written for.

namespace IEventIds {
inline constexpr unsigned long WM_SIZE = 0x0007;
inline constexpr unsigned long WM_ACTIVATE = 0x000D;
inline constexpr unsigned long WM_COMMAND = 0x0020;
inline constexpr unsigned long WM_SYSCOMMAND = 0x0021;
inline constexpr unsigned long WM_HELP = 0x0022;
inline constexpr unsigned long WM_PAINT = 0x0023;
inline constexpr unsigned long WM_CONTROL = 0x0030;
inline constexpr unsigned long WM_DRAWITEM = 0x0037;
inline constexpr unsigned long WM_TRANSLATEACCEL = 0x004B;
inline constexpr unsigned long WM_BUTTON1DOWN = 0x0071;
inline constexpr unsigned long WM_BUTTON1UP = 0x0072;
inline constexpr unsigned long WM_BUTTON1DBLCLK = 0x0073;
inline constexpr unsigned long WM_BUTTON2DOWN = 0x0074;
inline constexpr unsigned long WM_BUTTON2UP = 0x0075;
inline constexpr unsigned long WM_BUTTON2DBLCLK = 0x0076;
inline constexpr unsigned long WM_BUTTON1CLICK = 0x0411;
inline constexpr unsigned long WM_BUTTON2CLICK = 0x0414;
inline constexpr unsigned long HM_SET_ACTIVE_WINDOW = 0x0224;
inline constexpr unsigned long HM_ERROR = 0x022E;
// The first identifier free for the program's own events.
inline constexpr unsigned long WM_USER = 0x1000;

// System commands (the first parameter of WM_SYSCOMMAND).
inline constexpr unsigned long SC_CLOSE = 0x8004;
inline constexpr unsigned long SC_HELPEXTENDED = 0x8011;
inline constexpr unsigned long SC_HELPKEYS = 0x8012;
inline constexpr unsigned long SC_HELPINDEX = 0x8013;

// Where a command came from (the low half of WM_COMMAND's second parameter when the layer sends it).
inline constexpr unsigned long CMDSRC_PUSHBUTTON = 1;
inline constexpr unsigned long CMDSRC_MENU = 2;
inline constexpr unsigned long CMDSRC_ACCELERATOR = 3;

// Help manager errors (the first parameter of HM_ERROR).
inline constexpr unsigned long HMERR_NO_HELP_FOR_WINDOW = 0x1001;
inline constexpr unsigned long HMERR_PANEL_NOT_FOUND = 0x1002;
} // namespace IEventIds
