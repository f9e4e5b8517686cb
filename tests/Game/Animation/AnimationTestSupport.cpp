/*
 * Builds the surroundings the animation tests run in and turns their results into text. Property
 * blocks and a small skeleton or model are written to files and loaded back, so tests use data
 * that has passed through the loader. The fixtures stack up: AnimationTest has a skeleton instance
 * and animation sets, ObjectTest adds a model and the object manager, and UnitTest adds classes,
 * pools and the unit manager. SetUp goes from the base upwards and TearDown in the opposite order,
 * clearing the game services before anything they may refer to is deleted.
 */
#include "Game/Animation/AnimationTestSupport.h"

#include <cstdio>

#include "ARandom.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Fixtures/KVZWriter.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitProxy.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TSystemManager.h"
#include "support/TGameServices.h"

// Makes the class known to the class system; MakeCharacter refers to it by this name as a string.
TDEFINE_CLASS(ATestWalkerSteer, ACommonSteer, 0, 1)

using namespace Vorlen;

TBOOL ATestWalkerSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  // Position and facing are put into the kinematics before the base class initialises, so they are
  // already in place when it runs.
  m_oKinematics.SetPosition(a_rPosition);
  m_oKinematics.SetFacing(a_rDirection);
  return ACommonSteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel);
}

// Gives a fixed tilt that a test can switch on with m_bTilt. While it is off, the result is false
// and the two outputs are left untouched.
TBOOL ATestWalkerSteer::GetModelTilt(TFLOAT& a_rfPitch, TFLOAT& a_rfRoll)
{
  if (!m_bTilt) return TFALSE;
  a_rfPitch = 0.3f;
  a_rfRoll = -0.2f;
  return TTRUE;
}

namespace animtest {

fixtures::Skeleton TestSkeleton()
{
  fixtures::Skeleton oSkeleton;
  // The second field is the parent's index, -1 for none: Hand hangs from Spine and Spine from
  // Root.
  oSkeleton.oBones = {{"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
                      {"Spine", 0, TQuaternion::IDENTITY, {0.0f, 1.0f, 0.0f}},
                      {"Hand", 1, TQuaternion::IDENTITY, {0.0f, 0.0f, 1.0f}}};
  oSkeleton.iAnimationSlots = 8;
  // Tests rely on these lengths: Idle lasts 2.0 s, Blink 0.5 s and the others 1.0 s. The 1 after
  // Blink's name sets it apart as an overlay.
  oSkeleton.oSequences = {{"Walk", 0, 0, 1.0f, {}}, {"Run", 0, 0, 1.0f, {}}, {"Idle", 0, 0, 2.0f, {}},
                          {"Blink", 1, 0, 0.5f, {}}, {"Wave", 0, 0, 1.0f, {}}, {"Jump", 0, 0, 1.0f, {}}};
  return oSkeleton;
}

fixtures::Model TestModel(uint32_t a_uiMeshes)
{
  fixtures::Model oModel = assettest::SkinModel(a_uiMeshes, "hide", "cow.tga");
  oModel.oSkeleton = std::make_pair(fixtures::KeyWindow{}, TestSkeleton());
  oModel.oLODs[0].afSphere[3] = 2.0f;
  return oModel;
}

fixtures::Model TestModelWith(const std::vector<std::pair<std::string, bool>>& a_rSequences, const std::vector<std::string>& a_rBones)
{
  fixtures::Model oModel = TestModel();
  fixtures::Skeleton& rSkeleton = oModel.oSkeleton->second;
  // Twice the slots of the plain test skeleton, for tests that bring in more sequences.
  rSkeleton.iAnimationSlots = 16;
  // Extra bones hang from bone 1, Spine, at x = 1, 2, 3 and so on, so no two of them share a
  // place.
  for (size_t i = 0; i < a_rBones.size(); i++)
    rSkeleton.oBones.push_back({a_rBones[i], 1, TQuaternion::IDENTITY, {float(i + 1), 0.0f, 0.0f}});
  // A true flag gives the same 1 that marks Blink. The new sequences come after the six existing
  // ones, whose indices therefore stay as they are.
  for (const auto& rSequence : a_rSequences) rSkeleton.oSequences.push_back({rSequence.first, uint16_t(rSequence.second ? 1 : 0), 0, 1.0f, {}});
  return oModel;
}

// Appends and does not merge: a name present on both sides ends up in the result twice, in order.
// Animations with several breakpoints depend on repeated names being kept.
PropertyBlock operator+(const PropertyBlock& a_rA, const PropertyBlock& a_rB)
{
  PropertyBlock oResult = a_rA;
  for (const auto& rProperty : a_rB.oProperties) oResult.oProperties.push_back(rProperty);
  return oResult;
}

// a_rName is what tests pass to Play, and a_rExported picks the skeleton's sequence, such as
// "Walk". The extras follow those two properties.
PropertyBlock Anim(const std::string& a_rName, const std::string& a_rExported, const PropertyBlock& a_rExtras)
{
  PropertyBlock oBlock;
  oBlock.Add("Name", PropertyValue::String(a_rName)).Add("ExportedName", PropertyValue::String(a_rExported));
  return oBlock + a_rExtras;
}

PropertyBlock Breakpoint(const std::string& a_rType, float a_fTime, const PropertyBlock& a_rExtras)
{
  PropertyBlock oBlock;
  oBlock.Add("Type", PropertyValue::String(a_rType)).Add("Time", PropertyValue::Float(a_fTime));
  return oBlock + a_rExtras;
}

PropertyBlock Link(const std::vector<std::string>& a_rFrom, const std::string& a_rTo, const PropertyBlock& a_rExtras)
{
  PropertyBlock oBlock;
  // One source is written as a plain string and several as a list of strings, so tests can feed
  // the reader both forms.
  oBlock.Add("LinkFrom", a_rFrom.size() == 1 ? PropertyValue::String(a_rFrom[0]) : PropertyValue::Strings(a_rFrom));
  oBlock.Add("LinkTo", PropertyValue::String(a_rTo));
  return oBlock + a_rExtras;
}

void AnimationTest::SetUp()
{
  AssetTest::SetUp();
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  const fixtures::SkeletonLayout oLayout = fixtures::AddSkeleton(rSection, TestSkeleton());
  // The symbol name has to match the one given to FromKVZ below.
  oWriter.AddSymbol("Skeleton", rSection, oLayout.uiRecord);
  assettest::WriteFile("skeleton.kvz", oWriter);
  m_pSkeletonFile = std::make_unique<TKVZ>();
  ASSERT_EQ(m_pSkeletonFile->Load("skeleton.kvz", 0), TKVZ::LOAD_OK);
  m_pSkeleton = TSkeleton::FromKVZ(*m_pSkeletonFile, "Skeleton");
  ASSERT_NE(m_pSkeleton, nullptr);
  m_pSkeletonInstance = m_pSkeleton->CreateInstance(TTRUE);
  ASSERT_NE(m_pSkeletonInstance, nullptr);
  testsupport::TGameServices::Set();
}

void AnimationTest::TearDown()
{
  testsupport::TGameServices::Clear();
  // Sets go first, since they were created from the skeleton and from properties in the loaded
  // files. The instance follows, and then the file its skeleton came from.
  m_aSets.clear();
  TSkeletonInstance::Delete(m_pSkeletonInstance);
  m_pSkeletonInstance = nullptr;
  m_pSkeletonFile.reset();
  m_aFiles.clear();
  AssetTest::TearDown();
}

const PBProperties* AnimationTest::Load(const PropertyBlock& a_rBlock)
{
  // Numbered by the files loaded so far: block0.kvz, block1.kvz and so on, so blocks within one
  // test don't overwrite one another.
  const std::string oName = "block" + std::to_string(m_aFiles.size()) + ".kvz";
  assettest::WriteProperties(oName, a_rBlock);
  // The fixture keeps the file until TearDown because the properties returned come out of it.
  // Callers must not hold them longer than that.
  m_aFiles.push_back(std::make_unique<TKVZ>());
  if (m_aFiles.back()->Load(oName.c_str(), 0) != TKVZ::LOAD_OK) return nullptr;
  return PBProperties::GetMainFromKVZ(*m_aFiles.back());
}

ANamedAnimationSet* AnimationTest::LoadSet(const PropertyBlock& a_rSetBlock)
{
  // The set block inside a type block, as the type reader gives it.
  PropertyBlock oType;
  oType.Add("NamedAnimationSet", PropertyValue::Block(a_rSetBlock));
  const PBProperties* pType = Load(oType);
  if (!pType) return nullptr;
  ANamedAnimationSet* pSet = new ANamedAnimationSet;
  // Handed to the fixture before Create runs, so the set has an owner from the start and callers
  // must not delete it.
  m_aSets.emplace_back(pSet);
  pSet->Create(pType->GetProperty("NamedAnimationSet")->GetProperties(), m_pSkeleton);
  return pSet;
}

// Stands in for the engine's frame: counts it on the system timer, then moves the animations on.
// It does not touch the interface, which has to be updated afterwards.
void AnimationTest::StepSkeleton(TFLOAT a_fDeltaTime)
{
  g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
  m_pSkeletonInstance->UpdateTime(a_fDeltaTime);
}

// Joins the events with ", " in list order, for example "started walk, bp walk 0.20 late 0.30".
// Frame splits at the same separator, so the two must be changed together.
std::string AnimationTest::Describe(const AVorlenAnimationInterface::AnimEventList& a_rEvents)
{
  std::string oText;
  for (TINT32 i = 0; i < a_rEvents.GetNumEvents(); i++)
  {
    const AVorlenAnimationInterface::AnimEvent& rEvent = a_rEvents.GetEvent(i);
    if (!oText.empty()) oText += ", ";
    switch (rEvent.m_eType)
    {
    case AVorlenAnimationInterface::ANIMEVENT_STARTED: oText += "started "; break;
    case AVorlenAnimationInterface::ANIMEVENT_ENDED: oText += "ended "; break;
    case AVorlenAnimationInterface::ANIMEVENT_BREAKPOINT: oText += "bp "; break;
    default: oText += "? "; break;
    }
    oText += rEvent.m_strName.GetString();
    if (rEvent.m_eType == AVorlenAnimationInterface::ANIMEVENT_BREAKPOINT && rEvent.m_pBreakpoint)
    {
      char acBuffer[64];
      // Two decimals hide float rounding, so that a lateness of 0.29999998 compares equal to the
      // expected 0.30.
      std::snprintf(acBuffer, sizeof(acBuffer), " %.2f late %.2f", rEvent.m_pBreakpoint->GetTime(), rEvent.m_fLateness);
      oText += acBuffer;
    }
  }
  return oText;
}

std::vector<std::string> AnimationTest::Frame(AVorlenAnimationInterface& a_rInterface, TFLOAT a_fDeltaTime)
{
  // The skeleton has to move first: the interface compares the new animation times with those it
  // saw last.
  StepSkeleton(a_fDeltaTime);
  AVorlenAnimationInterface::AnimEventList oEvents;
  a_rInterface.Update(a_fDeltaTime, oEvents);
  std::vector<std::string> oResult;
  const std::string oText = Describe(oEvents);
  size_t uiStart = 0;
  // The text does not change in the loop, so this test just skips it when there were no events,
  // which gives an empty vector. Otherwise the break after the last piece ends it. For "ended
  // walk, started run" the separator is found at 10 and the next piece starts at 12.
  while (!oText.empty())
  {
    const size_t uiEnd = oText.find(", ", uiStart);
    oResult.push_back(oText.substr(uiStart, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart));
    if (uiEnd == std::string::npos) break;
    uiStart = uiEnd + 2;
  }
  return oResult;
}

void ObjectTest::SetUp()
{
  AnimationTest::SetUp();
  // Written before a type is made, since MakeCharacter's body refers to this model as "cow".
  assettest::WriteModel("data/models/cow.kvz", TestModel(2));
  m_pObjects = new AAnimatableObjectManager;
  m_pRandom = new ARandom;
  testsupport::TGameServices::Set();
}

void ObjectTest::TearDown()
{
  testsupport::TGameServices::Clear();
  delete m_pObjects;
  m_pObjects = nullptr;
  delete m_pRandom;
  m_pRandom = nullptr;
  AnimationTest::TearDown();
}

AAnimatableObjectType* ObjectTest::MakeType(const char* a_szName, const PropertyBlock& a_rDescription, bool a_bBunch)
{
  PropertyBlock oMain;
  // The property's name decides whether the block is read as a single type or as a bunch.
  oMain.Add(a_bBunch ? "AnimatableObjectTypeBunch" : "AnimatableObjectType", PropertyValue::Block(a_rDescription));
  const PBProperties* pMain = Load(oMain);
  if (!pMain || !m_pObjects->LoadAnimatableObjectType(a_szName, pMain, TTRUE)) return nullptr;
  // Takes the last type in the manager's list as the one just loaded. The pointer is a plain one,
  // and the manager keeps the type.
  return m_pObjects->GetTypes().Back().operator->();
}

AAnimatableObject* ObjectTest::MakeObject(AAnimatableObjectType* a_pType, TUINT8 a_uiFlags)
{
  // The null stands where MakeUnit passes its unit: this object belongs to none.
  return m_pObjects->CreateAnimatableObject(a_pType, nullptr, a_uiFlags);
}

// An animated unit whose model is its body's.
}  // namespace animtest

// An animated unit whose model instance is its body's.
class ATestAnimatedUnit : public AAnimatedUnit
{
  TDECLARE_CLASS(ATestAnimatedUnit, AAnimatedUnit)

public:
  AModelInstance* GetModelInstance() override
  {
    AAnimatableObject* pBody = GetAnimatableObject();
    // A unit has no body between being spawned and MakeUnit's SetAnimatableObject, so null is a
    // normal answer here.
    return pBody ? pBody->GetModelInstance().Get() : TNULL;
  }
};

// Lets unit data name the class as a string, as MakeUnitType does in its TClass property.
TDEFINE_CLASS(ATestAnimatedUnit, AAnimatedUnit, 0, 1)

namespace animtest {

void UnitTest::SetUp()
{
  ObjectTest::SetUp();
  // Classes are initialised before the pools and the manager exist, and the scope is released
  // after them in TearDown.
  m_pClasses = std::make_unique<testsupport::TClassInitialisationScope>(&TGetClass(TObject));
  m_pSteers = new ASteerPool;
  m_pKinematics = new AKinematicsPool;
  m_pUnits = new AUnitManager;
  m_pUnits->Create();
  testsupport::TGameServices::Set();
}

void UnitTest::TearDown()
{
  testsupport::TGameServices::Clear();
  // The manager despawns and frees its units.
  delete m_pUnits;
  m_pUnits = nullptr;
  // The pools go after the manager, because the units it frees on deletion may still give things
  // back to them.
  delete m_pKinematics;
  m_pKinematics = nullptr;
  delete m_pSteers;
  m_pSteers = nullptr;
  m_pClasses.reset();
  ObjectTest::TearDown();
}

AUnitType* UnitTest::MakeUnitType(const char* a_szName, const char* a_szSteer, const PropertyBlock& a_rTraits)
{
  PropertyBlock oUnit;
  // Units of such a type are ATestAnimatedUnit, which is what the casts in MakeUnit and Body count
  // on.
  oUnit.Add("Name", PropertyValue::String(a_szName)).Add("Steer", PropertyValue::String(a_szSteer)).Add("TClass", PropertyValue::String("ATestAnimatedUnit"));
  PropertyBlock oType;
  oType.Add("Unit", PropertyValue::Block(oUnit));
  oType.Add("ASteerTraits", PropertyValue::Block(a_rTraits));
  return m_pUnits->GetUnitFactory()->AddUnitType(a_szName, Load(oType));
}

AUnit* UnitTest::MakeUnit(AUnitType* a_pUnitType, AAnimatableObjectType* a_pBodyType)
{
  // Spawned at the origin, facing along +z. A failed spawn gives null before a body is created.
  AUnit* pUnit = m_pUnits->SpawnUnitAt(a_pUnitType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  if (!pUnit) return nullptr;
  AAnimatableObject* pBody = m_pObjects->CreateAnimatableObject(a_pBodyType, pUnit, 0);
  pBody->SetVisible(TTRUE, TFALSE);
  // A static_cast makes no check at run time, so a_pUnitType must lead to a class derived from
  // AAnimatedUnit.
  static_cast<AAnimatedUnit*>(pUnit)->SetAnimatableObject(pBody);
  return pUnit;
}

AUnit* UnitTest::MakeCharacter(const char* a_szName)
{
  PropertyBlock oSet;
  // The set has a name but no animations; a test that needs some has to build its own body type.
  oSet.Add("Name", PropertyValue::String("default"));
  PropertyBlock oBody;
  oBody.Add("Model", PropertyValue::String("cow"));
  oBody.Add("NamedAnimationSet", PropertyValue::Block(oSet));
  oBody.Add("AnimControllerType", PropertyValue::Block(PropertyBlock().Add("Type", PropertyValue::String("ACharacterAnimControllerType"))));
  // Derived from the unit's name, so characters with different names get different body types:
  // "guard" gives "guardbody".
  const std::string oBodyName = std::string(a_szName) + "body";
  return MakeUnit(MakeUnitType(a_szName, "ATestWalkerSteer"), MakeType(oBodyName.c_str(), oBody));
}

AAnimatableObject* UnitTest::Body(AUnit* a_pUnit)
{
  return static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
}

// Does for an object what Frame does for a bare interface: time first, then the update. Each call
// counts a frame, so stepping two objects in turn advances the frame count by two.
void UnitTest::Step(AAnimatableObject* a_pObject, TFLOAT a_fDeltaTime)
{
  g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
  a_pObject->GetModelInstance()->GetSkeletonInstance()->UpdateTime(a_fDeltaTime);
  a_pObject->Update(a_fDeltaTime);
}

TBOOL UnitTest::Plays(AAnimatableObject* a_pObject, const char* a_szName)
{
  return a_pObject->GetAnimationInterface().IsAnimationPlaying(TPString8(a_szName), TFALSE);
}

}  // namespace animtest
