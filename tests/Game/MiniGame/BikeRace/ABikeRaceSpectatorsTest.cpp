// The bike race's spectators on real animatable objects: within 35 units of
// the player a spectator shows and, with nothing playing, idles or (on a low
// roll) cheers; farther off it stops and hides; only shown spectators react
// to a fall and cheer at the end.
#include <gtest/gtest.h>

#include <string>

#include "Animation/AAnimatableObject.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TSystemManager.h"

using namespace unitmodels;

namespace {

// The race with spectators the test places and a roll the test sets,
// counting the rolls taken.
class SpectatorRace : public ABikeRaceMicroGame
{
public:
  TVector4 GetPosition(TINT32) override { return m_vPlayer; }
  TFLOAT RandomFloat() override
  {
    m_iRolls++;
    return m_fRoll;
  }
  void AddSpectator(AAnimatableObject* a_pObject) { m_apSpectators[m_iNumSpectators++] = a_pObject; }
  int Fact(const char* a_szName)
  {
    PlayFacts oFacts;
    GetPlayFacts(oFacts);
    for (int i = 0; i < oFacts.m_iNumFacts; i++)
      if (std::string(oFacts.m_aFacts[i].szName) == a_szName) return oFacts.m_aFacts[i].iValue;
    ADD_FAILURE() << "no fact " << a_szName;
    return -1;
  }
  using ABikeRaceMicroGame::SpectatorsPlay;
  using ABikeRaceMicroGame::UpdateSpectators;

  TVector4 m_vPlayer = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  float m_fRoll = 0.5f;
  int m_iRolls = 0;
};

class BikeRaceSpectators : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("default"));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("idle", "Idle")));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("win", "Wave")));
    oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("fall", "Jump")));
    m_pType = MakeType("br_gen_cow_anims", PropertyBlock().Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oSet)));
    ASSERT_NE(m_pType, nullptr);
  }
  // A hidden spectator at the place, as the race places them.
  AAnimatableObject* Spectator(SpectatorRace& a_rRace, const TVector4& a_rPlace)
  {
    AAnimatableObject* pObject = MakeObject(m_pType);
    EXPECT_NE(pObject, nullptr);
    pObject->GetModelInstance()->SetPositionAndDirection(a_rPlace, TVector4(1.0f, 0.0f, 0.0f, 1.0f));
    pObject->SetVisible(TFALSE, TTRUE);
    a_rRace.AddSpectator(pObject);
    return pObject;
  }
  static bool Shown(AAnimatableObject* a_pObject) { return a_pObject->GetModelInstance()->IsVisible(); }
  static bool Plays(AAnimatableObject* a_pObject, const char* a_szName) { return a_pObject->IsAnimationPlaying(TPString8(a_szName), 0.0f); }
  static bool Still(AAnimatableObject* a_pObject) { return a_pObject->GetAnimationInterface().GetBaseAnimations().IsEmpty(); }
  // Frames of the race's spectator pass and of the objects.
  void Frames(SpectatorRace& a_rRace, std::initializer_list<AAnimatableObject*> a_aObjects, float a_fSeconds)
  {
    const float fDt = 0.1f;
    for (float t = 0.0f; t < a_fSeconds; t += fDt)
    {
      a_rRace.UpdateSpectators();
      g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
      for (AAnimatableObject* pObject : a_aObjects)
      {
        pObject->GetModelInstance()->GetSkeletonInstance()->UpdateTime(fDt);
        pObject->Update(fDt);
      }
    }
  }

  AAnimatableObjectType* m_pType = nullptr;
};

TEST_F(BikeRaceSpectators, NearThePlayerASpectatorIdlesOrCheersAndFartherOffItStopsAndHides)
{
  SpectatorRace oRace;
  AAnimatableObject* pNear = Spectator(oRace, TVector4(35.0f, 0.0f, 0.0f, 1.0f));
  AAnimatableObject* pFar = Spectator(oRace, TVector4(0.0f, -3.0f, 35.0f, 1.0f));
  oRace.UpdateSpectators();
  EXPECT_TRUE(Shown(pNear)) << "35 away: within range";
  EXPECT_TRUE(Plays(pNear, "idle"));
  EXPECT_FALSE(Shown(pFar)) << "35.13 away (3D)";
  EXPECT_TRUE(Still(pFar));
  EXPECT_EQ(oRace.Fact("spectators"), 1);

  // While the idle plays nothing new is asked; once it is over, a roll
  // below 0.05 cheers.
  EXPECT_EQ(oRace.m_iRolls, 1);
  Frames(oRace, {pNear}, 1.0f);
  EXPECT_EQ(oRace.m_iRolls, 1);
  EXPECT_TRUE(Plays(pNear, "idle"));
  oRace.m_fRoll = 0.049f;
  Frames(oRace, {pNear}, 1.5f);
  EXPECT_EQ(oRace.m_iRolls, 2);
  EXPECT_TRUE(Plays(pNear, "win"));
  EXPECT_EQ(oRace.Fact("cheering"), 1);

  // The player moves on: the near one is stopped and hidden, the other shows.
  oRace.m_vPlayer = TVector4(-1.0f, -3.0f, 1.0f, 1.0f);
  oRace.m_fRoll = 0.05f;
  oRace.UpdateSpectators();
  EXPECT_FALSE(Shown(pNear));
  EXPECT_TRUE(Still(pNear)) << "its animations stopped";
  EXPECT_TRUE(Shown(pFar));
  EXPECT_TRUE(Plays(pFar, "idle")) << "0.05 is not below the chance";
  EXPECT_EQ(oRace.Fact("cheering"), 0);
}

TEST_F(BikeRaceSpectators, OnlyShownSpectatorsReactToAFallAndCheerAtTheEnd)
{
  SpectatorRace oRace;
  AAnimatableObject* pShown = Spectator(oRace, TVector4(10.0f, 0.0f, 0.0f, 1.0f));
  AAnimatableObject* pHidden = Spectator(oRace, TVector4(50.0f, 0.0f, 0.0f, 1.0f));
  Frames(oRace, {pShown, pHidden}, 0.5f);
  oRace.SpectatorsPlay("fall");
  EXPECT_TRUE(pShown->IsAnimationQueued(TPString8("fall"))) << "the idle ends first";
  EXPECT_FALSE(pHidden->IsAnimationQueued(TPString8("fall")));
  EXPECT_EQ(oRace.Fact("reacting"), 1);
  Frames(oRace, {pShown, pHidden}, 0.5f);
  EXPECT_TRUE(Plays(pShown, "fall"));
  EXPECT_TRUE(Still(pHidden));
  EXPECT_EQ(oRace.Fact("reacting"), 1);

  oRace.SpectatorsPlay("win");
  Frames(oRace, {pShown, pHidden}, 0.5f);
  EXPECT_TRUE(Plays(pShown, "win"));
  EXPECT_FALSE(Plays(pHidden, "win"));
}

}  // namespace
