// The XInput calls, the libraries that serve them, and the pads (scripted,
// or SDL game controllers of the Xbox kinds).
#include "XInput/XInputLayer.h"
#include "Win32/Win32Layer.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <strings.h>

// XInput.h offers only pointer types for the two calls, so they are declared here: GetLibraryProc
// takes their addresses before they are defined.
DWORD WINAPI XInputGetState(DWORD a_uiUser, XINPUT_STATE* a_pState);
DWORD WINAPI XInputSetState(DWORD a_uiUser, XINPUT_VIBRATION* a_pVibration);

namespace {

// An entry's index travels as the user pointer of the registered callbacks, and FindLibrary turns
// it back into the name. kNumKnownLibraries must match the number of entries.
const char* const s_aszKnownLibraries[] = {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};
constexpr int kNumKnownLibraries = 3;

// A controller's rumble lasts at most this long (SDL's limit); a vibration
// still wanted is sent again before then.
constexpr Uint32 kRumbleDuration = 0xFFFF;
// Renewal happens only while XInputGetState is being called. Sent again after 30,000 ms of a
// 65,535 ms rumble, the vibration leaves 35,535 ms for the next poll to arrive.
constexpr Uint32 kRumbleRenewal = 30000;

// One user slot. A scripted pad has bConnected set and no controller; an SDL pad has both.
// Assigning Pad() does not close the controller, so close it first.
struct Pad
{
  bool bConnected = false;
  // The state last reported. ReadController compares the controller with it to decide whether the
  // packet number moves.
  XINPUT_STATE oState = {};
  SDL_GameController* pController = nullptr;
  XINPUT_VIBRATION oVibration = {};
  // When the controller was last told the vibration (milliseconds).
  Uint64 uiRumbleSent = 0;
};

// Everything that changes at run time. The calls below lock Mutex() before they change it, and the
// helpers in this namespace that take no lock rely on their caller holding it.
struct State
{
  bool bScripted = false;
  std::vector<XInputLayer::Library> aLibraries;
  Pad aPads[XUSER_MAX_COUNT];
  std::vector<XInputLayer::Vibration> aVibrations;
  int iNumPolls = 0;
  bool bSDLStarted = false;
  Uint32 uiRumbleDuration = kRumbleDuration;
  Uint32 uiRumbleRenewal = kRumbleRenewal;
};

// A local static is built on first use, so the mutex and the state below are ready even for static
// constructors that run before main.
std::recursive_mutex& Mutex()
{
  static std::recursive_mutex s_oMutex;
  return s_oMutex;
}

State& GetState()
{
  static State s_oState;
  return s_oState;
}

std::vector<XInputLayer::Library> DefaultLibraries()
{
  return {{"xinput1_4.dll", true, true}};
}

// Compares without regard to case, as Windows does with file names. The result points into
// aLibraries, which SetLibraries replaces, so use it only while the lock is held.
const XInputLayer::Library* FindLibrary(int a_iKnown)
{
  for (const XInputLayer::Library& rLibrary : GetState().aLibraries)
    if (strcasecmp(rLibrary.oFileName.c_str(), s_aszKnownLibraries[a_iKnown]) == 0) return &rLibrary;
  return nullptr;
}

// Looks in the current list at each call, so a later SetLibraries changes the answer without a new
// registration.
bool IsLibraryPresent(void* a_pUser)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  return FindLibrary(int(reinterpret_cast<intptr_t>(a_pUser))) != nullptr;
}

// Null when the library is not in the list, the export is switched off for it, or the name is
// neither of the two calls. Export names must match in case, unlike library names.
FARPROC GetLibraryProc(const char* a_szName, void* a_pUser)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  const XInputLayer::Library* pLibrary = FindLibrary(int(reinterpret_cast<intptr_t>(a_pUser)));
  if (!pLibrary) return nullptr;
  // Through a plain pointer, as a library's export table holds them.
  if (strcmp(a_szName, "XInputGetState") == 0 && pLibrary->bGetState)
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&XInputGetState));
  if (strcmp(a_szName, "XInputSetState") == 0 && pLibrary->bSetState)
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&XInputSetState));
  return nullptr;
}

// The libraries are registered with the Win32 stand-in before main.
struct Registration
{
  Registration()
  {
    // The list is filled before the callbacks are registered, so they find it complete as soon as
    // they can be called.
    GetState().aLibraries = DefaultLibraries();
    // All three names are registered although only the default one is present, so SetLibraries can
    // make the others loadable later.
    for (int i = 0; i < kNumKnownLibraries; i++)
      Win32Layer::RegisterBuiltinLibrary({s_aszKnownLibraries[i], &IsLibraryPresent, &GetLibraryProc, reinterpret_cast<void*>(intptr_t(i))});
  }
};
const Registration s_oRegistration;

// SDL pads: Xbox-kind controllers take the free slots in the order found.

bool IsXboxController(int a_iIndex)
{
  if (!SDL_IsGameController(a_iIndex)) return false;
  const SDL_GameControllerType eType = SDL_GameControllerTypeForIndex(a_iIndex);
  return eType == SDL_CONTROLLER_TYPE_XBOX360 || eType == SDL_CONTROLLER_TYPE_XBOXONE;
}

// Compares instance ids, which stay with a device while it is connected; device indices shift as
// devices come and go.
bool IsInSlot(SDL_JoystickID a_iInstance)
{
  for (const Pad& rPad : GetState().aPads)
    if (rPad.pController && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(rPad.pController)) == a_iInstance) return true;
  return false;
}

// Runs at each poll outside scripted mode. Detached controllers leave first, so their slots can be
// filled in the same call; the others keep their slots. If SDL cannot start, the next poll tries
// again.
void RefreshSlots()
{
  State& rState = GetState();
  if (!rState.bSDLStarted)
  {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    rState.bSDLStarted = true;
  }
  for (Pad& rPad : rState.aPads)
    if (rPad.pController && !SDL_GameControllerGetAttached(rPad.pController))
    {
      SDL_GameControllerClose(rPad.pController);
      // The whole slot starts afresh: the wanted vibration is forgotten and the packet number goes
      // back to 0.
      rPad = Pad();
    }
  for (int i = 0; i < SDL_NumJoysticks(); i++)
  {
    if (!IsXboxController(i) || IsInSlot(SDL_JoystickGetDeviceInstanceID(i))) continue;
    // Takes the first slot without a controller. With four slots taken, a fifth controller is
    // passed over until one is free. If opening fails the slot stays unconnected and the device is
    // tried again at the next poll.
    for (Pad& rPad : rState.aPads)
    {
      if (rPad.pController) continue;
      rPad.pController = SDL_GameControllerOpen(i);
      rPad.bConnected = rPad.pController != nullptr;
      break;
    }
  }
}

// SDL counts downwards as positive, XInput upwards. Subtracting one more after the negation keeps
// the result in range: -32768 becomes 32767 and 32767 becomes -32768, where plain negation would
// give 32768, too large for a SHORT.
SHORT Thumb(SDL_GameController* a_pController, SDL_GameControllerAxis a_eAxis, bool a_bUpIsPositive)
{
  int iValue = SDL_GameControllerGetAxis(a_pController, a_eAxis);
  if (a_bUpIsPositive) iValue = -iValue - 1;
  if (iValue > 32767) iValue = 32767;
  if (iValue < -32768) iValue = -32768;
  return SHORT(iValue);
}

// Scales SDL's 0 to 32767 down to 0 to 255, rounding down: 16384 gives 127 and 32767 gives 255.
// The largest product, 8,355,585, fits an int.
BYTE TriggerValue(SDL_GameController* a_pController, SDL_GameControllerAxis a_eAxis)
{
  const int iValue = SDL_GameControllerGetAxis(a_pController, a_eAxis);
  return iValue <= 0 ? 0 : BYTE(iValue * 255 / 32767);
}

void ReadController(Pad& a_rPad)
{
  SDL_GameController* pController = a_rPad.pController;
  struct ButtonBit
  {
    SDL_GameControllerButton eButton;
    WORD uiBit;
  };
  static const ButtonBit s_aButtons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
      {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},           {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},                   {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
      {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},                   {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
  };
  XINPUT_GAMEPAD oPad = {};
  for (const ButtonBit& rButton : s_aButtons)
    if (SDL_GameControllerGetButton(pController, rButton.eButton)) oPad.wButtons |= rButton.uiBit;
  oPad.bLeftTrigger = TriggerValue(pController, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  oPad.bRightTrigger = TriggerValue(pController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  oPad.sThumbLX = Thumb(pController, SDL_CONTROLLER_AXIS_LEFTX, false);
  oPad.sThumbLY = Thumb(pController, SDL_CONTROLLER_AXIS_LEFTY, true);
  oPad.sThumbRX = Thumb(pController, SDL_CONTROLLER_AXIS_RIGHTX, false);
  oPad.sThumbRY = Thumb(pController, SDL_CONTROLLER_AXIS_RIGHTY, true);
  // Comparing bytes works because the record's fields fill its 12 bytes without padding. The
  // packet number moves only on a real change, so callers can use it to skip unchanged states.
  if (memcmp(&oPad, &a_rPad.oState.Gamepad, sizeof(oPad)) != 0)
  {
    a_rPad.oState.Gamepad = oPad;
    a_rPad.oState.dwPacketNumber++;
  }
}

// Sends the stored vibration, so a_rPad.oVibration must be set before the call. The time stamp
// restarts the renewal interval that KeepRumbling measures.
void SendRumble(Pad& a_rPad)
{
  const State& rState = GetState();
  SDL_GameControllerRumble(a_rPad.pController, a_rPad.oVibration.wLeftMotorSpeed, a_rPad.oVibration.wRightMotorSpeed, rState.uiRumbleDuration);
  a_rPad.uiRumbleSent = SDL_GetTicks64();
}

// A vibration lasts until it is changed: the controller's is renewed in time.
void KeepRumbling(Pad& a_rPad)
{
  if (!a_rPad.oVibration.wLeftMotorSpeed && !a_rPad.oVibration.wRightMotorSpeed) return;
  if (SDL_GetTicks64() - a_rPad.uiRumbleSent >= GetState().uiRumbleRenewal) SendRumble(a_rPad);
}

// Controllers are closed while their subsystem still runs, and the slots are cleared so no pointer
// to a closed one remains. Does nothing when SDL was never started, which keeps scripted mode free
// of SDL.
void StopSDL()
{
  State& rState = GetState();
  if (!rState.bSDLStarted) return;
  for (Pad& rPad : rState.aPads)
  {
    if (rPad.pController) SDL_GameControllerClose(rPad.pController);
    rPad = Pad();
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  rState.bSDLStarted = false;
}

}  // namespace

// Referred to by the link options, so that the registration is kept.
extern "C" {
// A const at namespace scope is local to its file unless declared extern first; without this line
// the linker could not see the symbol.
extern const int g_XInputLayerRegistration;
const int g_XInputLayerRegistration = 1;
}

DWORD WINAPI XInputGetState(DWORD a_uiUser, XINPUT_STATE* a_pState)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  State& rState = GetState();
  // Counted before the checks, so calls with bad arguments or for an empty slot count as polls
  // too.
  rState.iNumPolls++;
  if (a_uiUser >= XUSER_MAX_COUNT || !a_pState) return ERROR_BAD_ARGUMENTS;
  if (!rState.bScripted) RefreshSlots();
  Pad& rPad = rState.aPads[a_uiUser];
  if (!rPad.bConnected) return ERROR_DEVICE_NOT_CONNECTED;
  if (rPad.pController)
  {
    ReadController(rPad);
    KeepRumbling(rPad);
  }
  *a_pState = rPad.oState;
  return ERROR_SUCCESS;
}

// Does not look for new controllers: one plugged in since the last XInputGetState is still
// reported as not connected.
DWORD WINAPI XInputSetState(DWORD a_uiUser, XINPUT_VIBRATION* a_pVibration)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  State& rState = GetState();
  if (a_uiUser >= XUSER_MAX_COUNT || !a_pVibration) return ERROR_BAD_ARGUMENTS;
  Pad& rPad = rState.aPads[a_uiUser];
  if (!rPad.bConnected) return ERROR_DEVICE_NOT_CONNECTED;
  rPad.oVibration = *a_pVibration;
  if (rState.bScripted) rState.aVibrations.push_back({a_uiUser, a_pVibration->wLeftMotorSpeed, a_pVibration->wRightMotorSpeed});
  // SDL wants a duration: the longest it takes, renewed while polled; a new
  // call replaces it.
  if (rPad.pController) SendRumble(rPad);
  return ERROR_SUCCESS;
}

namespace XInputLayer {

// Names outside s_aszKnownLibraries have no effect, because only the known ones are ever looked
// up.
void SetLibraries(const std::vector<Library>& a_rLibraries)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  GetState().aLibraries = a_rLibraries;
}

void SetScripted(bool a_bScripted)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  // Must come before the pads are overwritten below, since the slots hold the only pointers to the
  // open controllers.
  StopSDL();
  State& rState = GetState();
  rState.bScripted = a_bScripted;
  for (Pad& rPad : rState.aPads) rPad = Pad();
  rState.aLibraries = DefaultLibraries();
  rState.aVibrations.clear();
  rState.iNumPolls = 0;
  rState.uiRumbleDuration = kRumbleDuration;
  rState.uiRumbleRenewal = kRumbleRenewal;
}

bool IsScripted()
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  return GetState().bScripted;
}

void Reset()
{
  SetScripted(IsScripted());
}

// The packet number goes on from its old value, so a pad disconnected and connected again still
// shows a change. A user index of 4 or more is ignored.
void ConnectPad(DWORD a_uiUser, const XINPUT_GAMEPAD& a_rState)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (a_uiUser >= XUSER_MAX_COUNT) return;
  Pad& rPad = GetState().aPads[a_uiUser];
  rPad.bConnected = true;
  rPad.oState.Gamepad = a_rState;
  rPad.oState.dwPacketNumber++;
}

void DisconnectPad(DWORD a_uiUser)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (a_uiUser >= XUSER_MAX_COUNT) return;
  GetState().aPads[a_uiUser].bConnected = false;
}

// Does not connect the pad. Unlike ReadController it raises the packet number even when the new
// state equals the old one.
void SetPadState(DWORD a_uiUser, const XINPUT_GAMEPAD& a_rState)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (a_uiUser >= XUSER_MAX_COUNT) return;
  Pad& rPad = GetState().aPads[a_uiUser];
  rPad.oState.Gamepad = a_rState;
  rPad.oState.dwPacketNumber++;
}

// Refers to the live record: later XInputSetState calls add to it, and ClearVibrations or
// SetScripted empties it.
const std::vector<Vibration>& GetVibrations()
{
  return GetState().aVibrations;
}

void ClearVibrations()
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  GetState().aVibrations.clear();
}

// A rumble already running keeps the duration it was sent with; the new one applies from the next
// send. SetScripted and Reset restore the defaults, so call this after them.
void SetRumbleTimes(uint32_t a_uiDuration, uint32_t a_uiRenewal)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  GetState().uiRumbleDuration = a_uiDuration;
  GetState().uiRumbleRenewal = a_uiRenewal;
}

int GetNumStatePolls()
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  return GetState().iNumPolls;
}

}  // namespace XInputLayer
