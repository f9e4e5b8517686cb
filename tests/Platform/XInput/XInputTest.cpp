// The XInput stand-in: its libraries load by name through the Win32
// stand-in, export what the script says, and serve scripted pads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "Win32/Win32.h"
#include "XInput/XInputLayer.h"

namespace {

// Goes through the XInput layer as a game would: load a library by name, look up its exports, then
// poll pads and send vibration through the function pointers. Tests on this fixture run in
// scripted mode, where libraries and pads are whatever the test sets up, and teardown leaves that
// mode. The last test stands outside the fixture and turns scripting off, so its calls reach a
// virtual SDL controller instead.
class XInputTest : public ::testing::Test
{
protected:
  void SetUp() override { XInputLayer::SetScripted(true); }
  void TearDown() override { XInputLayer::SetScripted(false); }
};

}  // namespace

TEST_F(XInputTest, LibrariesLoadByNameAndExportWhatTheScriptSays)
{
  // By default only the newest library is there.
  HMODULE hModule = LoadLibraryA("xinput1_4.dll");
  ASSERT_NE(hModule, nullptr);
  // A full path in capitals must give the same handle, so the lookup goes by file name and ignores
  // case.
  EXPECT_EQ(LoadLibraryA("C:\\Windows\\System32\\XINPUT1_4.DLL"), hModule);
  EXPECT_NE(GetProcAddress(hModule, "XInputGetState"), nullptr);
  EXPECT_NE(GetProcAddress(hModule, "XInputSetState"), nullptr);
  EXPECT_EQ(GetProcAddress(hModule, "XInputEnable"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(hModule));
  EXPECT_EQ(LoadLibraryA("xinput1_3.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));

  // This list takes the place of the default one. The two flags decide whether XInputGetState and
  // XInputSetState are exported, so the first library here can poll but not vibrate.
  XInputLayer::SetLibraries({{"xinput1_4.dll", true, false}, {"xinput9_1_0.dll", true, true}});
  hModule = LoadLibraryA("xinput1_4.dll");
  ASSERT_NE(hModule, nullptr);
  EXPECT_NE(GetProcAddress(hModule, "XInputGetState"), nullptr);
  EXPECT_EQ(GetProcAddress(hModule, "XInputSetState"), nullptr);
  EXPECT_NE(LoadLibraryA("xinput9_1_0.dll"), nullptr);
  EXPECT_EQ(LoadLibraryA("xinput1_3.dll"), nullptr);
}

TEST_F(XInputTest, PadsAnswerWhileConnectedAndRecordVibration)
{
  HMODULE hModule = LoadLibraryA("xinput1_4.dll");
  ASSERT_NE(hModule, nullptr);
  auto pfnGetState = reinterpret_cast<PFN_XInputGetState>(reinterpret_cast<void*>(GetProcAddress(hModule, "XInputGetState")));
  auto pfnSetState = reinterpret_cast<PFN_XInputSetState>(reinterpret_cast<void*>(GetProcAddress(hModule, "XInputSetState")));
  ASSERT_TRUE(pfnGetState && pfnSetState);

  XINPUT_STATE oState = {};
  EXPECT_EQ(pfnGetState(0, &oState), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  // User indices run from 0 to 3: index 0 is valid but has no pad yet, while 4 is out of range and
  // gets a different error.
  EXPECT_EQ(pfnGetState(4, &oState), DWORD(ERROR_BAD_ARGUMENTS));

  XINPUT_GAMEPAD oPad = {};
  oPad.wButtons = XINPUT_GAMEPAD_A;
  oPad.bLeftTrigger = 31;
  oPad.sThumbLY = 32767;
  XInputLayer::ConnectPad(1, oPad);
  ASSERT_EQ(pfnGetState(1, &oState), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(oState.Gamepad.wButtons, XINPUT_GAMEPAD_A);
  EXPECT_EQ(oState.Gamepad.bLeftTrigger, 31);
  EXPECT_EQ(oState.Gamepad.sThumbLY, 32767);
  // Saved because the next poll overwrites oState; a changed pad must come with a new packet
  // number.
  const DWORD uiPacket = oState.dwPacketNumber;
  oPad.wButtons = 0;
  XInputLayer::SetPadState(1, oPad);
  ASSERT_EQ(pfnGetState(1, &oState), DWORD(ERROR_SUCCESS));
  EXPECT_NE(oState.dwPacketNumber, uiPacket);

  XINPUT_VIBRATION oVibration = {1000, 65535};
  EXPECT_EQ(pfnSetState(1, &oVibration), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(pfnSetState(2, &oVibration), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  // The refused call for user 2 leaves no record, so one entry remains. The size is asserted
  // because the lines below index the list.
  ASSERT_EQ(XInputLayer::GetVibrations().size(), 1u);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiUser, 1u);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiLeftMotor, 1000);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiRightMotor, 65535);

  XInputLayer::DisconnectPad(1);
  EXPECT_EQ(pfnGetState(1, &oState), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  // Failed polls count too: users 0 and 4 before the pad is there, user 1 twice while connected
  // and once after, which makes 5.
  EXPECT_EQ(XInputLayer::GetNumStatePolls(), 5);
}

TEST(XInputController, ARumbleOutlastsTheControllersLimitAndIsNotRecorded)
{
  // A virtual Xbox 360 pad that records what it is told.
  static std::vector<std::pair<Uint16, Uint16>> s_oRumbles;
  // The list is static so that the captureless Rumble callback can reach it. It outlives the test,
  // so a repeated run must clear it first.
  s_oRumbles.clear();
  XInputLayer::SetScripted(false);
  // The controller's limit shortened to 1 s, renewed after 0.1 s.
  XInputLayer::SetRumbleTimes(1000, 100);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
  SDL_VirtualJoystickDesc oDesc;
  SDL_zero(oDesc);
  oDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  oDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  oDesc.naxes = SDL_CONTROLLER_AXIS_MAX;
  oDesc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  oDesc.vendor_id = 0x045E;
  oDesc.product_id = 0x028E;
  oDesc.name = "Test pad";
  oDesc.Rumble = [](void*, Uint16 a_uiLow, Uint16 a_uiHigh) {
    s_oRumbles.emplace_back(a_uiLow, a_uiHigh);
    return 0;
  };
  const int iDevice = SDL_JoystickAttachVirtualEx(&oDesc);
  ASSERT_GE(iDevice, 0) << SDL_GetError();

  HMODULE hModule = LoadLibraryA("xinput1_4.dll");
  auto pfnGetState = reinterpret_cast<PFN_XInputGetState>(reinterpret_cast<void*>(GetProcAddress(hModule, "XInputGetState")));
  auto pfnSetState = reinterpret_cast<PFN_XInputSetState>(reinterpret_cast<void*>(GetProcAddress(hModule, "XInputSetState")));
  ASSERT_TRUE(pfnGetState && pfnSetState);
  XINPUT_STATE oState = {};
  ASSERT_EQ(pfnGetState(0, &oState), DWORD(ERROR_SUCCESS));
  XINPUT_VIBRATION oVibration = {1000, 2000};
  ASSERT_EQ(pfnSetState(0, &oVibration), DWORD(ERROR_SUCCESS));
  ASSERT_EQ(s_oRumbles.size(), 1u);
  EXPECT_EQ(s_oRumbles[0], std::make_pair(Uint16(1000), Uint16(2000)));
  // Only scripted pads' calls are kept.
  EXPECT_TRUE(XInputLayer::GetVibrations().empty());

  // Polled for well past the limit, the pad never stops.
  const Uint64 uiEnd = SDL_GetTicks64() + 2500;
  // At 2500 ms the loop spans two and a half times the 1000 ms limit, and SDL must be updated in
  // it for an expired rumble to be noticed.
  while (SDL_GetTicks64() < uiEnd)
  {
    pfnGetState(0, &oState);
    SDL_GameControllerUpdate();
    SDL_Delay(10);
  }
  // SDL ends an expired rumble by sending the pad zeros for both motors, so a single lapse would
  // leave a (0, 0) entry here.
  for (const auto& rRumble : s_oRumbles) EXPECT_EQ(rRumble, std::make_pair(Uint16(1000), Uint16(2000))) << "the rumble stopped";
  oVibration = {0, 0};
  pfnSetState(0, &oVibration);
  EXPECT_EQ(s_oRumbles.back(), std::make_pair(Uint16(0), Uint16(0)));

  FreeLibrary(hModule);
  XInputLayer::SetScripted(true);
  SDL_JoystickDetachVirtual(iDevice);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  XInputLayer::SetScripted(false);
}
