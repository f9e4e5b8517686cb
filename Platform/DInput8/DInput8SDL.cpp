// The machine's devices on SDL2: the system keyboard and mouse from the
// window layer's events (an event watch: the window layer keeps the queue),
// and one pad per SDL game controller.
#include "DInput8/DInput8Private.h"

#include <SDL.h>

#include <cstring>

namespace dinput8 {

namespace {

// Carries SDL input into the shared device list. StartSDL makes the keyboard and mouse, registers
// Watch and opens the controllers already present. From then on Watch feeds key and mouse changes
// as SDL reports them, and connects or disconnects pads. Pad buttons and axes are not taken from
// events: RefreshJoystick reads them from the open controller on request. StopSDL undoes the
// start, and two flags record which halves are running. Watch takes the lock itself, while
// StartSDL, StopSDL and RefreshJoystick expect the caller to hold it.
struct ScanCodeEntry
{
  SDL_Scancode eSDL;
  // Not 0 in any entry, since ScanCodeFromSDL returns 0 for a key without a code. Two SDL keys may
  // share one code, as BACKSLASH and NONUSHASH do with 0x2B.
  BYTE uiScanCode;
};

// Keys by their position, as DirectInput's scan codes are.
const ScanCodeEntry s_aScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},            {SDL_SCANCODE_4, 0x05},           {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},            {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},            {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},   {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},            {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},            {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},       {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},            {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},            {SDL_SCANCODE_H, 0x23},           {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},            {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},   {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_NONUSHASH, 0x2B},   {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},            {SDL_SCANCODE_C, 0x2E},           {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},            {SDL_SCANCODE_N, 0x31},           {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},        {SDL_SCANCODE_PERIOD, 0x34},      {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},       {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},        {SDL_SCANCODE_CAPSLOCK, 0x3A},    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},           {SDL_SCANCODE_F3, 0x3D},          {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},           {SDL_SCANCODE_F6, 0x40},          {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},           {SDL_SCANCODE_F9, 0x43},          {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},  {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},         {SDL_SCANCODE_KP_9, 0x49},        {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},         {SDL_SCANCODE_KP_5, 0x4C},        {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},      {SDL_SCANCODE_KP_1, 0x4F},        {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},         {SDL_SCANCODE_KP_0, 0x52},        {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},       {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},          {SDL_SCANCODE_F14, 0x65},         {SDL_SCANCODE_F15, 0x66},
    // Kana, Convert and No Convert of Japanese keyboards.
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_EQUALS, 0x8D}, {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_KP_COMMA, 0xB3},    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},  {SDL_SCANCODE_RALT, 0xB8},        {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},         {SDL_SCANCODE_UP, 0xC8},          {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},         {SDL_SCANCODE_RIGHT, 0xCD},       {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},         {SDL_SCANCODE_PAGEDOWN, 0xD1},    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},       {SDL_SCANCODE_LGUI, 0xDB},        {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},  {SDL_SCANCODE_POWER, 0xDE},       {SDL_SCANCODE_SLEEP, 0xDF},
};

// Pads whose buttons come in their own order and whose D-pad is a hat, as
// those pads report them through DirectInput.
constexpr Uint16 kSonyVendor = 0x054C;
// Compared only after the vendor has matched kSonyVendor; another product of that vendor gets the
// ordinary 16-button layout.
const Uint16 s_aSonyProducts[] = {0x05C4, 0x09CC, 0x0BA0, 0x0CE6, 0x0DF2};

// Keeps a repeated StartSDL from registering Watch twice, which would feed every mouse motion and
// wheel step double.
bool s_bWatching = false;
// Set only when SDL_InitSubSystem succeeded, so StopSDL quits exactly what was started. After a
// failure it stays false and the next StartSDL tries again.
bool s_bControllersStarted = false;

// Adds a keyboard or mouse only when no attached one is found, so a later StartSDL goes on using
// the devices of the first.
void MakeSystemDevices()
{
  if (!FindSystemDevice(DInput8Layer::DeviceKind::Keyboard))
  {
    DInput8Layer::DeviceDesc oDesc;
    oDesc.eKind = DInput8Layer::DeviceKind::Keyboard;
    oDesc.oProductName = "Keyboard";
    AddDeviceLocked(oDesc);
  }
  if (!FindSystemDevice(DInput8Layer::DeviceKind::Mouse))
  {
    DInput8Layer::DeviceDesc oDesc;
    oDesc.eKind = DInput8Layer::DeviceKind::Mouse;
    oDesc.oProductName = "Mouse";
    AddDeviceLocked(oDesc);
  }
}

// The pController test matters: an unplugged pad keeps its old iSDLInstance, and only an open
// controller makes that number current.
Device* FindPadBySDLInstance(SDL_JoystickID a_iInstance)
{
  for (Device* pDevice : Devices())
    if (pDevice->pController && pDevice->iSDLInstance == a_iInstance) return pDevice;
  return nullptr;
}

// Takes SDL's device index, which shifts as pads come and go, not the instance id that
// RemoveController takes. Opens the controller and ties it to a known unplugged device or a new
// one.
void AddController(int a_iIndex)
{
  // Joysticks for which SDL has no controller mapping are left out, as the reads in
  // RefreshJoystick need one.
  if (!SDL_IsGameController(a_iIndex)) return;
  // The same pad can arrive twice, from the loop in StartSDL and from SDL's added event. SDL
  // counts opens, so a second one would need a second close.
  if (FindPadBySDLInstance(SDL_JoystickGetDeviceInstanceID(a_iIndex))) return;
  SDL_GameController* pController = SDL_GameControllerOpen(a_iIndex);
  if (!pController) return;
  SDL_Joystick* pJoystick = SDL_GameControllerGetJoystick(pController);
  const SDL_JoystickGUID oGuid = SDL_JoystickGetGUID(pJoystick);

  // A pad plugged in again is the same device.
  Device* pDevice = nullptr;
  // Only pads ever carry an iSDLInstance of 0 or more, which keeps keyboard and mouse out of the
  // match. The GUID tells models apart rather than single units, so among equal unplugged pads the
  // first in the list is taken.
  for (Device* pCandidate : Devices())
    if (!pCandidate->bAttached && pCandidate->iSDLInstance >= 0 && memcmp(pCandidate->aSDLGuid, oGuid.data, 16) == 0)
    {
      pDevice = pCandidate;
      break;
    }
  // A returning pad skips this block and keeps the description and button layout of its first
  // connection.
  if (!pDevice)
  {
    DInput8Layer::DeviceDesc oDesc;
    oDesc.eKind = DInput8Layer::DeviceKind::Gamepad;
    // SDL may have no name for the pad, and a std::string must not be built from null.
    const char* szName = SDL_GameControllerName(pController);
    oDesc.oProductName = szName ? szName : "Controller";
    oDesc.uiVendorId = SDL_GameControllerGetVendor(pController);
    oDesc.uiProductId = SDL_GameControllerGetProduct(pController);
    oDesc.bHID = true;
    const SDL_GameControllerType eType = SDL_GameControllerGetType(pController);
    // With vendor 0x1234, product 0x00AB and index 2 the name becomes
    // \\?\HID#VID_1234&PID_00AB#2&0000; for the two Xbox types &IG_00 stands before the second #.
    // The longest result is far below 128 characters.
    char szRawName[128];
    // XInput pads carry "IG_" in their device name.
    SDL_snprintf(szRawName, sizeof(szRawName), "\\\\?\\HID#VID_%04X&PID_%04X%s#%d&0000", oDesc.uiVendorId, oDesc.uiProductId,
                 eType == SDL_CONTROLLER_TYPE_XBOX360 || eType == SDL_CONTROLLER_TYPE_XBOXONE ? "&IG_00" : "", a_iIndex);
    oDesc.oRawInputName = szRawName;
    oDesc.uiAxes = 4;
    oDesc.uiButtons = 16;
    pDevice = AddDeviceLocked(oDesc);
    // Kept after unplugging, so that the search above can recognise the pad when it returns.
    memcpy(pDevice->aSDLGuid, oGuid.data, 16);
    // The device already exists here, so its own description is changed, not the local one. 14
    // buttons and one hat match what RefreshJoystick fills in for this layout.
    if (oDesc.uiVendorId == kSonyVendor)
      for (Uint16 uiProduct : s_aSonyProducts)
        if (oDesc.uiProductId == uiProduct)
        {
          pDevice->bSonyLayout = true;
          pDevice->oDesc.uiButtons = 14;
          pDevice->oDesc.uiPOVs = 1;
        }
  }
  // SDL gives a new instance id at each connection, so a returning device needs both values
  // replaced. They are set before the device is marked attached.
  pDevice->pController = pController;
  pDevice->iSDLInstance = SDL_JoystickInstanceID(pJoystick);
  SetAttachedLocked(pDevice, true);
}

// Closes the controller but keeps the device with its GUID and last instance id, which
// AddController needs to find it again. An id that belongs to no open pad is ignored.
void RemoveController(SDL_JoystickID a_iInstance)
{
  Device* pDevice = FindPadBySDLInstance(a_iInstance);
  if (!pDevice) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(pDevice->pController));
  // Null makes RefreshJoystick return early instead of reading a closed controller.
  pDevice->pController = nullptr;
  SetAttachedLocked(pDevice, false);
}

// SDL calls this as an event is queued, possibly on another thread, hence the lock. The lock has
// to be recursive, because SDL calls made while it is held can raise events on the same thread.
// SDL ignores the return value of a watch.
int SDLCALL Watch(void*, SDL_Event* a_pEvent)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  // Real input must not mix with the devices a test drives.
  if (IsScriptedLocked()) return 1;
  switch (a_pEvent->type)
  {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
      // Auto-repeat is not a change of state: the key is already down.
      if (a_pEvent->key.repeat) break;
      const BYTE uiScanCode = ScanCodeFromSDL(a_pEvent->key.keysym.scancode);
      if (uiScanCode) FeedKey(FindSystemDevice(DInput8Layer::DeviceKind::Keyboard), uiScanCode, a_pEvent->type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events under this id; they are dropped here, as for
      // buttons and the wheel below.
      if (a_pEvent->motion.which == SDL_TOUCH_MOUSEID) break;
      FeedMouseMotion(FindSystemDevice(DInput8Layer::DeviceKind::Mouse), a_pEvent->motion.xrel, a_pEvent->motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
      if (a_pEvent->button.which == SDL_TOUCH_MOUSEID) break;
      // SDL numbers the middle button 2 and the right one 3, while DirectInput has right before
      // middle, so right becomes 1 and middle 2. Buttons not listed stay at -1 and are dropped.
      int iButton = -1;
      switch (a_pEvent->button.button)
      {
        case SDL_BUTTON_LEFT: iButton = 0; break;
        case SDL_BUTTON_RIGHT: iButton = 1; break;
        case SDL_BUTTON_MIDDLE: iButton = 2; break;
        case SDL_BUTTON_X1: iButton = 3; break;
        case SDL_BUTTON_X2: iButton = 4; break;
        default: break;
      }
      if (iButton >= 0)
        FeedMouseButton(FindSystemDevice(DInput8Layer::DeviceKind::Mouse), iButton, a_pEvent->type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
    {
      if (a_pEvent->wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports the opposite sign, which is turned back before scaling: flipped
      // with y = -1 gives 1 notch, fed as 120.
      LONG iNotches = a_pEvent->wheel.y;
      if (a_pEvent->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) iNotches = -iNotches;
      FeedMouseWheel(FindSystemDevice(DInput8Layer::DeviceKind::Mouse), iNotches * 120);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad "which" is a device index, for a removed one an instance id, so the two
      // handlers cannot share a lookup.
      if (s_bControllersStarted) AddController(a_pEvent->cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (s_bControllersStarted) RemoveController(a_pEvent->cdevice.which);
      break;
    default: break;
  }
  return 1;
}

// Shifts SDL's -32768 to 32767 to the 0 to 65535 of the joystick state; a centred stick, 0,
// becomes 32768.
LONG StickValue(SDL_GameController* a_pController, SDL_GameControllerAxis a_eAxis)
{
  return LONG(SDL_GameControllerGetAxis(a_pController, a_eAxis)) + 32768;
}

// DirectInput marks a pressed button by the high bit of its byte.
BYTE Button(SDL_GameController* a_pController, SDL_GameControllerButton a_eButton)
{
  return SDL_GameControllerGetButton(a_pController, a_eButton) ? 0x80 : 0;
}

// Turns an analog trigger, 0 to 32767 in SDL, into a button that is down above a quarter of its
// travel: 8192 is still up, 8193 is down.
BYTE Trigger(SDL_GameController* a_pController, SDL_GameControllerAxis a_eAxis)
{
  return SDL_GameControllerGetAxis(a_pController, a_eAxis) > 8192 ? 0x80 : 0;
}

}  // namespace

BYTE ScanCodeFromSDL(int a_iSDLScancode)
{
  for (const ScanCodeEntry& rEntry : s_aScanCodes)
    if (rEntry.eSDL == a_iSDLScancode) return rEntry.uiScanCode;
  return 0;
}

// Each part checks its own flag, so calling it again is harmless. The system devices come first,
// so that the watch has a keyboard and mouse to feed from its first event.
void StartSDL()
{
  MakeSystemDevices();
  if (!s_bWatching)
  {
    SDL_AddEventWatch(&Watch, nullptr);
    s_bWatching = true;
  }
  // SDL returns 0 for success. Without controller support the keyboard and mouse still work.
  if (!s_bControllersStarted && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
  {
    s_bControllersStarted = true;
    for (int i = 0; i < SDL_NumJoysticks(); i++) AddController(i);
  }
}

// The watch goes first, so no event reaches the devices during the shutdown. Controllers are
// closed before their subsystem quits, as their handles do not outlive it. Devices stay in the
// list; the pads are only marked unplugged.
void StopSDL()
{
  if (s_bWatching)
  {
    SDL_DelEventWatch(&Watch, nullptr);
    s_bWatching = false;
  }
  if (!s_bControllersStarted) return;
  for (Device* pDevice : Devices())
    if (pDevice->pController)
    {
      SDL_GameControllerClose(static_cast<SDL_GameController*>(pDevice->pController));
      pDevice->pController = nullptr;
      SetAttachedLocked(pDevice, false);
    }
  // SDL counts the starts of a subsystem, so this gives back only the one taken in StartSDL.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s_bControllersStarted = false;
}

// Overwrites the pad's state with the values SDL currently holds. Without an open controller the
// last state stays as it was.
void RefreshJoystick(Device* a_pDevice)
{
  SDL_GameController* pController = static_cast<SDL_GameController*>(a_pDevice->pController);
  if (!pController) return;
  DIJOYSTATE& rState = a_pDevice->oJoy;
  rState.lX = StickValue(pController, SDL_CONTROLLER_AXIS_LEFTX);
  rState.lY = StickValue(pController, SDL_CONTROLLER_AXIS_LEFTY);
  // The right stick goes to Z and Rz, which with X and Y makes the four axes of the description;
  // Rx and Ry are not written.
  rState.lZ = StickValue(pController, SDL_CONTROLLER_AXIS_RIGHTX);
  rState.lRz = StickValue(pController, SDL_CONTROLLER_AXIS_RIGHTY);
  // Buttons beyond those set below must read as up.
  memset(rState.rgbButtons, 0, sizeof(rState.rgbButtons));
  // All bits set means a centred hat, which is also what the layout without a hat leaves in place.
  for (DWORD& rPOV : rState.rgdwPOV) rPOV = 0xFFFFFFFFu;
  if (a_pDevice->bSonyLayout)
  {
    // SDL names face buttons by their place on an Xbox pad, so X, A, B, Y here are left, bottom,
    // right and top: square, cross, circle and triangle.
    rState.rgbButtons[0] = Button(pController, SDL_CONTROLLER_BUTTON_X);
    rState.rgbButtons[1] = Button(pController, SDL_CONTROLLER_BUTTON_A);
    rState.rgbButtons[2] = Button(pController, SDL_CONTROLLER_BUTTON_B);
    rState.rgbButtons[3] = Button(pController, SDL_CONTROLLER_BUTTON_Y);
    rState.rgbButtons[4] = Button(pController, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    rState.rgbButtons[5] = Button(pController, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    rState.rgbButtons[6] = Trigger(pController, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    rState.rgbButtons[7] = Trigger(pController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    rState.rgbButtons[8] = Button(pController, SDL_CONTROLLER_BUTTON_BACK);
    rState.rgbButtons[9] = Button(pController, SDL_CONTROLLER_BUTTON_START);
    rState.rgbButtons[10] = Button(pController, SDL_CONTROLLER_BUTTON_LEFTSTICK);
    rState.rgbButtons[11] = Button(pController, SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    rState.rgbButtons[12] = Button(pController, SDL_CONTROLLER_BUTTON_GUIDE);
    rState.rgbButtons[13] = Button(pController, SDL_CONTROLLER_BUTTON_TOUCHPAD);
    const bool bUp = SDL_GameControllerGetButton(pController, SDL_CONTROLLER_BUTTON_DPAD_UP);
    const bool bRight = SDL_GameControllerGetButton(pController, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const bool bDown = SDL_GameControllerGetButton(pController, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const bool bLeft = SDL_GameControllerGetButton(pController, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    // Hundredths of degrees clockwise from up.
    static const DWORD s_aHat[3][3] = {{31500, 0, 4500}, {27000, 0xFFFFFFFFu, 9000}, {22500, 18000, 13500}};
    // Opposite directions cancel out to the middle row or column. Up and right give row 0, column
    // 2, so 4500; left and right together give row 1, column 1, which is centred.
    const int iRow = bUp && !bDown ? 0 : (bDown && !bUp ? 2 : 1);
    const int iColumn = bLeft && !bRight ? 0 : (bRight && !bLeft ? 2 : 1);
    rState.rgdwPOV[0] = s_aHat[iRow][iColumn];
    return;
  }
  // The ordinary layout runs top, right, bottom, left, and puts the triggers at 4 and 5 before the
  // shoulders at 6 and 7, the reverse of the Sony layout.
  rState.rgbButtons[0] = Button(pController, SDL_CONTROLLER_BUTTON_Y);
  rState.rgbButtons[1] = Button(pController, SDL_CONTROLLER_BUTTON_B);
  rState.rgbButtons[2] = Button(pController, SDL_CONTROLLER_BUTTON_A);
  rState.rgbButtons[3] = Button(pController, SDL_CONTROLLER_BUTTON_X);
  rState.rgbButtons[4] = Trigger(pController, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  rState.rgbButtons[5] = Trigger(pController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  rState.rgbButtons[6] = Button(pController, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  rState.rgbButtons[7] = Button(pController, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  rState.rgbButtons[8] = Button(pController, SDL_CONTROLLER_BUTTON_BACK);
  rState.rgbButtons[9] = Button(pController, SDL_CONTROLLER_BUTTON_LEFTSTICK);
  rState.rgbButtons[10] = Button(pController, SDL_CONTROLLER_BUTTON_RIGHTSTICK);
  rState.rgbButtons[11] = Button(pController, SDL_CONTROLLER_BUTTON_START);
  // Without a hat the D-pad takes buttons 12 to 15, clockwise from up, which completes the 16
  // buttons of the description.
  rState.rgbButtons[12] = Button(pController, SDL_CONTROLLER_BUTTON_DPAD_UP);
  rState.rgbButtons[13] = Button(pController, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  rState.rgbButtons[14] = Button(pController, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  rState.rgbButtons[15] = Button(pController, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
}

}  // namespace dinput8
