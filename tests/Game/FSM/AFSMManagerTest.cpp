// The state-machine manager's creation on the demo world's scripts, as the
// game loads them: every class initialised, "Data/Units/allfsms.kvz" and its
// line file written by the script writer.
#include <gtest/gtest.h>

#include "FSM/AFSM.h"
#include "Game/FSM/FSMTestSupport.h"
#include "MiniGame/TreasureHunt/ATreasueHuntMicroGame.h"
#include "MiniGame/TreeKick/AShakeTreeMicroGame.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Win32/Win32File.h"

using namespace Vorlen;

namespace fsmmanagertest {

using fsmtest::FSMTest;

TEST_F(FSMTest, TheDemoScriptsLoadWithoutAnErrorAndRun)
{
  // The scene posts' scripts call the short scenes' classes: they are in
  // the program as they are in the game.
  for (TClass* pClass : {&TGetClass(AShakeTreeMicroGame), &TGetClass(ATreasueHuntMicroGame)})
    if (!pClass->IsInitialized()) pClass->Initialize();
  // As the root task does at start-up; the world takes the classes down.
  TGetClass(TObject).RecurseTree(TNULL, TNULL,
                                 [](TClass* a_pClass, void*) {
                                   if (!a_pClass->IsInitialized()) a_pClass->Initialize();
                                   return TTRUE;
                                 },
                                 TNULL);
  fixtures::WriteDemoScripts(".");
  Win32Layer::FlushPathCache();
  ASSERT_TRUE(m_pFSMs->Create());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_EQ(m_pLog->Lines(TUtil::LogType_Warning).size(), 0u);
  for (const char* szName : {"graze", "look_around", "wander", "walk_to_location", "loiter_around", "bike_wait", "treekick_post", "milkcan_post",
                             "detector_post", "barn_rope"})
  {
    ASSERT_NE(FSM(szName), nullptr) << szName;
    EXPECT_TRUE(FSM(szName)->HasStates()) << szName;
  }
  EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 10);

  // The cow grazes, looks around, then strolls away (it has no network).
  TVector4 vStart, vEnd;
  m_pUnit->GetSteer()->GetPosition(vStart);
  AFSMInstance oInstance;
  Start(oInstance, "graze");
  Update(oInstance, 0.1f, 150);
  m_pUnit->GetSteer()->GetPosition(vEnd);
  EXPECT_TRUE(m_pLog->Saw("FSM: graze: start\n"));
  EXPECT_TRUE(m_pLog->Saw("FSM: graze: look around\n"));
  EXPECT_TRUE(m_pLog->Saw("FSM: wander: start\n"));
  EXPECT_GT(TVector4::DistanceSq(vStart, vEnd), 0.0f);
  EXPECT_TRUE(Errors().empty()) << Errors().front();

  // The farmer finds no place and no network: he waits and tries again.
  AFSMInstance oFarmer;
  Start(oFarmer, "walk_to_location");
  Update(oFarmer, 0.5f, 14);
  EXPECT_EQ(m_pLog->Count("FSM: walk_to_location: start\n"), 2);
  oInstance.Start(TNULL, TNULL);
  oFarmer.Start(TNULL, TNULL);

  // The machines stay loaded over a reset; destroying the manager takes
  // them and the misc natives' object.
  EXPECT_TRUE(m_pFSMs->Reset());
  EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 10);
  m_pFSMs->OnDestroy();
  EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 0);
  EXPECT_EQ(AMiscFunctions::GetSingleton(), nullptr);
}

}  // namespace fsmmanagertest
