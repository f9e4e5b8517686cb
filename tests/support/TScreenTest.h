// The screens' tests (HUD, menus, pop-ups, option screens, the pause menu):
// the game GUI tests' world (the state controller and input on scripted
// devices, the real game GUI on the recording renderer with the demo fonts,
// sections and menu strings, the recorded sound cues) with the HUD manager
// and its three permanent elements as the HUD service, and frames that run
// the controller and the HUD.
#pragma once

#include <functional>

#include "Game/GUI/GameGUISupport.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "HUD/AHudElement.h"
#include "HUD/AHudManager.h"

namespace testsupport {

// An element that counts the manager's calls.
class TRecordingHudElement : public AHudElement
{
public:
  explicit TRecordingHudElement(Vorlen::TUINT32 a_uiMask, bool a_bInitialises = true) : AHudElement(a_uiMask), m_bInitialises(a_bInitialises) {}
  Vorlen::TBOOL Initialise() override { return m_bInitialises; }
  void Show() override
  {
    m_iShows++;
    AHudElement::Show();
  }
  void Hide() override
  {
    m_iHides++;
    AHudElement::Hide();
  }
  void Update(Vorlen::TFLOAT) override { m_iUpdates++; }
  void Deinitialise() override { m_iDeinitialises++; }

  int m_iShows = 0;
  int m_iHides = 0;
  int m_iUpdates = 0;
  int m_iDeinitialises = 0;
  bool m_bInitialises;
};

class TScreenTest : public guigame::GameGUITest
{
protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  TScreenTest() { CreateHud(); }
  // The input world with these devices.
  explicit TScreenTest(const gameinput::WorldOptions& a_rOptions) : guigame::GameGUITest(a_rOptions) { CreateHud(); }
  void CreateHud()
  {
    m_pHud = new AHudManager;
    m_pHud->OnCreate();
    AHudService::Set(m_pHud);
  }
  ~TScreenTest() override
  {
    if (m_pHud) DestroyHud();
  }
  void TearDown() override
  {
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    if (m_pHud) DestroyHud();
    GameGUITest::TearDown();
  }
  void DestroyHud()
  {
    m_pHud->OnDestroy();
    AHudService::Set(nullptr);
    delete m_pHud;
    m_pHud = nullptr;
  }

  // One frame of the controller (the current state) and of the HUD.
  void Frame(float a_fDeltaTime = kFrame)
  {
    m_oWorld.m_pStates->OnUpdate(a_fDeltaTime);
    m_pHud->OnUpdate(a_fDeltaTime);
    AGameState::DeleteDyingStates();
  }
  // Frames until the test holds; the frames run, or -1 when it never did.
  int FramesUntil(const std::function<bool()>& a_rTest, int a_iMaxFrames = 300)
  {
    for (int i = 0; i < a_iMaxFrames; i++)
    {
      if (a_rTest()) return i;
      Frame();
    }
    return a_rTest() ? a_iMaxFrames : -1;
  }
  // Pushes the menu and runs it open.
  template <class T>
  T* Open(T* a_pMenu)
  {
    m_oWorld.m_pStates->PushState(a_pMenu);
    EXPECT_GE(FramesUntil([a_pMenu] { return a_pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
    return a_pMenu;
  }
  AGameState* Current() const { return m_oWorld.m_pStates->GetCurrentState(); }
  // The demo fonts' use counts together: what screens took and have not
  // given back.
  static int FontUses()
  {
    int iUses = 0;
    for (const char* szFont : {"Rekord18", "Rekord26"})
      if (const Vorlen::T2GUIFontRef* pRef = Vorlen::T2GUIFontManager::FindFontRef(szFont)) iUses += pRef->iUseCount;
    return iUses;
  }
  // The command, sent to the current state as from the keyboard (or the
  // given doodad of it).
  Vorlen::TBOOL Command(AInputCommand a_eCommand, Vorlen::TINT32 a_iDoodad = 0)
  {
    const Vorlen::TInputInterface::InputEvent oEvent(Keyboard(), a_iDoodad, Vorlen::TInputInterface::EVENT_TYPE_DOWN);
    Vorlen::TBOOL bStop = TTRUE;
    return Current()->ProcessCommand(a_eCommand, &oEvent, bStop);
  }

  AHudManager* m_pHud = nullptr;
};

}  // namespace testsupport
