// Game pads as SDL reports them (its virtual joysticks, headless), through
// the DirectInput and XInput stand-ins to the input interface: a Sony pad,
// a generic pad and an Xbox pad. Each button, trigger and stick reaches the
// game as the same doodad and value whatever the pad; the Xbox pad is
// served by XInput alone; pads unplugged and plugged in again are lost and
// found.
#include "InputTestSupport.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DInput8/DInput8Layer.h"
#include "Platform/Windows/TInputDXDeviceController.h"
#include "Platform/Windows/TInputDXInterface.h"
#include "Platform/Windows/TInputXInputDeviceController.h"
#include "Win32/Win32Layer.h"
#include "XInput/XInputLayer.h"
#include "support/TAssertCounter.h"

using namespace inputtest;

namespace sdlpadtest {

typedef TInputDeviceController C;

// A pad on SDL's virtual joystick driver, driven through the game
// controller's names for its inputs: whatever raw button, hat or axis the
// pad's mapping gives each, that one is set.
class TVirtualPad
{
public:
  TVirtualPad(const char* a_szName, Uint16 a_uiVendor, Uint16 a_uiProduct) : m_oName(a_szName), m_uiVendor(a_uiVendor), m_uiProduct(a_uiProduct)
  {
    Attach();
  }
  ~TVirtualPad() { Detach(); }
  TVirtualPad(const TVirtualPad&) = delete;
  TVirtualPad& operator=(const TVirtualPad&) = delete;

  void Attach()
  {
    SDL_VirtualJoystickDesc oDesc;
    SDL_zero(oDesc);
    oDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    oDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    oDesc.naxes = SDL_CONTROLLER_AXIS_MAX;
    oDesc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    oDesc.nhats = 1;
    oDesc.vendor_id = m_uiVendor;
    oDesc.product_id = m_uiProduct;
    oDesc.name = m_oName.c_str();
    const int iIndex = SDL_JoystickAttachVirtualEx(&oDesc);
    ASSERT_GE(iIndex, 0) << SDL_GetError();
    m_iInstance = SDL_JoystickGetDeviceInstanceID(iIndex);
    m_pController = SDL_GameControllerOpen(iIndex);
    ASSERT_NE(m_pController, nullptr) << SDL_GetError();
    m_uiHat = 0;
    // At rest: the sticks centred, the triggers at the low end of their
    // axes (whatever raw axes the driver started low or centred).
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; a++) SetAxis(SDL_GameControllerAxis(a), 0);
  }

  void Detach()
  {
    if (!m_pController) return;
    SDL_GameControllerClose(m_pController);
    m_pController = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == m_iInstance) SDL_JoystickDetachVirtual(i);
  }

  SDL_GameControllerType Type() const { return m_pController ? SDL_GameControllerGetType(m_pController) : SDL_CONTROLLER_TYPE_UNKNOWN; }

  void SetButton(SDL_GameControllerButton a_eButton, bool a_bDown)
  {
    const SDL_GameControllerButtonBind oBind = SDL_GameControllerGetBindForButton(m_pController, a_eButton);
    SDL_Joystick* pJoystick = SDL_GameControllerGetJoystick(m_pController);
    switch (oBind.bindType)
    {
      case SDL_CONTROLLER_BINDTYPE_BUTTON: SDL_JoystickSetVirtualButton(pJoystick, oBind.value.button, a_bDown ? 1 : 0); break;
      case SDL_CONTROLLER_BINDTYPE_HAT:
        m_uiHat = a_bDown ? (m_uiHat | oBind.value.hat.hat_mask) : (m_uiHat & ~oBind.value.hat.hat_mask);
        SDL_JoystickSetVirtualHat(pJoystick, oBind.value.hat.hat, Uint8(m_uiHat));
        break;
      case SDL_CONTROLLER_BINDTYPE_AXIS: SDL_JoystickSetVirtualAxis(pJoystick, oBind.value.axis, a_bDown ? 32767 : 0); break;
      default: ADD_FAILURE() << "no input for button " << a_eButton; break;
    }
  }

  // Sticks -32768 to 32767 (up and left negative), triggers 0 to 32767.
  void SetAxis(SDL_GameControllerAxis a_eAxis, int a_iValue)
  {
    const SDL_GameControllerButtonBind oBind = SDL_GameControllerGetBindForAxis(m_pController, a_eAxis);
    ASSERT_EQ(oBind.bindType, SDL_CONTROLLER_BINDTYPE_AXIS) << "axis " << a_eAxis;
    const bool bTrigger = a_eAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a_eAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger's whole raw range is its travel.
    const int iRaw = bTrigger ? std::min(a_iValue * 2 - 32768, 32767) : a_iValue;
    SDL_JoystickSetVirtualAxis(SDL_GameControllerGetJoystick(m_pController), oBind.value.axis, Sint16(iRaw));
  }

private:
  std::string m_oName;
  Uint16 m_uiVendor;
  Uint16 m_uiProduct;
  SDL_JoystickID m_iInstance = -1;
  SDL_GameController* m_pController = nullptr;
  unsigned m_uiHat = 0;
};

// Each button lands on the same doodad whatever the pad.
struct PadButton
{
  SDL_GameControllerButton eButton;
  TINT32 iDoodad;
};
const PadButton s_aPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, C::BUTTON_CONTEXT_3},
    {SDL_CONTROLLER_BUTTON_B, C::BUTTON_CONTEXT_2},
    {SDL_CONTROLLER_BUTTON_X, C::BUTTON_CONTEXT_4},
    {SDL_CONTROLLER_BUTTON_Y, C::BUTTON_CONTEXT_1},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, C::BUTTON_SHOULDER_LEFT_1},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, C::BUTTON_SHOULDER_RIGHT_1},
    {SDL_CONTROLLER_BUTTON_BACK, C::BUTTON_SELECT},
    {SDL_CONTROLLER_BUTTON_START, C::BUTTON_START},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, C::BUTTON_STICK_LEFT},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, C::BUTTON_STICK_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, C::BUTTON_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, C::BUTTON_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, C::BUTTON_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, C::BUTTON_DPAD_LEFT},
};

struct PadTrigger
{
  SDL_GameControllerAxis eAxis;
  TINT32 iDoodad;
};
const PadTrigger s_aPadTriggers[] = {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, C::BUTTON_SHOULDER_LEFT_2},
                                     {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, C::BUTTON_SHOULDER_RIGHT_2}};

// A stick's axis at SDL's end of travel reads 1 or more to the game, down
// and right positive.
struct PadStick
{
  SDL_GameControllerAxis eAxis;
  TINT32 iStick;
  TINT32 iAxis;
};
const PadStick s_aPadSticks[] = {{SDL_CONTROLLER_AXIS_LEFTX, C::STICK_LEFT, 0},
                                 {SDL_CONTROLLER_AXIS_LEFTY, C::STICK_LEFT, 1},
                                 {SDL_CONTROLLER_AXIS_RIGHTX, C::STICK_RIGHT, 0},
                                 {SDL_CONTROLLER_AXIS_RIGHTY, C::STICK_RIGHT, 1}};

class TInputSDLPadsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    DInput8Layer::SetScripted(false);
    XInputLayer::SetScripted(false);
    Win32Layer::SetTickCountSource([](void* a_pUser) { return *static_cast<DWORD*>(a_pUser); }, &m_uiNow);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    m_pXbox = std::make_unique<TVirtualPad>("Test Xbox Pad", 0x045E, 0x028E);
    m_pSony = std::make_unique<TVirtualPad>("Test Sony Pad", 0x054C, 0x05C4);
    m_pGeneric = std::make_unique<TVirtualPad>("Test Generic Pad", 0x1234, 0x5678);
    ASSERT_EQ(m_pXbox->Type(), SDL_CONTROLLER_TYPE_XBOX360);
    ASSERT_EQ(m_pSony->Type(), SDL_CONTROLLER_TYPE_PS4);
    m_pInterface = std::make_unique<TInputDXInterface>();
    ASSERT_TRUE(m_pInterface->Initialise());
    m_pRecord = std::make_unique<EventRecord>(*m_pInterface);
    Frame();
  }

  void TearDown() override
  {
    m_pRecord.reset();
    if (m_pInterface) m_pInterface->Deinitialise();
    m_pInterface.reset();
    m_pXbox.reset();
    m_pSony.reset();
    m_pGeneric.reset();
    EXPECT_EQ(DInput8Layer::GetNumLiveObjects(), 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    XInputLayer::SetScripted(false);
    DInput8Layer::SetScripted(false);
    Win32Layer::SetTickCountSource(nullptr, nullptr);
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // One frame as the game runs it: SDL's events pumped (the window layer
  // does that), then the input handler's update. The changes thrown.
  std::vector<EventRecord::Event> Frame()
  {
    m_uiNow += 33;
    SDL_PumpEvents();
    m_pRecord->Clear();
    m_pInterface->AcquireAll();
    m_pInterface->ProcessEvents(0.033f);
    return m_pRecord->Changes();
  }

  // The interface's controllers of the class.
  template <class T>
  std::vector<T*> Controllers() const
  {
    std::vector<T*> apResult;
    for (TINT32 i = 0; T* pDevice = m_pInterface->GetDeviceByIndex<T>(i); i++) apResult.push_back(pDevice);
    return apResult;
  }

  // The game's controller for each test pad.
  TInputDeviceController* Controller(const TVirtualPad* a_pPad) const
  {
    if (a_pPad == m_pXbox.get()) return m_pInterface->GetDeviceByIndex<TInputXInputDeviceController>(0);
    for (TInputDXDeviceController* pPad : Controllers<TInputDXDeviceController>())
      if (pPad->IsSonyController() == (a_pPad == m_pSony.get())) return pPad;
    return nullptr;
  }

  // The down and up changes of the frame as "+doodad" and "-doodad", with
  // the device that sent them.
  static std::vector<std::pair<std::string, TInputDevice*>> Presses(const std::vector<EventRecord::Event>& a_rEvents)
  {
    std::vector<std::pair<std::string, TInputDevice*>> aResult;
    for (const EventRecord::Event& rEvent : a_rEvents)
      if (rEvent.eType == TInputInterface::EVENT_TYPE_DOWN || rEvent.eType == TInputInterface::EVENT_TYPE_UP)
        aResult.emplace_back((rEvent.eType == TInputInterface::EVENT_TYPE_DOWN ? "+" : "-") + std::to_string(rEvent.iDoodad), rEvent.pSource);
    return aResult;
  }

  testsupport::TAssertCounter m_oAsserts;
  DWORD m_uiNow = 100000;
  std::unique_ptr<TVirtualPad> m_pXbox, m_pSony, m_pGeneric;
  std::unique_ptr<TInputDXInterface> m_pInterface;
  std::unique_ptr<EventRecord> m_pRecord;
};

typedef std::vector<std::pair<std::string, TInputDevice*>> t_Presses;

}  // namespace sdlpadtest

using namespace sdlpadtest;

TEST_F(TInputSDLPadsTest, TheXboxPadIsServedByXInputAloneTheOthersByDirectInput)
{
  ASSERT_EQ(Controllers<TInputXInputDeviceController>().size(), 1u);
  const std::vector<TInputDXDeviceController*> apDirect = Controllers<TInputDXDeviceController>();
  ASSERT_EQ(apDirect.size(), 2u) << "the Xbox pad is not also a DirectInput pad";
  EXPECT_NE(apDirect[0]->IsSonyController(), apDirect[1]->IsSonyController());
  for (TInputDXDeviceController* pPad : apDirect)
  {
    const WORD uiVendor = WORD(pPad->GetDeviceInstance().guidProduct.Data1 & 0xFFFF);
    EXPECT_NE(uiVendor, 0x045E);
  }
}

TEST_F(TInputSDLPadsTest, EveryButtonTriggerAndStickReachesTheGameAsTheSameDoodadOnEachPad)
{
  for (TVirtualPad* pPad : {m_pXbox.get(), m_pSony.get(), m_pGeneric.get()})
  {
    TInputDeviceController* pController = Controller(pPad);
    ASSERT_NE(pController, nullptr);
    SCOPED_TRACE(pController->GetClass()->GetName());
    for (const PadButton& rButton : s_aPadButtons)
    {
      SCOPED_TRACE(rButton.eButton);
      pPad->SetButton(rButton.eButton, true);
      EXPECT_EQ(Presses(Frame()), (t_Presses{{"+" + std::to_string(rButton.iDoodad), pController}}));
      EXPECT_TRUE(pController->IsDown(rButton.iDoodad));
      pPad->SetButton(rButton.eButton, false);
      EXPECT_EQ(Presses(Frame()), (t_Presses{{"-" + std::to_string(rButton.iDoodad), pController}}));
    }
    // The guide button reaches nothing.
    pPad->SetButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
    EXPECT_TRUE(Presses(Frame()).empty());
    pPad->SetButton(SDL_CONTROLLER_BUTTON_GUIDE, false);
    Frame();

    for (const PadTrigger& rTrigger : s_aPadTriggers)
    {
      SCOPED_TRACE(rTrigger.eAxis);
      pPad->SetAxis(rTrigger.eAxis, 32767);
      EXPECT_EQ(Presses(Frame()), (t_Presses{{"+" + std::to_string(rTrigger.iDoodad), pController}}));
      pPad->SetAxis(rTrigger.eAxis, 0);
      EXPECT_EQ(Presses(Frame()), (t_Presses{{"-" + std::to_string(rTrigger.iDoodad), pController}}));
    }

    for (const PadStick& rStick : s_aPadSticks)
    {
      SCOPED_TRACE(rStick.eAxis);
      for (int iValue : {32767, -32768, 0})
      {
        pPad->SetAxis(rStick.eAxis, iValue);
        Frame();
        // At the end of travel at least 1 (DirectInput pads centre their
        // raw reading on 32000, so they read a little more to one side).
        const float fValue = pController->GetAxisFloat(rStick.iStick, rStick.iAxis);
        if (iValue > 0)
          EXPECT_TRUE(fValue >= 1.0f && fValue < 1.05f) << fValue;
        else if (iValue < 0)
          EXPECT_TRUE(fValue <= -1.0f && fValue > -1.05f) << fValue;
        else
          EXPECT_EQ(fValue, 0.0f);
        EXPECT_EQ(pController->GetAxisFloat(rStick.iStick, 1 - rStick.iAxis), 0.0f) << iValue;
      }
    }
  }
}

TEST_F(TInputSDLPadsTest, PadsUnpluggedAndPluggedInAgainAreLostAndFound)
{
  for (TVirtualPad* pPad : {m_pXbox.get(), m_pSony.get(), m_pGeneric.get()})
  {
    TInputDeviceController* pController = Controller(pPad);
    ASSERT_NE(pController, nullptr);
    SCOPED_TRACE(pController->GetClass()->GetName());
    for (bool bAttached : {false, true})
    {
      if (bAttached)
        pPad->Attach();
      else
        pPad->Detach();
      // XInput looks for a lost pad again after a second.
      std::vector<TInputInterface::DeviceStatusEvent> aStatus;
      for (int iFrame = 0; iFrame < 40; iFrame++)
      {
        Frame();
        aStatus.insert(aStatus.end(), m_pRecord->m_aStatus.begin(), m_pRecord->m_aStatus.end());
      }
      ASSERT_EQ(aStatus.size(), 1u) << bAttached;
      EXPECT_EQ(aStatus[0].m_pDevice, pController);
      EXPECT_EQ(aStatus[0].m_eStatus, bAttached ? TInputInterface::DEVICE_STATUS_CONNECTED : TInputInterface::DEVICE_STATUS_DISCONNECTED);
    }
    // The same game controller takes the pad's buttons again.
    EXPECT_EQ(Controller(pPad), pController);
    pPad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Presses(Frame()), (t_Presses{{"+" + std::to_string(C::BUTTON_CONTEXT_3), pController}}));
    pPad->SetButton(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
  }
}
