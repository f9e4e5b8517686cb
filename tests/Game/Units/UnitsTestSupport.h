// The unit model's tests run inside one engine (log file, file manager, a
// pooled-string pool) in a temporary folder. Unit types come from resource
// files the tests write with the fixture writers; UnitsTest gives each test
// the pools and managers units need and fails it on any assertion report it
// did not take back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"
#include "support/TAssertCounter.h"
#include "support/TClassInitialisationScope.h"

// A unit that records its update calls and reports a move as told.
class ATestUnit : public AUnit
{
  TDECLARE_CLASS(ATestUnit, AUnit)

public:
  void UpdateComponents(Vorlen::TFLOAT a_fElapsed) override;
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fElapsed) override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  void LateUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnSpawned() override;

  // "components 0.11", "movement 0.11", "update 0.1", "late 0.1", "spawned"
  std::vector<std::string> m_aCalls;
  Vorlen::TBOOL m_bMoves = TTRUE;
};

// A unit with a model's interface and no model.
class ATestVisibleUnit : public AVisibleUnit
{
  TDECLARE_CLASS(ATestVisibleUnit, AVisibleUnit)

public:
  void SetVisible(Vorlen::TBOOL a_bVisible) override { m_bVisible = a_bVisible; }
  Vorlen::TBOOL IsVisible() override { return m_bVisible; }
  AModelInstance* GetModelInstance() override { return TNULL; }
  void SetScale(Vorlen::TFLOAT) override {}
  void UpdateBounds() override {}

  Vorlen::TBOOL m_bVisible = TTRUE;
};

// A still steer whose hash radius is its radius (the traits' "Radius").
class ATestHashSteer : public AStationarySteer
{
  TDECLARE_CLASS(ATestHashSteer, AStationarySteer)

public:
  Vorlen::TFLOAT GetHashRadius() override { return GetRadius(); }
  // Refuses to start when the unit's type is named "refuses".
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
};

// The same steer in a size that takes one of the steer pool's large slots.
class ATestBigSteer : public ATestHashSteer
{
  TDECLARE_CLASS(ATestBigSteer, ATestHashSteer)

public:
  Vorlen::TUINT8 m_aPadding[ASteerPool::LARGE_STEER_SIZE] = {};
};

namespace unitstest {

using fixtures::PropertyNode;
typedef std::vector<std::pair<std::string, PropertyNode>> Entries;

// Every log line from its creation.
class LogRecord
{
public:
  LogRecord();
  int Count(const std::string& a_rText) const;
  bool Saw(const std::string& a_rText) const { return Count(a_rText) > 0; }
  int Warnings() const;
  std::vector<std::pair<Vorlen::TUtil::LogType, std::string>> m_aLines;

private:
  static Vorlen::TBOOL OnLog(LogRecord* a_pThis, Vorlen::TUtil*, Vorlen::TUtil::LogEvent* a_pEvent);
  Vorlen::TListener<LogRecord, Vorlen::TUtil, Vorlen::TUtil::LogEvent> m_oListener;
};

// A type block: "Unit" with the name, the class and the steer (each left out
// when null), then the extra entries.
PropertyNode TypeNode(const char* a_szName, const char* a_szClass = "ATestUnit", const char* a_szSteer = "ATestHashSteer",
                      Entries a_aExtra = {});
// The same with steer traits of the radius.
PropertyNode RoundTypeNode(const char* a_szName, float a_fRadius, const char* a_szClass = "ATestUnit");

// Files relative to the test folder (folders made as needed).
void WriteFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes);
void RemoveFile(const std::string& a_rPath);
// The unit-type file of these entries of "Main".
void WriteUnitTypes(const Entries& a_rTypes, bool a_bCompressed = false);

class UnitsTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A unit manager made as the game makes it: it reads the unit-type file
  // written before (if any).
  AUnitManager& MakeManager();
  AUnitType* Type(const char* a_szName);
  // A unit of the type at the place; the test fails when it is not made.
  AUnit* Spawn(const char* a_szType, const Vorlen::TVector4& a_rPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ATestUnit* SpawnTest(const char* a_szType, const Vorlen::TVector4& a_rPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  std::vector<AUnit*> Units();

  testsupport::TAssertCounter m_oAsserts;
  LogRecord m_oLog;
  std::unique_ptr<testsupport::TClassInitialisationScope> m_pClasses;
  std::unique_ptr<ASteerPool> m_pSteers;
  std::unique_ptr<AKinematicsPool> m_pKinematics;
  std::unique_ptr<AUnitNameManager> m_pNames;
  std::unique_ptr<AKinematicsObstructionManager> m_pObstructions;
  AUnitManager* m_pUnits = nullptr;
};

inline Vorlen::TVector4 Point(float a_fX, float a_fY, float a_fZ)
{
  return Vorlen::TVector4(a_fX, a_fY, a_fZ, 1.0f);
}

}  // namespace unitstest
