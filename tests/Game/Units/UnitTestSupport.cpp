#include "Game/Units/UnitTestSupport.h"

#include <cstring>

#include "Core/TMemory.h"

using namespace Vorlen;

namespace unittest {

namespace {

char* CopyText(const std::string& a_rText)
{
  char* szCopy = static_cast<char*>(TMalloc(TUINT32(a_rText.size() + 1)));
  memcpy(szCopy, a_rText.c_str(), a_rText.size() + 1);
  return szCopy;
}

uint32_t Address(const void* a_pPointer)
{
  return uint32_t(reinterpret_cast<uintptr_t>(a_pPointer));
}

}  // namespace

BlockBuilder& BlockBuilder::Float(const char* a_szName, float a_fValue)
{
  uint32_t uiBits;
  memcpy(&uiBits, &a_fValue, 4);
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Float, uiBits, "", nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::Int(const char* a_szName, int a_iValue)
{
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Int, uint32_t(a_iValue), "", nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::Bool(const char* a_szName, bool a_bValue)
{
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Bool, a_bValue ? 1u : 0u, "", nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::String(const char* a_szName, const char* a_szValue)
{
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::String, 0, a_szValue, nullptr});
  return *this;
}

BlockBuilder& BlockBuilder::Block(const char* a_szName, const BlockBuilder& a_rBlock)
{
  m_oEntries.push_back({a_szName, PBPropertyValue::Type::Properties, 0, "", std::make_shared<BlockBuilder>(a_rBlock)});
  return *this;
}

PBProperties* BlockBuilder::Build() const
{
  PBProperties* pTree = new PBProperties;
  if (m_oEntries.empty()) return pTree;
  PBProperties::PBProperty* pProperties = new PBProperties::PBProperty[m_oEntries.size()];
  for (size_t i = 0; i < m_oEntries.size(); i++)
  {
    const Entry& rEntry = m_oEntries[i];
    uint32_t uiPayload = rEntry.m_uiBits;
    if (rEntry.m_eType == PBPropertyValue::Type::String) uiPayload = Address(CopyText(rEntry.m_oText));
    if (rEntry.m_eType == PBPropertyValue::Type::Properties)
    {
      PBProperties* pChild = rEntry.m_pBlock->Build();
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
  TreePtr pTree(a_rTypeBlock.Build());
  std::unique_ptr<AUnitType> pType(new AUnitType);
  pType->Parse(pTree.get());
  return pType;
}

BlockBuilder TypeBlock(const char* a_szName, const char* a_szSteer)
{
  BlockBuilder oUnit;
  oUnit.String("Name", a_szName);
  if (a_szSteer) oUnit.String("Steer", a_szSteer);
  BlockBuilder oType;
  oType.Block("Unit", oUnit);
  return oType;
}

UnitWorld::UnitWorld()
    : m_pSteerPool(new ASteerPool), m_pKinematicsPool(new AKinematicsPool), m_pManagers(new AUnitComponentManagerList), m_iNextId(1)
{
  m_oRandom.m_oRandom.SetSeed(7);
}

UnitWorld::~UnitWorld()
{
  while (!m_oUnits.empty()) Destroy(m_oUnits.back());
  m_oTypes.clear();
  m_pManagers.reset();
  m_pKinematicsPool.reset();
  m_pSteerPool.reset();
}

AUnitType* UnitWorld::MakeType(const BlockBuilder& a_rTypeBlock)
{
  m_oTypes.push_back(MakeUnitType(a_rTypeBlock));
  return m_oTypes.back().get();
}

AUnit* UnitWorld::Spawn(AUnitType* a_pType, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  AUnit* pUnit = new AUnit;
  pUnit->SetUnitType(a_pType);
  pUnit->SetId(m_iNextId++);
  pUnit->SetProxy(new AUnitProxy);
  AUnitSpawnParams oParams;
  oParams.m_vPosition = a_rPosition;
  oParams.m_vDirection = a_rDirection;
  if (!pUnit->OnSpawn(oParams))
  {
    delete pUnit;
    return nullptr;
  }
  m_oUnits.push_back(pUnit);
  return pUnit;
}

void UnitWorld::Destroy(AUnit* a_pUnit)
{
  for (size_t i = 0; i < m_oUnits.size(); i++)
    if (m_oUnits[i] == a_pUnit) m_oUnits.erase(m_oUnits.begin() + long(i));
  if (!a_pUnit->IsMarkedForDeletion()) a_pUnit->OnDespawn();
  delete a_pUnit;
}

}  // namespace unittest
