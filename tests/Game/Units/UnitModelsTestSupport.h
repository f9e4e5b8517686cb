// The tests of units with models run on the asset tests' engine and
// renderer, with the animatable-object manager and the test model
// "data/models/cow.kvz" (bones "Root", "Spine", "Hand"; sequences "Walk",
// "Run", "Idle", "Blink", "Wave", "Jump"). UnitModelTest adds what units
// need (steer and kinematics pools, the unit manager with its component
// managers, shadows, cameras, the sequence controller) and the
// animatable-object types "cowtype" (named animations "wave" and "idle_lp")
// and "hat".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Cameras/ACameraManager.h"
#include "FX/AAniEffectManager.h"
#include "FX/AParticleEffectManager.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Render/AShadowManager.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"
#include "support/TClassInitialisationScope.h"

class AUnitManager;
class AUnitType;

namespace unitmodels {

using namespace Vorlen;
using fixtures::PropertyBlock;
using fixtures::PropertyValue;

class UnitModelTest : public animtest::ObjectTest
{
protected:
  void SetUp() override;
  void TearDown() override;
  // Files the test's own models need, written before the managers are
  // made (the camera manager loads its rigs then).
  virtual void WriteModelFiles() {}

  // A unit type of the class with the "Animations" model names and the
  // extra blocks (key, block).
  AUnitType* MakeUnitType(const char* a_szName, const char* a_szClass, const std::vector<std::string>& a_rModels,
                          const std::vector<std::pair<std::string, PropertyBlock>>& a_rExtra = {});
  // A unit of the type at the place, with the model index.
  AUnit* Spawn(AUnitType* a_pType, const TVector4& a_rPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f), TINT32 a_iModelIndex = -1);

  std::unique_ptr<testsupport::TClassInitialisationScope> m_pClasses;
  AAnimatableObjectType* m_pCowType = nullptr;
  AAnimatableObjectType* m_pHatType = nullptr;
  std::unique_ptr<ASteerPool> m_pSteers;
  std::unique_ptr<AKinematicsPool> m_pKinematics;
  std::unique_ptr<AShadowManager> m_pShadows;
  std::unique_ptr<ACameraManager> m_pCameras;
  std::unique_ptr<ASSeqController> m_pSequences;
  std::unique_ptr<AAniEffectManager> m_pEffects;
  // The effects face: it reaches the animated effects, as in the game.
  std::unique_ptr<AParticleEffectManager> m_pParticles;
  AUnitManager* m_pUnits = nullptr;
};

}  // namespace unitmodels
