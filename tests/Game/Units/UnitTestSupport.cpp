/*
 * Turns lists of named values into binary property trees and uses them to make unit types and
 * units in a small world. A BlockBuilder collects entries, and Build writes them to the heap as
 * name and value pairs, with nested blocks built recursively. MakeUnitType parses such a tree into
 * a type of its own, while UnitWorld::MakeType gives it to the unit factory, whose types
 * UnitWorld::Spawn can use. The world creates its pools before the unit manager and deletes them
 * after it.
 */
#include "Game/Units/UnitTestSupport.h"

#include <cstring>
#include <new>

#include "Core/TMemory.h"
#include "File/TFileManager.h"
#include "Units/Core/AUnitFactory.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace unittest {

namespace {

// One byte more than the length is taken for the closing zero: "cow" needs 4 bytes.
char* CopyText(const std::string& a_rText)
{
  char* szCopy = static_cast<char*>(TMalloc(TUINT32(a_rText.size() + 1)));
  memcpy(szCopy, a_rText.c_str(), a_rText.size() + 1);
  return szCopy;
}

// A property value has a 32-bit payload, so a pointer must be narrowed to fit; the number is the
// whole address where pointers have 32 bits.
uint32_t Address(const void* a_pPointer)
{
  return uint32_t(reinterpret_cast<uintptr_t>(a_pPointer));
}

}  // namespace

BlockBuilder& BlockBuilder::Float(const char* a_szName, float a_fValue)
{
  uint32_t uiBits;
  // The bits are copied, not the number converted: 1.0f must be stored as 0x3F800000, while a cast
  // would store 1.
  memcpy(&uiBits, &a_fValue, 4);
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Float, uiBits, "", nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::Int(const char* a_szName, int a_iValue)
{
  // Negative values keep their bit pattern: -1 is stored as 0xFFFFFFFF.
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Int, uint32_t(a_iValue), "", nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::LocaleString(const char* a_szName, int a_iId)
{
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::LocaleString, uint32_t(a_iId), "", nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::Bool(const char* a_szName, bool a_bValue)
{
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Bool, a_bValue ? 1u : 0u, "", nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::String(const char* a_szName, const char* a_szValue)
{
  // The text stays in the entry and is copied to the heap by Build, so each tree gets its own
  // strings.
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::String, 0, a_szValue, nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::Name(const char* a_szName, const char* a_szValue)
{
  // Build puts the address of this record into the tree, not a copy. The record lives as long as a
  // builder, or a copy of one, holds it, so keep one while the tree is in use.
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::PropertyName, 0, "", nullptr, std::make_shared<PBPropertyName>(CopyText(a_szValue))});
  return *this;
}

BlockBuilder& BlockBuilder::Block(const char* a_szName, const BlockBuilder& a_rBlock)
{
  // The block is copied now; entries added to a_rBlock afterwards do not appear here.
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Properties, 0, "", std::make_shared<BlockBuilder>(a_rBlock)});
  return *this;
}

BlockBuilder& BlockBuilder::Array(const char* a_szName, const BlockBuilder& a_rElements)
{
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Array, 0, "", std::make_shared<BlockBuilder>(a_rElements)});
  return *this;
}

PBProperties* BlockBuilder::Build() const
{
  PBProperties* pTree = new PBProperties;
  // An empty block gives a tree with no property array at all, not one of length zero.
  if (m_oEntries.empty()) return pTree;
  PBProperties::PBProperty* pProperties = new PBProperties::PBProperty[m_oEntries.size()];
  for (size_t i = 0; i < m_oEntries.size(); i++)
  {
    const Entry& rEntry = m_oEntries[i];
    // Floats, integers, booleans and locale ids are complete with these bits; the types below
    // replace them with an address.
    uint32_t uiPayload = rEntry.m_uiBits;
    if (rEntry.m_eType == PBPropertyValue::Type::String) uiPayload = Address(CopyText(rEntry.m_oText));
    if (rEntry.m_eType == PBPropertyValue::Type::PropertyName) uiPayload = Address(rEntry.m_pName.get());
    if (rEntry.m_eType == PBPropertyValue::Type::Array)
    {
      const std::vector<Entry>& rElements = rEntry.m_pBlock->m_oEntries;
      PBPropertyValue* pValues = new PBPropertyValue[rElements.size()];
      for (size_t e = 0; e < rElements.size(); e++)
      {
        uint32_t uiValue = rElements[e].m_uiBits;
        if (rElements[e].m_eType == PBPropertyValue::Type::String) uiValue = Address(CopyText(rElements[e].m_oText));
        if (rElements[e].m_eType == PBPropertyValue::Type::PropertyName) uiValue = Address(rElements[e].m_pName.get());
        // The array was default-constructed, so each value is destroyed and constructed again in
        // place with its type and payload. The storage is still that of the one new[] above.
        pValues[e].~PBPropertyValue();
        new (&pValues[e]) PBPropertyValue(rElements[e].m_eType, uiValue);
      }
      PBPropertyValueArray* pArray = new PBPropertyValueArray;
      pArray->SetValues(pValues, TUINT32(rElements.size()));
      uiPayload = Address(pArray);
    }
    if (rEntry.m_eType == PBPropertyValue::Type::Properties)
    {
      PBProperties* pChild = rEntry.m_pBlock->Build();
      // The child is linked to its parent once it is built; deeper levels were linked by the
      // recursive call.
      pChild->SetParent(pTree);
      uiPayload = Address(pChild);
    }
    pProperties[i].Set(new PBPropertyName(CopyText(rEntry.m_oName)), new PBPropertyValue(rEntry.m_eType, uiPayload));
  }
  pTree->SetProperties(pProperties, TUINT32(m_oEntries.size()));
  return pTree;
}

std::unique_ptr<AUnitType> MakeUnitType(const BlockBuilder& a_rTypeBlock)
{
  // The unit class the type names is initialised by the parse: only for now.
  testsupport::TClassInitialisationScope oClasses(&TGetClass(TObject));
  // The tree is deleted on return, while the type goes on to the caller.
  TreePtr pTree(a_rTypeBlock.Build());
  std::unique_ptr<AUnitType> pType(new AUnitType);
  pType->Parse(pTree.get());
  return pType;
}

// A null steer or class leaves its entry out. Callers can chain further blocks onto the result,
// which then follow "Unit".
BlockBuilder TypeBlock(const char* a_szName, const char* a_szSteer, const char* a_szClass)
{
  BlockBuilder oUnit;
  oUnit.String("Name", a_szName);
  if (a_szSteer) oUnit.String("Steer", a_szSteer);
  if (a_szClass) oUnit.String("TClass", a_szClass);
  BlockBuilder oType;
  oType.Block("Unit", oUnit);
  return oType;
}

UnitWorld::UnitWorld()
    : m_bOwnsFileManager(TFileManager::GetSingleton() == nullptr), m_pSteerPool(new ASteerPool), m_pKinematicsPool(new AKinematicsPool)
{
  // A fixed seed gives the same random sequence on every run.
  m_oRandom.m_oRandom.SetSeed(7);
  // Made before the unit manager, whose Create reads files. A file manager that exists already is
  // used and left alone at the end.
  if (m_bOwnsFileManager) TFileManager::Create();
  m_pUnits = new AUnitManager;
  // The manager reads the unit types of the current folder: made in an
  // empty one, it has none, whatever the folder the test runs in holds.
  testsupport::TTempFolder oEmpty;
  m_pUnits->Create();
}

UnitWorld::~UnitWorld()
{
  // The manager goes first because its units use the pools. The class and string scopes are
  // members, so they end after this body, in reverse order of declaration.
  delete m_pUnits;
  m_pKinematicsPool.reset();
  m_pSteerPool.reset();
  if (m_bOwnsFileManager) TFileManager::Destroy();
}

AUnitType* UnitWorld::MakeType(const BlockBuilder& a_rTypeBlock)
{
  TreePtr pTree(a_rTypeBlock.Build());
  const PBProperties* pUnit = pTree->GetOptionalProperties("Unit");
  TPString8 oName;
  // The factory key is read back from the block itself; without a "Unit" block or a name it stays
  // as constructed.
  if (pUnit) pUnit->GetOptionalPString("Name", oName);
  return m_pUnits->GetUnitFactory()->AddUnitType(oName.GetString(), pTree.get());
}

AUnit* UnitWorld::Spawn(AUnitType* a_pType, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  return m_pUnits->SpawnUnitAt(a_pType, a_rPosition, a_rDirection);
}

void UnitWorld::Destroy(AUnit* a_pUnit)
{
  // This call only marks the unit; the next one frees it, along with others marked earlier. The
  // pointer must not be used afterwards.
  m_pUnits->DestroyUnit(a_pUnit);
  m_pUnits->DeleteMarkedUnits();
}

AFSM* AddIdleFSM(AFSMManager& a_rManager, const char* a_szName)
{
  AFSM* pFSM = a_rManager.GetFSM(0, Vorlen::TPString8(a_szName));
  // A machine that has states is returned as it is, so a second call with the same name adds no
  // second "idle".
  if (!pFSM || pFSM->HasStates()) return pFSM;
  AFSMState* pState = new AFSMState;
  pState->SetName(Vorlen::TPString8("idle"));
  pFSM->AddState(pState, TTRUE, TFALSE, TFALSE);
  return pFSM;
}

}  // namespace unittest
