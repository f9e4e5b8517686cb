// The bee swarm: detection sends a near player to the attack and a far one
// to the alarm; a pollen parameter of -1 never pollinates; an alert swarm
// laps in 20 s; dispersing ends no earlier than its time and only while
// "disperse_lp" plays; an attack on a player off the network returns with
// cue 291 and "swarm_lp"; an attack outside the honey game asks nothing;
// an alert swarm draws through its own method under a red pulse; a swarm on
// its stationary steer carries its model (the view cone follows the model)
// and finds a unit's body through a plain unit pointer.
#include <algorithm>
#include <cmath>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace unitmodels;

namespace {

TEST(ABeeSwarmRules, ANearPlayerIsAttackedAFarOneRaisesTheAlarm)
{
  const struct
  {
    const char* szCase;
    bool bAlert;
    TVector4 vSwarm, vPlayer;
    ABeeSwarm::STATE eState;
  } aCases[] = {
      {"within 5 in x and z", false, TVector4(100, 0, 100, 1), TVector4(103, -40, 104, 1), ABeeSwarm::STATE_ATTACK},
      {"just beyond 5", false, TVector4(100, 0, 100, 1), TVector4(103, 0, 104.1f, 1), ABeeSwarm::STATE_ALARM},
      {"swarm at the origin, player far", false, TVector4(0, 0, 0, 1), TVector4(30, 0, 0, 1), ABeeSwarm::STATE_ALARM},
      {"alert: always attacks", true, TVector4(0, 0, 0, 1), TVector4(30, 0, 0, 1), ABeeSwarm::STATE_ATTACK},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(ABeeSwarm::ChooseOnDetection(rCase.bAlert, rCase.vSwarm, rCase.vPlayer), rCase.eState) << rCase.szCase;
}

TEST(ABeeSwarmRules, TheAlertColourPulsesFromWhiteToRedOnceASecond)
{
  const struct
  {
    float fTime;
    TVector4 vColour;
  } aCases[] = {
      {0.75f, TVector4(1.0f, 1.0f, 1.0f, 1.0f)}, {0.0f, TVector4(0.9f, 0.6f, 0.6f, 1.0f)},
      {0.25f, TVector4(0.8f, 0.2f, 0.2f, 1.0f)}, {1.25f, TVector4(0.8f, 0.2f, 0.2f, 1.0f)},
  };
  for (const auto& rCase : aCases)
  {
    const TVector4 vColour = ABeeSwarm::AlertColour(rCase.fTime);
    EXPECT_NEAR(vColour.x, rCase.vColour.x, 1e-5f) << rCase.fTime;
    EXPECT_NEAR(vColour.y, rCase.vColour.y, 1e-5f) << rCase.fTime;
    EXPECT_NEAR(vColour.z, rCase.vColour.z, 1e-5f) << rCase.fTime;
    EXPECT_EQ(vColour.w, 1.0f);
  }
}

// What the swarm model's own render method saw.
struct SwarmDrawing
{
  void* pData = nullptr;
  TVector4 vLight, vLightRow1, vAmbient;
};
SwarmDrawing* s_pSwarmDrawing = nullptr;

void SwarmDrawnByItsOwnMethod(TModelInstance*, void* a_pData)
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  s_pSwarmDrawing->pData = a_pData;
  s_pSwarmDrawing->vLight = pRender->GetLightColour().AsBasisVector4(0);
  s_pSwarmDrawing->vLightRow1 = pRender->GetLightColour().AsBasisVector4(1);
  TRenderContext* pContext = pRender->GetCurrentContext();
  s_pSwarmDrawing->vAmbient = pContext ? pContext->GetAmbientColour() : TVector4::VEC_ZERO;
}

class ABeeSwarmTest : public UnitModelTest
{
protected:
  ABeeSwarm* Swarm(TModelInstance::t_CustomRenderMethod a_fnOwnMethod = nullptr, void* a_pOwnData = nullptr)
  {
    AUnitType* pType = MakeUnitType("beeswarm", "ABeeSwarm", {"cowtype"});
    auto* pSwarm = pType ? static_cast<ABeeSwarm*>(Spawn(pType)) : nullptr;
    if (a_fnOwnMethod)
      if (TModelInstance* pInstance = EngineInstance(pSwarm)) pInstance->SetCustomRenderMethod(a_fnOwnMethod, a_pOwnData);
    if (pSwarm) pSwarm->Initialise(nullptr, nullptr, nullptr, 3, 4);
    return pSwarm;
  }
  static TModelInstance* EngineInstance(ABeeSwarm* a_pSwarm)
  {
    AAnimatableObject* pObject = a_pSwarm ? a_pSwarm->GetAnimatableObject() : nullptr;
    AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : nullptr;
    TSceneObject* pScene = pInstance ? pInstance->GetSceneObject() : nullptr;
    return pScene ? pScene->GetInstance() : nullptr;
  }
  interactiontest::SoundRequests m_oSound;
};

TEST_F(ABeeSwarmTest, AlertLapsInTwentySecondsAndNoPollenPointNeverStops)
{
  ABeeSwarm* pSwarm = Swarm();
  ASSERT_NE(pSwarm, nullptr);
  EXPECT_EQ(pSwarm->GetPollenParam(), -1.0f);
  pSwarm->SetState(ABeeSwarm::STATE_PATROL);
  for (int i = 0; i < 450; i++)
  {
    pSwarm->UpdateMovement(0.1f);
    ASSERT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_PATROL) << "frame " << i;
  }
  const float fParam = pSwarm->GetPathParam();
  EXPECT_LT(std::min(fParam, 1.0f - fParam), 1e-3f) << "45 s: one lap";

  pSwarm->SetAlert(TTRUE);
  const float fStart = pSwarm->GetPathParam();
  for (int i = 0; i < 100; i++) pSwarm->UpdateMovement(0.1f);
  EXPECT_NEAR(std::fmod(pSwarm->GetPathParam() - fStart + 1.0f, 1.0f), 0.5f, 1e-3f) << "alert: half a lap in 10 s";
}

TEST_F(ABeeSwarmTest, DisperseEndsNoEarlierThanItsTimeAndOnlyWhileItsLoopPlays)
{
  ABeeSwarm* pSwarm = Swarm();
  ASSERT_NE(pSwarm, nullptr);
  pSwarm->SetState(ABeeSwarm::STATE_DISPERSE);
  EXPECT_EQ(pSwarm->GetLoopCue(), ABeeSwarm::CUE_AGITATED);
  pSwarm->UpdateMovement(0.1f);
  EXPECT_EQ(pSwarm->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u) << "no lock-on while dispersing";
  // Neither "disperse_lp" nor "swarm_lp" plays in the test's set: it waits.
  for (int i = 0; i < 60; i++) pSwarm->UpdateMovement(0.1f);
  EXPECT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_DISPERSE);
  EXPECT_GT(pSwarm->GetStateTime(), 4.0f);
}

TEST_F(ABeeSwarmTest, AttackingAPlayerOffTheNetworkReturnsCalmlyWithTheAgitatedCue)
{
  ABeeSwarm* pSwarm = Swarm();
  ASSERT_NE(pSwarm, nullptr);
  m_oSound.m_aLines.clear();
  pSwarm->SetState(ABeeSwarm::STATE_ATTACK);
  EXPECT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_RETURN);
  EXPECT_EQ(pSwarm->GetLoopCue(), ABeeSwarm::CUE_AGITATED);
  EXPECT_STREQ(pSwarm->GetAnimation().GetCString(), "swarm_lp");
  // Outside the honey game the attack step asks nothing and keeps going.
  pSwarm->SetState(ABeeSwarm::STATE_WAIT);
  pSwarm->UpdateMovement(1.1f);
  EXPECT_NE(pSwarm->GetState(), ABeeSwarm::STATE_STING);
}

TEST_F(ABeeSwarmTest, AnAlertSwarmDrawsThroughItsOwnMethodUnderThePulseAndCalmsBack)
{
  SwarmDrawing oDrawing;
  s_pSwarmDrawing = &oDrawing;
  int iOwnData = 0;
  ABeeSwarm* pSwarm = Swarm(&SwarmDrawnByItsOwnMethod, &iOwnData);
  TModelInstance* pInstance = EngineInstance(pSwarm);
  ASSERT_NE(pInstance, nullptr);

  pSwarm->SetAlert(TTRUE);
  ASSERT_EQ(pInstance->GetCustomRenderMethod(), &ABeeSwarm::RenderAlert);
  const TMatrix44 oLightBefore = Renderer()->GetLightColour();
  pInstance->GetCustomRenderMethod()(pInstance, pInstance->GetCustomRenderUserData());
  EXPECT_EQ(oDrawing.pData, &iOwnData);
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  const TVector4 vPulse = ABeeSwarm::AlertColour(pScheduler ? pScheduler->GetTotalTime() : 0.0f);
  EXPECT_TRUE(oDrawing.vLight == vPulse) << oDrawing.vLight.x << " " << oDrawing.vLight.y;
  EXPECT_TRUE(oDrawing.vLightRow1 == TVector4::VEC_ZERO);
  if (Renderer()->GetCurrentContext())
  {
    EXPECT_TRUE(oDrawing.vAmbient == vPulse);
  }
  for (int i = 0; i < 4; i++) EXPECT_TRUE(Renderer()->GetLightColour().AsBasisVector4(i) == oLightBefore.AsBasisVector4(i)) << "row " << i;

  pSwarm->SetAlert(TFALSE);
  EXPECT_EQ(pInstance->GetCustomRenderMethod(), &SwarmDrawnByItsOwnMethod);
  EXPECT_EQ(pInstance->GetCustomRenderUserData(), &iOwnData);
  // A reset of an alert swarm gives the model its own method back too.
  pSwarm->SetAlert(TTRUE);
  pSwarm->Reset();
  EXPECT_FALSE(pSwarm->IsAlert());
  EXPECT_EQ(pInstance->GetCustomRenderMethod(), &SwarmDrawnByItsOwnMethod);
  s_pSwarmDrawing = nullptr;
}

TEST_F(ABeeSwarmTest, TheSwarmCarriesItsModelAndFindsABodyThroughAPlainUnit)
{
  ABeeSwarm* pSwarm = Swarm();
  ASSERT_NE(pSwarm, nullptr);
  ASSERT_NE(pSwarm->GetModelInstance(), nullptr);
  // Hovering on its stationary steer, moved by the game: the model follows.
  pSwarm->GetSteer()->SetPosition(TVector4(5.0f, -1.0f, 7.0f, 1.0f));
  pSwarm->GetSteer()->SetDirection(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  pSwarm->UpdateMovement(0.1f);
  TVector4 vModel;
  pSwarm->GetModelInstance()->GetPosition(vModel);
  EXPECT_NEAR(vModel.x, 5.0f, 1e-4f);
  EXPECT_NEAR(vModel.y, -1.0f, 1e-4f);
  EXPECT_NEAR(vModel.z, 7.0f, 1e-4f);

  // The player is asked for as a plain unit; its body is its visible unit's.
  AUnitType* pType = MakeUnitType("swarmtarget", "ACharacterUnit", {"cowtype"},
                                  {{"AUnitCollisionComponentData", PropertyBlock().Add("CollisionRadius", PropertyValue::Float(0.4f))}});
  AUnit* pTarget = pType ? Spawn(pType, TVector4(1.0f, 0.0f, 1.0f, 1.0f)) : nullptr;
  ASSERT_NE(pTarget, nullptr);
  ACollisionObject* pBody = static_cast<AVisibleUnit*>(pTarget)->GetCollisionObject();
  ASSERT_NE(pBody, nullptr);
  EXPECT_EQ(ABeeSwarm::GetBody(pTarget), pBody);
  EXPECT_EQ(ABeeSwarm::GetBody(nullptr), nullptr);
}

}  // namespace
