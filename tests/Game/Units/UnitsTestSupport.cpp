/*
 * Records what the unit manager does to test units, and prepares the files, types and managers for
 * it to work on. A test describes types with TypeNode or RoundTypeNode, writes them with
 * WriteUnitTypes, and only then calls MakeManager, which reads that file. Units spawned afterwards
 * as ATestUnit note each update call with its time step in m_aCalls, so a test can compare order
 * and values. LogRecord does the same for log lines.
 */
#include "Game/Units/UnitsTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Units/Core/AUnitFactory.h"
#include "support/TEngineEnvironment.h"
#include "support/TGameServices.h"

using namespace Vorlen;

// Notes the call before the base class runs, so the order in m_aCalls is the order of entry. %g
// keeps the text short: 0.1f gives "components 0.1".
void ATestUnit::UpdateComponents(TFLOAT a_fElapsed)
{
  char szCall[64];
  snprintf(szCall, sizeof(szCall), "components %g", double(a_fElapsed));
  m_aCalls.push_back(szCall);
  AUnit::UpdateComponents(a_fElapsed);
}

// The base class is not called: the test decides through m_bMoves whether the unit counts as
// moved.
TBOOL ATestUnit::UpdateMovement(TFLOAT a_fElapsed)
{
  char szCall[64];
  snprintf(szCall, sizeof(szCall), "movement %g", double(a_fElapsed));
  m_aCalls.push_back(szCall);
  return m_bMoves;
}

// Only notes the call, as OnSpawned does; UpdateComponents and LateUpdate go on to AUnit.
void ATestUnit::Update(TFLOAT a_fDeltaTime)
{
  char szCall[64];
  snprintf(szCall, sizeof(szCall), "update %g", double(a_fDeltaTime));
  m_aCalls.push_back(szCall);
}

void ATestUnit::LateUpdate(TFLOAT a_fDeltaTime)
{
  char szCall[64];
  snprintf(szCall, sizeof(szCall), "late %g", double(a_fDeltaTime));
  m_aCalls.push_back(szCall);
  AUnit::LateUpdate(a_fDeltaTime);
}

void ATestUnit::OnSpawned()
{
  m_aCalls.push_back("spawned");
}

// Type blocks refer to classes by name, as RoundTypeNode does with "ATestHashSteer", so the test
// classes need definitions of their own, each with its parent class.
TDEFINE_CLASS(ATestUnit, AUnit, 0, 1)
TDEFINE_CLASS(ATestVisibleUnit, AVisibleUnit, 0, 1)
TDEFINE_CLASS(ATestHashSteer, AStationarySteer, 0, 1)
TDEFINE_CLASS(ATestBigSteer, ATestHashSteer, 0, 1)

TBOOL ATestHashSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  // A type named "refuses" lets a test see a spawn whose steer fails. The null checks come first,
  // so a steer without a unit or type goes on to the base class.
  if (a_pUnit && a_pUnit->GetUnitType() && a_pUnit->GetUnitType()->GetName() == TPString8("refuses")) return TFALSE;
  return AStationarySteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel);
}

namespace unitstest {

namespace {

// The initialiser registers the environment before main, ahead of the test run as GoogleTest
// requires. GoogleTest then owns the object, so it is not deleted here.
testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new testsupport::TEngineEnvironment("gameunits"));

}  // namespace

LogRecord::LogRecord()
{
  // Lines logged before this point are not recorded, so make the record ahead of the code under
  // test.
  m_oListener.Connect(TUtil::GetLogEmitter(), this, &LogRecord::OnLog, 0);
}

TBOOL LogRecord::OnLog(LogRecord* a_pThis, TUtil*, TUtil::LogEvent* a_pEvent)
{
  a_pThis->m_aLines.emplace_back(a_pEvent->m_eType, a_pEvent->m_szString);
  return TTRUE;
}

// Counts lines, not occurrences: a line holding the text twice counts once, and an empty text
// matches every line.
int LogRecord::Count(const std::string& a_rText) const
{
  int iCount = 0;
  for (const auto& rLine : m_aLines)
    if (rLine.second.find(a_rText) != std::string::npos) iCount++;
  return iCount;
}

int LogRecord::Warnings() const
{
  int iCount = 0;
  for (const auto& rLine : m_aLines)
    if (rLine.first == TUtil::LogType_Warning) iCount++;
  return iCount;
}

// A null name, class or steer leaves that entry out, so incomplete types can be written too. The
// extra entries follow "Unit" at the same level.
PropertyNode TypeNode(const char* a_szName, const char* a_szClass, const char* a_szSteer, Entries a_aExtra)
{
  Entries aUnit;
  if (a_szName) aUnit.push_back({"Name", PropertyNode::String(a_szName)});
  if (a_szClass) aUnit.push_back({"TClass", PropertyNode::String(a_szClass)});
  if (a_szSteer) aUnit.push_back({"Steer", PropertyNode::String(a_szSteer)});
  Entries aType = {{"Unit", PropertyNode::Block(aUnit)}};
  for (auto& rEntry : a_aExtra) aType.push_back(std::move(rEntry));
  return PropertyNode::Block(aType);
}

PropertyNode RoundTypeNode(const char* a_szName, float a_fRadius, const char* a_szClass)
{
  return TypeNode(a_szName, a_szClass, "ATestHashSteer", {{"ASteerTraits", PropertyNode::Block({{"Radius", PropertyNode::Float(a_fRadius)}})}});
}

void WriteFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
{
  const std::filesystem::path oPath(a_rPath);
  // A bare file name has no parent folder, so there is nothing to create.
  if (oPath.has_parent_path()) std::filesystem::create_directories(oPath.parent_path());
  std::ofstream oFile(a_rPath, std::ios::binary | std::ios::trunc);
  oFile.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
}

void RemoveFile(const std::string& a_rPath)
{
  std::error_code oError;
  // The error code form does not throw, and its result is ignored, so the file need not exist.
  std::filesystem::remove(a_rPath, oError);
}

void WriteUnitTypes(const Entries& a_rTypes, bool a_bCompressed)
{
  WriteFile(AUnitManager::UNIT_TYPES_FILE, fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(a_rTypes), a_bCompressed));
}

void UnitsTest::SetUp()
{
  std::error_code oError;
  // Type files left by an earlier run would otherwise be read by the manager.
  std::filesystem::remove_all("Data", oError);
  m_pClasses = std::make_unique<testsupport::TClassInitialisationScope>(&TGetClass(TObject));
  m_pSteers = std::make_unique<ASteerPool>();
  m_pKinematics = std::make_unique<AKinematicsPool>();
  m_pNames = std::make_unique<AUnitNameManager>();
  m_pObstructions = std::make_unique<AKinematicsObstructionManager>();
  // No unit manager is made here, since a test must first write the types it wants read.
  testsupport::TGameServices::Set();
}

void UnitsTest::TearDown()
{
  testsupport::TGameServices::Clear();
  // Null when the test made no manager, which delete accepts. The pools and the name and
  // obstruction managers go after it.
  delete m_pUnits;
  m_pUnits = nullptr;
  m_pObstructions.reset();
  m_pNames.reset();
  m_pKinematics.reset();
  m_pSteers.reset();
  m_pClasses.reset();
  std::error_code oError;
  std::filesystem::remove_all("Data", oError);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

// Call it once in a test: TearDown deletes only the manager held last.
AUnitManager& UnitsTest::MakeManager()
{
  m_pUnits = new AUnitManager;
  EXPECT_TRUE(m_pUnits->Create());
  return *m_pUnits;
}

AUnitType* UnitsTest::Type(const char* a_szName)
{
  return m_pUnits ? m_pUnits->FindUnitType(a_szName) : nullptr;
}

// Needs MakeManager first. A failed spawn is reported with the type's name and still returns null.
AUnit* UnitsTest::Spawn(const char* a_szType, const TVector4& a_rPosition)
{
  AUnit* pUnit = m_pUnits->SpawnUnitByNameAt(a_szType, a_rPosition, TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_NE(pUnit, nullptr) << a_szType;
  return pUnit;
}

ATestUnit* UnitsTest::SpawnTest(const char* a_szType, const TVector4& a_rPosition)
{
  AUnit* pUnit = Spawn(a_szType, a_rPosition);
  // The class is checked before the cast, so a unit of another class gives null instead of a wrong
  // pointer.
  return pUnit && pUnit->IsA(&TGetClass(ATestUnit)) ? static_cast<ATestUnit*>(pUnit) : nullptr;
}

// The pointers are copied out in list order, so a test can destroy units while walking the result.
std::vector<AUnit*> UnitsTest::Units()
{
  std::vector<AUnit*> aUnits;
  AUnitManager::UnitList& rList = m_pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next()) aUnits.push_back(pUnit);
  return aUnits;
}

}  // namespace unitstest
