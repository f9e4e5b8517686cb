// The party screens' tests: the screens' world (state controller, input,
// game GUI, HUD, sound cues) with the fake mini-games registered, the player
// managers, the progress, the high scores and the fades, and helpers to run
// a menu to its close and a mini-game's result screen to its end.
#pragma once

#include "GUI/AFadeManager.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticHighScoreState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Party/AAnticTrophyState.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Helpers/APlayerProgress.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Locale/ALocaleManager.h"
#include "Services/AGameMode.h"
#include "support/TMiniGameRegistry.h"
#include "support/TScreenTest.h"

namespace partyscreens {

class PartyScreenTest : public testsupport::TScreenTest
{
protected:
  PartyScreenTest() { SetUpParty(); }
  explicit PartyScreenTest(const gameinput::WorldOptions& a_rOptions) : testsupport::TScreenTest(a_rOptions) { SetUpParty(); }
  void SetUpParty()
  {
    m_oPlayers.SetCurrentPlayerSet(APlayerManager::PLAYERSET_MINIGAME);
    m_oProgress.SetUnlockedFlags(0xFFFFFFFF);
    AGameLoader::s_bAntics = TFALSE;
  }
  void TearDown() override
  {
    testsupport::TScreenTest::TearDown();
    // The loader's next and current mini-games and the controller's flags as
    // they were.
    AGameLoader::SetTransitionToMiniGame(-1, TFALSE);
    AGameLoader::SetCurrMiniGame(-1);
    m_oWorld.m_pStates->SetFlags(0);
    AGameLoader::s_bAntics = TFALSE;
    AMiniGameManager::SetVariant(0);
    AGameMode::SetStoryMode(TFALSE);
  }
  // The menu run until its close has acted (it left the top of the stack,
  // or it stands closed).
  void RunToClose(APstlMenuState* a_pMenu)
  {
    EXPECT_GE(FramesUntil([&] { return Current() != a_pMenu || a_pMenu->GetMenuState() == APstlMenuState::MENUSTATE_NOTHING; }), 0);
  }
  // A frame of the screens with the GUI's elements (drum counters) and the
  // fades.
  void PartyFrame(float a_fDeltaTime = kFrame)
  {
    Frame(a_fDeltaTime);
    m_pGUI->OnUpdate(a_fDeltaTime);
    m_oFades.OnUpdate(a_fDeltaTime);
  }
  int PartyFramesUntil(const std::function<bool()>& a_rTest, int a_iMaxFrames = 600)
  {
    for (int i = 0; i < a_iMaxFrames; i++)
    {
      if (a_rTest()) return i;
      PartyFrame();
    }
    return a_rTest() ? a_iMaxFrames : -1;
  }
  // The game's result screen (its child AAnticGameOverState) run until it
  // has gone, OK pressed on its card of the class each frame: the frames
  // taken, or -1.
  int CloseResults(AGameState* a_pGame, const Vorlen::TClass* a_pCard, int a_iMaxFrames = 300)
  {
    const Vorlen::TInputInterface::InputEvent oPress(Keyboard(), 0, Vorlen::TInputInterface::EVENT_TYPE_DOWN);
    return PartyFramesUntil(
        [&] {
          AGameState* pResults = a_pGame->FindChildState(&TGetClass(AAnticGameOverState));
          if (!pResults) return true;
          Vorlen::TBOOL bStop = TTRUE;
          if (AGameState* pCard = pResults->FindChildState(a_pCard)) pCard->ProcessCommand(AInputCommand_OK, &oPress, bStop);
          return false;
        },
        a_iMaxFrames);
  }
  // "Play Again" on a result screen: OK on its score cards and its chart
  // until the trophy screen shows, then OK there. False when no trophy
  // screen came.
  bool PressPlayAgain(AGameState* a_pGameOver)
  {
    const Vorlen::TInputInterface::InputEvent oPress(Keyboard(), 0, Vorlen::TInputInterface::EVENT_TYPE_DOWN);
    Vorlen::TBOOL bStop = TTRUE;
    const int iFrames = PartyFramesUntil([&] {
      if (AGameState* pCard = a_pGameOver->FindChildState(&TGetClass(AAnticScoreState))) pCard->ProcessCommand(AInputCommand_OK, &oPress, bStop);
      if (AGameState* pChart = a_pGameOver->FindChildState(&TGetClass(AAnticHighScoreState))) pChart->ProcessCommand(AInputCommand_OK, &oPress, bStop);
      return a_pGameOver->FindChildState(&TGetClass(AAnticTrophyState)) != nullptr;
    });
    if (iFrames < 0) return false;
    a_pGameOver->FindChildState(&TGetClass(AAnticTrophyState))->ProcessCommand(AInputCommand_OK, &oPress, bStop);
    return true;
  }
  bool IsOpen(APstlMenuState* a_pMenu) const { return a_pMenu->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }
  APlayerSet& MiniGamePlayers() { return *m_oPlayers.GetMiniGamePlayerSet(); }

  // The registered games replaced (the manager made again).
  void ReplaceGames(const std::vector<testsupport::TMiniGameRegistry::Entry>& a_rEntries)
  {
    m_pGames.reset();
    m_pGames = std::make_unique<testsupport::TMiniGameRegistry>(a_rEntries);
  }
  testsupport::TMiniGameRegistry& Games() { return *m_pGames; }

  std::unique_ptr<testsupport::TMiniGameRegistry> m_pGames = std::make_unique<testsupport::TMiniGameRegistry>();
  APlayerManager m_oPlayers;
  APlayerProfileManager m_oProfiles;
  APlayerProgress m_oProgress{1, 4, 0, 0};
  AHighScoreManager m_oScores;
  AFadeManager m_oFades;
};

}  // namespace partyscreens
