// The XInput stand-in: its libraries load by name through the Win32
// stand-in, export what the script says, and serve scripted pads.
#include <gtest/gtest.h>

#include "Win32/Win32.h"
#include "XInput/XInputLayer.h"

namespace {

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
  EXPECT_EQ(LoadLibraryA("C:\\Windows\\System32\\XINPUT1_4.DLL"), hModule);
  EXPECT_NE(GetProcAddress(hModule, "XInputGetState"), nullptr);
  EXPECT_NE(GetProcAddress(hModule, "XInputSetState"), nullptr);
  EXPECT_EQ(GetProcAddress(hModule, "XInputEnable"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(hModule));
  EXPECT_EQ(LoadLibraryA("xinput1_3.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));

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
  const DWORD uiPacket = oState.dwPacketNumber;
  oPad.wButtons = 0;
  XInputLayer::SetPadState(1, oPad);
  ASSERT_EQ(pfnGetState(1, &oState), DWORD(ERROR_SUCCESS));
  EXPECT_NE(oState.dwPacketNumber, uiPacket);

  XINPUT_VIBRATION oVibration = {1000, 65535};
  EXPECT_EQ(pfnSetState(1, &oVibration), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(pfnSetState(2, &oVibration), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  ASSERT_EQ(XInputLayer::GetVibrations().size(), 1u);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiUser, 1u);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiLeftMotor, 1000);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiRightMotor, 65535);

  XInputLayer::DisconnectPad(1);
  EXPECT_EQ(pfnGetState(1, &oState), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_EQ(XInputLayer::GetNumStatePolls(), 5);
}
