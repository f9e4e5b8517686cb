// Shared by the animation tests: a skeleton of a few sequences (built into a
// resource file and instanced without a model), property blocks written to
// files and read back as the game reads them, named-animation blocks, a
// frame step for the skeleton instance, and the model of that skeleton for
// the animatable-object types.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Game/Assets/AssetTestSupport.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "File/TKVZ.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "support/TClassInitialisationScope.h"

class AAnimatableObject;
class AAnimatableObjectManager;
class AAnimatableObjectType;
class ARandom;
class ASteerPool;
class AUnit;

// A steer told where it is, how fast it goes (negative: backwards), in which
// gait and with which tilt, through its three-dimensional kinematics.
class ATestWalkerSteer : public ACommonSteer
{
  TDECLARE_CLASS(ATestWalkerSteer, ACommonSteer)

public:
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }
  ASteerKinematics* GetKinematics() override { return &m_oKinematics; }
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL GetModelTilt(Vorlen::TFLOAT& a_rfPitch, Vorlen::TFLOAT& a_rfRoll) override;
  Vorlen::TBOOL UpdateMovementAnimation(AAnimatableObject*, Vorlen::TFLOAT) override { return m_bAnimatesItself; }
  // The gait given to Move, or else the steer's own class from the speed
  // given to Accelerate.
  Vorlen::TINT32 UpdateSpeedClass() override { return m_bOwnSpeedClass ? ACommonSteer::UpdateSpeedClass() : m_iSpeedClass; }
  Vorlen::TFLOAT GetAestheticSpeed() override { return m_bOwnSpeedClass ? m_fAestheticSpeed : ACommonSteer::GetAestheticSpeed(); }

  void Move(Vorlen::TINT32 a_iGait, Vorlen::TFLOAT a_fSignedSpeed)
  {
    m_bOwnSpeedClass = TFALSE;
    m_iSpeedClass = a_iGait;
    m_oKinematics.SetSpeed(a_fSignedSpeed);
  }
  void Accelerate(Vorlen::TFLOAT a_fSpeed)
  {
    m_bOwnSpeedClass = TTRUE;
    m_fAestheticSpeed = a_fSpeed;
    m_oKinematics.SetSpeed(a_fSpeed);
  }

  ASteerKinematics3D m_oKinematics;
  // Pitch 0.3 and roll -0.2 when set.
  Vorlen::TBOOL m_bTilt = TFALSE;
  Vorlen::TBOOL m_bAnimatesItself = TFALSE;
  Vorlen::TBOOL m_bOwnSpeedClass = TFALSE;
  Vorlen::TFLOAT m_fAestheticSpeed = 0.0f;
};

namespace animtest {

using namespace Vorlen;
using fixtures::PropertyBlock;
using fixtures::PropertyValue;

// The sequences of the test skeleton, by index.
enum Sequence
{
  SEQ_Walk,   // 1 s
  SEQ_Run,    // 1 s
  SEQ_Idle,   // 2 s
  SEQ_Blink,  // 0.5 s, overlay
  SEQ_Wave,   // 1 s
  SEQ_Jump,   // 1 s
  SEQ_NUMOF
};

// Bones "Root", "Spine" (0, 1, 0) and "Hand" (0, 0, 1 from the spine); the
// sequences above, all looping in the skeleton.
fixtures::Skeleton TestSkeleton();
// A skinned model of that skeleton with a mesh count of its own.
fixtures::Model TestModel(uint32_t a_uiMeshes = 1);
// The test skeleton with more sequences (name, overlay; 1 s each, looping)
// and more bones under "Spine" (each one unit further along x).
fixtures::Model TestModelWith(const std::vector<std::pair<std::string, bool>>& a_rSequences, const std::vector<std::string>& a_rBones = {});

// A named animation block: "Name", "ExportedName" and the extras.
PropertyBlock Anim(const std::string& a_rName, const std::string& a_rExported, const PropertyBlock& a_rExtras = PropertyBlock());
// A breakpoint block of the kind at a time, with the extras.
PropertyBlock Breakpoint(const std::string& a_rType, float a_fTime, const PropertyBlock& a_rExtras = PropertyBlock());
// A transition block from one source or from several.
PropertyBlock Link(const std::vector<std::string>& a_rFrom, const std::string& a_rTo, const PropertyBlock& a_rExtras = PropertyBlock());
// Joins blocks: the properties of the first, then of the second.
PropertyBlock operator+(const PropertyBlock& a_rA, const PropertyBlock& a_rB);

class AnimationTest : public assettest::AssetTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // The block written to a file of its own and read back; valid while the
  // test runs.
  const PBProperties* Load(const PropertyBlock& a_rBlock);
  // A set read from a set block against the test skeleton.
  ANamedAnimationSet* LoadSet(const PropertyBlock& a_rSetBlock);
  // The next frame: the skeleton instance's clocks move on by the time.
  void StepSkeleton(TFLOAT a_fDeltaTime);
  // A frame of the interface: the skeleton, then the interface; the events
  // as "started walk", "ended walk", "bp walk 0.25 late 0.05".
  std::vector<std::string> Frame(AVorlenAnimationInterface& a_rInterface, TFLOAT a_fDeltaTime);
  static std::string Describe(const AVorlenAnimationInterface::AnimEventList& a_rEvents);

  TSkeleton* m_pSkeleton = nullptr;
  TSkeletonInstance* m_pSkeletonInstance = nullptr;

private:
  std::vector<std::unique_ptr<TKVZ>> m_aFiles;
  std::unique_ptr<TKVZ> m_pSkeletonFile;
  std::vector<TObjectRef<ANamedAnimationSet>> m_aSets;
};

// With the animatable-object manager, the game's random source and the test
// model "data/models/cow.kvz" (the test skeleton, two meshes).
class ObjectTest : public AnimationTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A type read through the manager from its description (a bunch with
  // a_bBunch), without sound breakpoints.
  AAnimatableObjectType* MakeType(const char* a_szName, const PropertyBlock& a_rDescription, bool a_bBunch = false);
  AAnimatableObject* MakeObject(AAnimatableObjectType* a_pType, TUINT8 a_uiFlags = 0);

  AAnimatableObjectManager* m_pObjects = nullptr;
  ARandom* m_pRandom = nullptr;
};

// Units in the world as far as the controllers read them: a steer pool,
// unit types with a steer class and steer traits, and animated units whose
// body is an animatable object of a type.
class UnitTest : public ObjectTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A unit type of that steer class, with the traits' block.
  AUnitType* MakeUnitType(const char* a_szName, const char* a_szSteer, const PropertyBlock& a_rTraits = PropertyBlock());
  // An animated unit of the unit type whose body is a new object of the
  // object type; spawned at the origin facing +Z.
  AUnit* MakeUnit(AUnitType* a_pUnitType, AAnimatableObjectType* a_pBodyType);
  // A walker (unit type "<name>", steer ATestWalkerSteer) whose body
  // ("<name>body", the cow model, the set "default") has a character
  // controller.
  AUnit* MakeCharacter(const char* a_szName);
  // The unit's body.
  static AAnimatableObject* Body(AUnit* a_pUnit);
  // The next frame of one object: its skeleton's clock, then its update.
  void Step(AAnimatableObject* a_pObject, TFLOAT a_fDeltaTime);
  static TBOOL Plays(AAnimatableObject* a_pObject, const char* a_szName);

  std::unique_ptr<testsupport::TClassInitialisationScope> m_pClasses;
  ASteerPool* m_pSteers = nullptr;
  AKinematicsPool* m_pKinematics = nullptr;
  AUnitManager* m_pUnits = nullptr;
};

}  // namespace animtest
