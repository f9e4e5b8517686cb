// The DirectInput 8 stand-in: creation, enumeration, cooperative levels,
// acquisition, buffered and immediate data of scripted devices, the raw-input
// list; and, once, the system keyboard and mouse fed from SDL events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "DInput8/DInput8Layer.h"

namespace {

// Runs each test against scripted devices and owns the DirectInput object and the device objects
// listed in m_apDevices. A test that creates a device without Open must add it to that list, or
// the teardown's count will not reach zero.
class DInput8Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Comes before creation, so that the object works on scripted devices from the start.
    DInput8Layer::SetScripted(true);
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, reinterpret_cast<void**>(&m_pDI), nullptr), DI_OK);
  }

  void TearDown() override
  {
    // Devices are released before the object that created them, and the count is checked last,
    // when nothing should be left.
    for (IDirectInputDevice8A* pDevice : m_apDevices) pDevice->Release();
    // Null when creation failed in SetUp, since the teardown still runs then.
    if (m_pDI) m_pDI->Release();
    EXPECT_EQ(DInput8Layer::GetNumLiveObjects(), 0);
    // Goes back to the unscripted mode, so the setting does not leak into other tests.
    DInput8Layer::SetScripted(false);
  }

  // Returns the number by which the layer's scripting calls, such as Key or SetAttached, address
  // the device.
  static int Add(DInput8Layer::DeviceKind a_eKind, const char* a_szName, WORD a_uiVendor = 0, WORD a_uiProduct = 0, bool a_bHID = false)
  {
    DInput8Layer::DeviceDesc oDesc;
    oDesc.eKind = a_eKind;
    oDesc.oProductName = a_szName;
    oDesc.uiVendorId = a_uiVendor;
    oDesc.uiProductId = a_uiProduct;
    oDesc.bHID = a_bHID;
    return DInput8Layer::AddDevice(oDesc);
  }

  // A device object with its format and a buffer of 32, acquired.
  IDirectInputDevice8A* Open(REFGUID a_rGuid, const DIDATAFORMAT* a_pFormat, DWORD a_uiLevel = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)
  {
    // Acquire comes last: it needs a data format, and the cooperative level cannot be changed once
    // the device is acquired.
    IDirectInputDevice8A* pDevice = nullptr;
    EXPECT_EQ(m_pDI->CreateDevice(a_rGuid, &pDevice, nullptr), DI_OK);
    if (!pDevice) return nullptr;
    // Listed before the remaining steps, so it is released even if one of them fails.
    m_apDevices.push_back(pDevice);
    EXPECT_EQ(pDevice->SetDataFormat(a_pFormat), DI_OK);
    EXPECT_EQ(pDevice->SetCooperativeLevel(nullptr, a_uiLevel), DI_OK);
    // DIPH_DEVICE with object 0 addresses the whole device; 32 is the number of entries the buffer
    // holds, which the overflow test depends on.
    DIPROPDWORD oBuffer = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 32};
    EXPECT_EQ(pDevice->SetProperty(DIPROP_BUFFERSIZE, &oBuffer.diph), DI_OK);
    EXPECT_EQ(pDevice->Acquire(), DI_OK);
    return pDevice;
  }

  // Takes up to a_uiMax entries out of the buffer. An empty result can mean no data or an error,
  // so callers that care pass a_pResult.
  static std::vector<DIDEVICEOBJECTDATA> Read(IDirectInputDevice8A* a_pDevice, DWORD a_uiMax = 32, HRESULT* a_pResult = nullptr)
  {
    std::vector<DIDEVICEOBJECTDATA> aData(a_uiMax);
    // In: the room in the array. Out: the entries written.
    DWORD uiCount = a_uiMax;
    const HRESULT hResult = a_pDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), aData.data(), &uiCount, 0);
    if (a_pResult) *a_pResult = hResult;
    // DI_BUFFEROVERFLOW is a success code, so the entries that came with an overflow are kept.
    aData.resize(SUCCEEDED(hResult) ? uiCount : 0);
    return aData;
  }

  IDirectInput8A* m_pDI = nullptr;
  // One reference held for each entry, given up in TearDown.
  std::vector<IDirectInputDevice8A*> m_apDevices;
};

}  // namespace

TEST_F(DInput8Test, CreationChecksVersionAndInterface)
{
  // Starts as a non-null value, so the check for null proves that a failing call writes to it.
  void* pOut = reinterpret_cast<void*>(1);
  // The version asked for must be DirectInput 8's: 0x0700 is too old and 0x0900 too new, each with
  // its own error.
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &pOut, nullptr), DIERR_OLDDIRECTINPUTVERSION);
  EXPECT_EQ(pOut, nullptr);
  EXPECT_EQ(DirectInput8Create(nullptr, 0x0900, IID_IDirectInput8A, &pOut, nullptr), DIERR_BETADIRECTINPUTVERSION);
  // A device's GUID is not an interface, so it serves as a wrong identifier.
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &pOut, nullptr), DIERR_NOINTERFACE);
  DInput8Layer::FailNext("DirectInput8Create", E_FAIL);
  EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &pOut, nullptr), E_FAIL);
  EXPECT_EQ(pOut, nullptr);
}

// Adds four devices, detaches the last and enumerates with different classes and flags. The order
// must be the order of adding.
TEST_F(DInput8Test, EnumerationGivesAttachedDevicesInOrderAndStops)
{
  Add(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
  const int iPad = Add(DInput8Layer::DeviceKind::Gamepad, "Pad", 0x054C, 0x05C4, true);
  Add(DInput8Layer::DeviceKind::Mouse, "Mouse");
  const int iGone = Add(DInput8Layer::DeviceKind::Joystick, "Stick", 0x1234, 0x5678);
  DInput8Layer::SetAttached(iGone, false);

  struct Seen
  {
    std::vector<DIDEVICEINSTANCEA> aDevices;
    // More than the number of devices, so the callback lets the enumeration run to its end unless
    // a test lowers it.
    size_t uiStopAfter = 100;
  } oSeen;
  // Captures nothing, so it converts to the plain function pointer the interface takes; the
  // results travel through a_pRef.
  auto fnCallback = [](LPCDIDEVICEINSTANCEA a_pInstance, LPVOID a_pRef) -> BOOL {
    Seen* pSeen = static_cast<Seen*>(a_pRef);
    // Copied, since the instance belongs to the enumeration and is read after it has ended.
    pSeen->aDevices.push_back(*a_pInstance);
    return pSeen->aDevices.size() >= pSeen->uiStopAfter ? DIENUM_STOP : DIENUM_CONTINUE;
  };
  ASSERT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_ALL, fnCallback, &oSeen, DIEDFL_ATTACHEDONLY), DI_OK);
  // The detached stick is left out.
  ASSERT_EQ(oSeen.aDevices.size(), 3u);
  EXPECT_TRUE(IsEqualGUID(oSeen.aDevices[0].guidInstance, GUID_SysKeyboard));
  EXPECT_EQ(GET_DIDEVICE_TYPE(oSeen.aDevices[0].dwDevType), DI8DEVTYPE_KEYBOARD);
  const DIDEVICEINSTANCEA& rPad = oSeen.aDevices[1];
  EXPECT_EQ(GET_DIDEVICE_TYPE(rPad.dwDevType), DI8DEVTYPE_GAMEPAD);
  EXPECT_TRUE(rPad.dwDevType & DIDEVTYPE_HID);
  // HID usage page 1 with usage 5 is a game pad on the generic desktop page.
  EXPECT_EQ(rPad.wUsagePage, 1);
  EXPECT_EQ(rPad.wUsage, 5);
  // The product stands in the high word and the vendor in the low word: 0x05C4 and 0x054C give
  // 0x05C4054C.
  EXPECT_EQ(rPad.guidProduct.Data1, 0x05C4054Cu);
  EXPECT_STREQ(rPad.tszProductName, "Pad");
  EXPECT_TRUE(IsEqualGUID(rPad.guidInstance, DInput8Layer::GetInstanceGUID(iPad)));
  EXPECT_TRUE(IsEqualGUID(oSeen.aDevices[2].guidInstance, GUID_SysMouse));

  oSeen = Seen();
  ASSERT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_ALL, fnCallback, &oSeen, DIEDFL_ALLDEVICES), DI_OK);
  // Now the detached stick counts too.
  EXPECT_EQ(oSeen.aDevices.size(), 4u);
  oSeen = Seen();
  ASSERT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, fnCallback, &oSeen, DIEDFL_ATTACHEDONLY), DI_OK);
  // Of the attached devices, the pad alone is a game controller.
  EXPECT_EQ(oSeen.aDevices.size(), 1u);
  oSeen = Seen();
  oSeen.uiStopAfter = 1;
  // Stopping early is the callback's choice and not an error, so the result stays DI_OK.
  ASSERT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_ALL, fnCallback, &oSeen, 0), DI_OK);
  EXPECT_EQ(oSeen.aDevices.size(), 1u);
  DInput8Layer::FailNext("EnumDevices", E_FAIL);
  EXPECT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_ALL, fnCallback, &oSeen, 0), E_FAIL);
}

// Goes through set-up in the wrong order first, then through the results of Acquire: taken,
// already held, or refused for a reason.
TEST_F(DInput8Test, SetUpIsCheckedAndAcquireHasThreeOutcomes)
{
  const int iKeyboard = Add(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
  IDirectInputDevice8A* pKeyboard = nullptr;
  ASSERT_EQ(m_pDI->CreateDevice(GUID_SysKeyboard, &pKeyboard, nullptr), DI_OK);
  m_apDevices.push_back(pKeyboard);
  // No mouse was added. The failing call receives the same variable, so the keyboard is fetched
  // from the list again afterwards.
  EXPECT_EQ(m_pDI->CreateDevice(GUID_SysMouse, &pKeyboard, nullptr), DIERR_DEVICENOTREG);
  pKeyboard = m_apDevices.back();

  EXPECT_EQ(pKeyboard->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  EXPECT_EQ(pKeyboard->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
  EXPECT_EQ(pKeyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  // A level needs one flag from each pair; here neither exclusive nor nonexclusive is given.
  EXPECT_EQ(pKeyboard->SetCooperativeLevel(nullptr, DISCL_FOREGROUND), DIERR_INVALIDPARAM);
  // Both pairs are complete, but exclusive use in the background is not offered for a keyboard.
  EXPECT_EQ(pKeyboard->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DIERR_UNSUPPORTED);
  EXPECT_EQ(pKeyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY), DI_OK);

  DIDEVCAPS oCaps = {};
  // dwSize is still zero, and the caller must fill it in before the call.
  EXPECT_EQ(pKeyboard->GetCapabilities(&oCaps), DIERR_INVALIDPARAM);
  oCaps.dwSize = sizeof(oCaps);
  EXPECT_EQ(pKeyboard->GetCapabilities(&oCaps), DI_OK);
  EXPECT_TRUE(oCaps.dwFlags & DIDC_ATTACHED);

  DInput8Layer::SetFocus(false);
  // A foreground level cannot be acquired without the focus.
  EXPECT_EQ(pKeyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  DInput8Layer::SetFocus(true);
  EXPECT_EQ(pKeyboard->Acquire(), DI_OK);
  // Not an error: DI_NOEFFECT is a success code, so testing with FAILED treats a second Acquire as
  // harmless.
  EXPECT_EQ(pKeyboard->Acquire(), DI_NOEFFECT);
  EXPECT_EQ(pKeyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DIERR_ACQUIRED);
  EXPECT_EQ(pKeyboard->Unacquire(), DI_OK);
  EXPECT_EQ(pKeyboard->Unacquire(), DI_NOEFFECT);

  DInput8Layer::SetAttached(iKeyboard, false);
  // Being unplugged has its own error, distinct from lacking the focus, and the same object works
  // again once the device is back.
  EXPECT_EQ(pKeyboard->Acquire(), DIERR_UNPLUGGED);
  DInput8Layer::SetAttached(iKeyboard, true);
  EXPECT_EQ(pKeyboard->Acquire(), DI_OK);
}

// Checks both views of one keyboard: the buffer, a list of changes, and the state, a snapshot of
// 256 keys.
TEST_F(DInput8Test, KeyboardBuffersChangesOnlyWhileAcquired)
{
  const int iKeyboard = Add(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
  IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);

  DInput8Layer::Key(iKeyboard, DIK_A, true);
  DInput8Layer::Key(iKeyboard, DIK_A, true);  // no change
  DInput8Layer::Key(iKeyboard, DIK_LSHIFT, true);
  DInput8Layer::Key(iKeyboard, DIK_A, false);
  std::vector<DIDEVICEOBJECTDATA> aData = Read(pKeyboard);
  // Four calls but three changes: A down, left shift down, A up.
  ASSERT_EQ(aData.size(), 3u);
  EXPECT_EQ(aData[0].dwOfs, DWORD(DIK_A));
  EXPECT_EQ(aData[0].dwData, 0x80u);
  EXPECT_EQ(aData[1].dwOfs, DWORD(DIK_LSHIFT));
  EXPECT_EQ(aData[2].dwData, 0u);
  // Sequence numbers rise, which gives the order of events.
  EXPECT_LT(aData[0].dwSequence, aData[1].dwSequence);
  // The first read took the entries out.
  EXPECT_TRUE(Read(pKeyboard).empty());

  BYTE aKeys[256];
  // The size has to match the data format exactly, and 255 is one short.
  EXPECT_EQ(pKeyboard->GetDeviceState(255, aKeys), DIERR_INVALIDPARAM);
  ASSERT_EQ(pKeyboard->GetDeviceState(256, aKeys), DI_OK);
  // A held key has the high bit set, a released one is 0.
  EXPECT_EQ(aKeys[DIK_LSHIFT], 0x80);
  EXPECT_EQ(aKeys[DIK_A], 0);
  EXPECT_EQ(pKeyboard->Poll(), DI_NOEFFECT);

  // A change while unacquired shows in the state but is not buffered.
  pKeyboard->Unacquire();
  // Shift was down when the device was let go. Its release must reach the state, or the key would
  // seem stuck after the next Acquire.
  DInput8Layer::Key(iKeyboard, DIK_LSHIFT, false);
  EXPECT_EQ(pKeyboard->GetDeviceState(256, aKeys), DIERR_NOTACQUIRED);
  ASSERT_EQ(pKeyboard->Acquire(), DI_OK);
  EXPECT_TRUE(Read(pKeyboard).empty());
  ASSERT_EQ(pKeyboard->GetDeviceState(256, aKeys), DI_OK);
  EXPECT_EQ(aKeys[DIK_LSHIFT], 0);

  // 32 entries at most; more are an overflow, reported once.
  for (int i = 0; i < 20; i++)
  {
    // 20 presses and 20 releases make 40 changes for 32 places.
    DInput8Layer::Key(iKeyboard, DIK_B, true);
    DInput8Layer::Key(iKeyboard, DIK_B, false);
  }
  HRESULT hResult = E_FAIL;
  // Asks for 64, so it is the buffer and not the array that limits the result to 32.
  EXPECT_EQ(Read(pKeyboard, 64, &hResult).size(), 32u);
  EXPECT_EQ(hResult, DI_BUFFEROVERFLOW);
  Read(pKeyboard, 64, &hResult);
  EXPECT_EQ(hResult, DI_OK);

  // A null array with INFINITE discards the buffer.
  DInput8Layer::Key(iKeyboard, DIK_C, true);
  DWORD uiCount = INFINITE;
  EXPECT_EQ(pKeyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &uiCount, 0), DI_OK);
  // The count comes back as the number of entries thrown away.
  EXPECT_EQ(uiCount, 1u);
  EXPECT_TRUE(Read(pKeyboard).empty());
}

// Covers two ways to lose a device, by a scripted loss and by losing the focus, and the recovery
// through Acquire.
TEST_F(DInput8Test, LostInputAndFocusUnacquire)
{
  const int iKeyboard = Add(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
  IDirectInputDevice8A* pKeyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);

  DInput8Layer::LoseInput(iKeyboard);
  HRESULT hResult = S_OK;
  Read(pKeyboard, 32, &hResult);
  // The loss is told once as DIERR_INPUTLOST; until the next Acquire, reads then say
  // DIERR_NOTACQUIRED.
  EXPECT_EQ(hResult, DIERR_INPUTLOST);
  Read(pKeyboard, 32, &hResult);
  EXPECT_EQ(hResult, DIERR_NOTACQUIRED);
  EXPECT_EQ(pKeyboard->Acquire(), DI_OK);

  // A second object on the same keyboard, with its own level and buffer, to compare with the
  // foreground one.
  IDirectInputDevice8A* pBackground = Open(GUID_SysKeyboard, &c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  DInput8Layer::SetFocus(false);
  DInput8Layer::Key(iKeyboard, DIK_A, true);
  BYTE aKeys[256];
  // The foreground object lost its input when the focus went, before the key was pressed.
  EXPECT_EQ(pKeyboard->GetDeviceState(256, aKeys), DIERR_INPUTLOST);
  EXPECT_EQ(pKeyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  // A background level keeps its input without the focus.
  EXPECT_EQ(Read(pBackground).size(), 1u);
}

TEST_F(DInput8Test, MouseMotionWheelAndButtons)
{
  const int iMouse = Add(DInput8Layer::DeviceKind::Mouse, "Mouse");
  IDirectInputDevice8A* pMouse = Open(GUID_SysMouse, &c_dfDIMouse);

  // DIPH_BYOFFSET addresses one object by its place in the data format, here the wheel axis.
  DIPROPDWORD oProperty = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIMOFS_Z, DIPH_BYOFFSET}, 0};
  ASSERT_EQ(pMouse->GetProperty(DIPROP_GRANULARITY, &oProperty.diph), DI_OK);
  // One wheel notch counts 120, so the 240 sent below is two notches.
  EXPECT_EQ(oProperty.dwData, 120u);
  // The axis mode belongs to the whole device and is refused for a single axis.
  EXPECT_EQ(pMouse->SetProperty(DIPROP_AXISMODE, &oProperty.diph), DIERR_INVALIDPARAM);  // by offset

  DInput8Layer::MouseMotion(iMouse, 5, -3);
  DInput8Layer::MouseMotion(iMouse, 2, 0);
  DInput8Layer::MouseWheel(iMouse, 240);
  DInput8Layer::MouseButton(iMouse, 1, true);

  DIMOUSESTATE oState;
  ASSERT_EQ(pMouse->GetDeviceState(sizeof(oState), &oState), DI_OK);
  // The two motions add up: 5 + 2 = 7 across, -3 + 0 = -3 down.
  EXPECT_EQ(oState.lX, 7);
  EXPECT_EQ(oState.lY, -3);
  EXPECT_EQ(oState.lZ, 240);
  EXPECT_EQ(oState.rgbButtons[1], 0x80);
  ASSERT_EQ(pMouse->GetDeviceState(sizeof(oState), &oState), DI_OK);
  EXPECT_EQ(oState.lX, 0);  // motion since the last read

  std::vector<DIDEVICEOBJECTDATA> aData = Read(pMouse);
  // Reading the state left the buffer alone. The entries are X 5, Y -3, X 2, wheel 240 and the
  // button; the second motion had no Y part and so adds no Y entry.
  ASSERT_EQ(aData.size(), 5u);
  EXPECT_EQ(aData[0].dwOfs, DWORD(DIMOFS_X));
  // dwData is unsigned, so the cast brings back the sign.
  EXPECT_EQ(LONG(aData[1].dwData), -3);
  EXPECT_EQ(aData[3].dwOfs, DWORD(DIMOFS_Z));
  EXPECT_EQ(aData[4].dwOfs, DWORD(DIMOFS_BUTTON1));
  EXPECT_EQ(aData[4].dwData, 0x80u);

  DInput8Layer::DeviceDesc oDesc;
  oDesc.eKind = DInput8Layer::DeviceKind::Mouse;
  // Stands for a mouse that does not report its wheel step: the property is then missing, not
  // zero.
  oDesc.uiWheelGranularity = 0;
  const int iPlain = DInput8Layer::AddDevice(oDesc);
  // Opened by its instance GUID, because GUID_SysMouse already led to the first mouse.
  IDirectInputDevice8A* pPlain = Open(DInput8Layer::GetInstanceGUID(iPlain), &c_dfDIMouse);
  EXPECT_EQ(pPlain->GetProperty(DIPROP_GRANULARITY, &oProperty.diph), DIERR_NOTFOUND);
}

TEST_F(DInput8Test, JoystickStateAndUnplugging)
{
  const int iPad = Add(DInput8Layer::DeviceKind::Joystick, "Stick", 0x1234, 0x0001, true);
  IDirectInputDevice8A* pPad = Open(DInput8Layer::GetInstanceGUID(iPad), &c_dfDIJoystick, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  DIJOYSTATE oState;
  ASSERT_EQ(pPad->Poll(), DI_OK);
  ASSERT_EQ(pPad->GetDeviceState(sizeof(oState), &oState), DI_OK);
  // An untouched axis rests at the middle of 0 to 65535.
  EXPECT_EQ(oState.lX, 32767);
  // All bits set means the hat is centred, as 0 is a real direction.
  EXPECT_EQ(oState.rgdwPOV[0], 0xFFFFFFFFu);

  DInput8Layer::SetJoystickAxis(iPad, 2, 40000);
  DInput8Layer::SetJoystickButton(iPad, 3, true);
  // Hat angles are in hundredths of a degree, so 4500 is 45 degrees.
  DInput8Layer::SetJoystickPOV(iPad, 0, 4500);
  ASSERT_EQ(pPad->GetDeviceState(sizeof(oState), &oState), DI_OK);
  EXPECT_EQ(oState.lZ, 40000);
  EXPECT_EQ(oState.rgbButtons[3], 0x80);
  EXPECT_EQ(oState.rgdwPOV[0], 4500u);

  DInput8Layer::SetAttached(iPad, false);
  // The first call after unplugging reports lost input; Acquire then names the reason, and keeps
  // doing so while the device is away.
  EXPECT_EQ(pPad->Poll(), DIERR_INPUTLOST);
  EXPECT_EQ(pPad->Acquire(), DIERR_UNPLUGGED);
  EXPECT_EQ(pPad->Acquire(), DIERR_UNPLUGGED);
  DInput8Layer::SetAttached(iPad, true);
  EXPECT_EQ(pPad->Acquire(), DI_OK);
  ASSERT_EQ(pPad->GetDeviceState(sizeof(oState), &oState), DI_OK);
  // The button was down when the stick was pulled out. Keeping it would leave a press with no
  // release to follow.
  EXPECT_EQ(oState.rgbButtons[3], 0);  // nothing held after unplugging
}

// Calls the raw-input functions in their usual two steps, first for the size and then for the
// data, and checks what happens when the room is too small.
TEST_F(DInput8Test, RawInputListNamesTheDevices)
{
  Add(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
  DInput8Layer::DeviceDesc oDesc;
  oDesc.eKind = DInput8Layer::DeviceKind::Gamepad;
  oDesc.uiVendorId = 0x045E;
  oDesc.uiProductId = 0x028E;
  oDesc.bHID = true;
  oDesc.oRawInputName = "\\\\?\\HID#VID_045E&PID_028E&IG_00#1";
  DInput8Layer::AddDevice(oDesc);

  UINT uiCount = 0;
  // With a null array the call returns 0 and puts the number of devices in uiCount.
  EXPECT_EQ(GetRawInputDeviceList(nullptr, &uiCount, sizeof(RAWINPUTDEVICELIST)), 0u);
  ASSERT_EQ(uiCount, 2u);
  RAWINPUTDEVICELIST aList[2];
  UINT uiShort = 1;
  // Room for one of two devices: the call fails and writes the needed number back to uiShort.
  EXPECT_EQ(GetRawInputDeviceList(aList, &uiShort, sizeof(RAWINPUTDEVICELIST)), UINT(-1));
  EXPECT_EQ(uiShort, 2u);
  ASSERT_EQ(GetRawInputDeviceList(aList, &uiCount, sizeof(RAWINPUTDEVICELIST)), 2u);
  EXPECT_EQ(aList[0].dwType, DWORD(RIM_TYPEKEYBOARD));
  EXPECT_EQ(aList[1].dwType, DWORD(RIM_TYPEHID));

  RID_DEVICE_INFO oInfo = {};
  // Must be set before the call, as the structure carries its own size.
  oInfo.cbSize = sizeof(oInfo);
  UINT uiSize = sizeof(oInfo);
  ASSERT_EQ(GetRawInputDeviceInfoA(aList[1].hDevice, RIDI_DEVICEINFO, &oInfo, &uiSize), UINT(sizeof(oInfo)));
  EXPECT_EQ(oInfo.hid.dwVendorId, 0x045Eu);
  EXPECT_EQ(oInfo.hid.dwProductId, 0x028Eu);

  UINT uiChars = 0;
  EXPECT_EQ(GetRawInputDeviceInfoA(aList[1].hDevice, RIDI_DEVICENAME, nullptr, &uiChars), 0u);
  // The length includes the terminating null.
  EXPECT_EQ(uiChars, UINT(oDesc.oRawInputName.size() + 1));
  char szName[8];
  UINT uiSmall = sizeof(szName);
  // Eight characters cannot hold the name, so the call fails instead of cutting it short.
  EXPECT_EQ(GetRawInputDeviceInfoA(aList[1].hDevice, RIDI_DEVICENAME, szName, &uiSmall), UINT(-1));
  std::vector<char> aName(uiChars);
  ASSERT_EQ(GetRawInputDeviceInfoA(aList[1].hDevice, RIDI_DEVICENAME, aName.data(), &uiChars), uiChars);
  EXPECT_EQ(std::string(aName.data()), oDesc.oRawInputName);
  // 999 is not a handle from the list.
  EXPECT_EQ(GetRawInputDeviceInfoA(reinterpret_cast<HANDLE>(999), RIDI_DEVICENAME, nullptr, &uiChars), UINT(-1));

  DInput8Layer::FailNext("GetRawInputDeviceList", E_FAIL);
  EXPECT_EQ(GetRawInputDeviceList(nullptr, &uiCount, sizeof(RAWINPUTDEVICELIST)), UINT(-1));
}

// Uses the real path, without the fixture: events pushed into SDL's queue must arrive as
// DirectInput data. It therefore does its own set-up, release and count.
TEST(DInput8SDL, SystemKeyboardAndMouseFollowSDLEvents)
{
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  DInput8Layer::SetScripted(false);
  IDirectInput8A* pDI = nullptr;
  ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, reinterpret_cast<void**>(&pDI), nullptr), DI_OK);

  IDirectInputDevice8A* pKeyboard = nullptr;
  IDirectInputDevice8A* pMouse = nullptr;
  ASSERT_EQ(pDI->CreateDevice(GUID_SysKeyboard, &pKeyboard, nullptr), DI_OK);
  ASSERT_EQ(pDI->CreateDevice(GUID_SysMouse, &pMouse, nullptr), DI_OK);
  DIPROPDWORD oBuffer = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 32};
  for (IDirectInputDevice8A* pDevice : {pKeyboard, pMouse})
  {
    // The background level lets the devices be acquired without a focused window.
    ASSERT_EQ(pDevice->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(pDevice->SetProperty(DIPROP_BUFFERSIZE, &oBuffer.diph), DI_OK);
  }
  ASSERT_EQ(pKeyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(pMouse->SetDataFormat(&c_dfDIMouse), DI_OK);
  ASSERT_EQ(pKeyboard->Acquire(), DI_OK);
  ASSERT_EQ(pMouse->Acquire(), DI_OK);

  SDL_Event oEvent = {};
  oEvent.type = SDL_KEYDOWN;
  oEvent.key.keysym.scancode = SDL_SCANCODE_PAUSE;
  // SDL copies the event into its queue, so oEvent can be changed and pushed again.
  SDL_PushEvent(&oEvent);
  oEvent.key.repeat = 1;  // repeats are no change
  SDL_PushEvent(&oEvent);
  oEvent = {};
  oEvent.type = SDL_MOUSEWHEEL;
  oEvent.wheel.y = -2;
  SDL_PushEvent(&oEvent);
  oEvent = {};
  oEvent.type = SDL_MOUSEBUTTONDOWN;
  oEvent.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&oEvent);

  // The keys of Japanese keyboards.
  oEvent = {};
  oEvent.type = SDL_KEYDOWN;
  // The order matters: the buffer is compared below as Kana, Convert, NoConvert and Yen.
  for (SDL_Scancode eKey : {SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_INTERNATIONAL5, SDL_SCANCODE_INTERNATIONAL3})
  {
    oEvent.key.keysym.scancode = eKey;
    SDL_PushEvent(&oEvent);
  }

  DIDEVICEOBJECTDATA aData[8];
  DWORD uiCount = 8;
  ASSERT_EQ(pKeyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), aData, &uiCount, 0), DI_OK);
  // Pause and the four Japanese keys; the repeated Pause adds nothing.
  ASSERT_EQ(uiCount, 5u);
  EXPECT_EQ(aData[0].dwOfs, DWORD(DIK_PAUSE));
  EXPECT_EQ(aData[1].dwOfs, DWORD(DIK_KANA));
  EXPECT_EQ(aData[2].dwOfs, DWORD(DIK_CONVERT));
  EXPECT_EQ(aData[3].dwOfs, DWORD(DIK_NOCONVERT));
  EXPECT_EQ(aData[4].dwOfs, DWORD(DIK_YEN));
  uiCount = 8;
  ASSERT_EQ(pMouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), aData, &uiCount, 0), DI_OK);
  // The keyboard was read first, and the mouse events in the same queue were still kept for the
  // mouse.
  ASSERT_EQ(uiCount, 2u);
  EXPECT_EQ(aData[0].dwOfs, DWORD(DIMOFS_Z));
  // Two notches towards the user: -2 * 120 = -240.
  EXPECT_EQ(LONG(aData[0].dwData), -240);
  EXPECT_EQ(aData[1].dwOfs, DWORD(DIMOFS_BUTTON1));

  pKeyboard->Release();
  pMouse->Release();
  pDI->Release();
  EXPECT_EQ(DInput8Layer::GetNumLiveObjects(), 0);
  // Empties the queue, so no pushed event is left for other users of SDL in this process.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
