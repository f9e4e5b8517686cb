// Statues in a world with models, in the game's own frame order: the
// renderer moves the animations on, the state's update runs, then the
// objects' update. A pose's breakpoint the statue passed ends the pose
// before the state reads its time, so a pose of n keys shows n - 1 stars
// and earns its points[n - 2].
#include <algorithm>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Fixtures/GUIDemoData.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/Statues/AStatuesMiniGameState.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TSystemManager.h"

using namespace unitmodels;

namespace {

// The game GUI (its root and fonts) for its lifetime.
class StatuesGUI : public AGUI2
{
public:
  StatuesGUI() { OnCreate(); }
  ~StatuesGUI() override { OnDestroy(); }
};

class AStatuesUnitsTest : public UnitModelTest
{
protected:
  static constexpr float kFrame = 1.0f / 30.0f;
  static constexpr float kPoseEnd = 1.5f;

  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The panel's pictures.
    fixtures::WriteDemoGUIFiles(".");
    ASSERT_TRUE(T2GUITextureSectionManager::Open("data/gui/texsec.kvz", nullptr));
    // The statue: every pose runs 2 s with its breakpoint at 1.5 s.
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("default"));
    for (const char* szPose : {"ragingbull_1", "airguitar_1", "starjumps", "thinker", "cleanandjerk", "rudeboy", "ragingbull_2", "thepharaoh", "golfswing",
                               "muscleflex", "ninja", "robot", "ballet", "moonwalk", "gradeabeef", "hammertime"})
      oSet.Add("NamedAnimation",
               PropertyValue::Block(animtest::Anim(szPose, "Idle",
                                                   PropertyBlock().Add("Breakpoint", PropertyValue::Block(animtest::Breakpoint(
                                                                                         "Callback", kPoseEnd, PropertyBlock().Add("Name", PropertyValue::String(szPose))))))));
    for (const char* szStill : {"idle_lp", "intro", "keypress", "fail", "quad_idle"}) oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim(szStill, "Walk")));
    PropertyBlock oStatue;
    oStatue.Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet));
    ASSERT_NE(MakeType("americanm_statue", oStatue), nullptr);
    for (const char* szType : {"americanm_quad", "mailman_anims", "statues_pig_anims", "statues_ulric_anims", "statues_marek_anims"})
      ASSERT_NE(MakeType(szType, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << szType;
  }

  void TearDown() override
  {
    T2GUITextureSectionManager::Close();
    UnitModelTest::TearDown();
  }

  // One frame: the renderer's animation update, the state's, the objects'.
  void Frame(AStatuesMiniGameState& a_rGame)
  {
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    for (auto it = m_pObjects->GetObjects().Begin(); it != m_pObjects->GetObjects().End(); ++it)
      if (TSkeletonInstance* pSkeleton = it->GetModelInstance() ? it->GetModelInstance()->GetSkeletonInstance() : nullptr)
        pSkeleton->UpdateTime(kFrame);
    a_rGame.UpdateGame(kFrame);
    m_pObjects->OnUpdate(kFrame);
  }
};

}  // namespace

TEST_F(AStatuesUnitsTest, APoseOfNKeysShowsNMinusOneStarsThroughTheGamesFrame)
{
  StatuesGUI oGUI;
  AStatuesMiniGameState oGame;
  oGame.OnInsertion();
  ASSERT_NE(oGame.GetObject(AStatuesWorld::STATUE), nullptr);
  AStatuesGame& rRules = oGame.GetGame();
  // Each row's offered pose, entered key by key, one a frame.
  for (int iRow = 0; iRow < AStatuesGame::NUM_ROWS; iRow++)
  {
    SCOPED_TRACE(iRow);
    ASSERT_EQ(rRules.m_iStance, AStatuesGame::STANCE_STANDING);
    const AStatuesPose& rPose = rRules.m_aPoses[rRules.m_aaiRowOrder[iRow][rRules.m_aiRowCursor[iRow]]];
    const int iKeys = rPose.GetNumStars();
    ASSERT_EQ(iKeys, iRow + 3);
    const int iScoreBefore = rRules.m_iScore;
    for (int i = 0; i < iKeys; i++)
    {
      rRules.m_iPendingDirection = rPose.aiKeys[i];
      Frame(oGame);
    }
    ASSERT_EQ(rRules.m_iStance, AStatuesGame::STANCE_POSING);
    int iMostStars = 0;
    for (int i = 0; i < 90 && rRules.m_iStance == AStatuesGame::STANCE_POSING; i++)
    {
      Frame(oGame);
      iMostStars = std::max(iMostStars, oGame.GetPanel().GetStarCount());
    }
    EXPECT_EQ(rRules.m_iStance, AStatuesGame::STANCE_STANDING);
    EXPECT_EQ(iMostStars, iKeys - 1);
    EXPECT_EQ(rRules.m_iScore - iScoreBefore, rPose.aiPoints[iKeys - 2]);
    // The rows move on before the next pose.
    for (int i = 0; i < 45; i++) Frame(oGame);
  }
  oGame.OnRemoval();
}
