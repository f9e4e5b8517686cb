#include "FX/AParticleEffectLocatorManager.h"

#include <string.h>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AParticleEffectLocatorManager, TTask, 0, 1)

namespace {

TBOOL LocatorListFail(const char* a_szWhat)
{
  TUtil::Log(TUtil::LogType_Error, "AParticleEffectLocatorManager: %s\n", a_szWhat);
  return TFALSE;
}

TBOOL LocatorListFits(const AParticleEffectLocatorManager::FileRecord& a_rRecord)
{
  const TFLOAT afValues[] = {a_rRecord.afPosition[0],  a_rRecord.afPosition[1],  a_rRecord.afPosition[2], a_rRecord.afDirection[0],
                             a_rRecord.afDirection[1], a_rRecord.afDirection[2], a_rRecord.fScale};
  for (TFLOAT fValue : afValues)
    if (!(fValue >= -1.0e6f && fValue <= 1.0e6f)) return TFALSE;
  return memchr(a_rRecord.szEffect, 0, AParticleEffectLocatorManager::NAME_SIZE) != TNULL && a_rRecord.uiFlags <= 0xFF;
}

}  // namespace

AParticleEffectLocatorManager::~AParticleEffectLocatorManager()
{
  ClearLocators();
}

TBOOL AParticleEffectLocatorManager::Reset()
{
  ClearLocators();
  return TTask::Reset();
}

void AParticleEffectLocatorManager::ClearLocators()
{
  for (TINT32 i = 0; i < m_iNumLocators; i++)
  {
    Locator& rLocator = m_aLocators[i];
    AParticleEffect* pEffect = rLocator.m_pEffect;
    rLocator.m_pEffect = TNULL;
    if (!pEffect) continue;
    pEffect->SetEndCallback(TNULL, TNULL);
    if (AParticleEffectManager* pEffects = AParticleEffectManager::GetSingleton()) pEffects->DestroyEffect(pEffect);
  }
  m_iNumLocators = 0;
  m_iNumLists = 0;
}

AParticleEffectLocatorManager::Locator* AParticleEffectLocatorManager::AddLocator(TINT32 a_iEffectType)
{
  if (!TVERIFY(m_iNumLocators < MAX_LOCATORS)) return TNULL;
  Locator& rLocator = m_aLocators[m_iNumLocators++];
  rLocator = Locator{};
  rLocator.m_iEffectType = a_iEffectType;
  rLocator.m_vPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  rLocator.m_vDirection = TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  rLocator.m_fScale = 1.0f;
  const AParticleLibrary::EffectType* pType = g_pParticleLibrary ? g_pParticleLibrary->GetEffectType(a_iEffectType) : TNULL;
  if (pType) memcpy(rLocator.m_szEffect, pType->oName.GetString(), size_t(pType->oName.Length() < NAME_SIZE ? pType->oName.Length() : NAME_SIZE - 1));
  return &rLocator;
}

TBOOL AParticleEffectLocatorManager::LoadLocators(const char* a_szName)
{
  if (!a_szName || !*a_szName) return TFALSE;
  TString8 oPath;
  oPath.Format("%s%s", FOLDER, a_szName);
  TKVZ oFile;
  if (oFile.Load(oPath, 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Error, "AParticleEffectLocatorManager: the locator list %s cannot be read\n", oPath.GetString());
    return TFALSE;
  }
  const TBOOL bRead = ReadLocators(oFile);
  oFile.Close();
  return bRead;
}

TBOOL AParticleEffectLocatorManager::ReadLocators(const TKVZ& a_rFile)
{
  const TKVZRange oRange(a_rFile);
  const TINT32* pCount = static_cast<const TINT32*>(a_rFile.GetSymbolAddress("Main"));
  if (!oRange.ContainsRecords(pCount, 1)) return LocatorListFail("a list has no Main");
  const FileRecord* pRecords = reinterpret_cast<const FileRecord*>(pCount + 1);
  if (*pCount < 0 || *pCount > MAX_LOCATORS - m_iNumLocators || !oRange.ContainsRecords(pRecords, TUINT64(*pCount)))
    return LocatorListFail("a list's count is out of range");
  for (TINT32 i = 0; i < *pCount; i++)
    if (!LocatorListFits(pRecords[i])) return LocatorListFail("a list's locator is out of range");
  for (TINT32 i = 0; i < *pCount; i++)
  {
    const FileRecord& rRecord = pRecords[i];
    Locator& rLocator = m_aLocators[m_iNumLocators++];
    rLocator = Locator{};
    memcpy(rLocator.m_szEffect, rRecord.szEffect, NAME_SIZE);
    rLocator.m_iEffectType = g_pParticleLibrary ? g_pParticleLibrary->FindEffectType(rRecord.szEffect) : -1;
    rLocator.m_uiFlags = TUINT8(rRecord.uiFlags);
    rLocator.m_vPosition = TVector4(rRecord.afPosition[0], rRecord.afPosition[1], rRecord.afPosition[2], 1.0f);
    rLocator.m_vDirection = TVector4(rRecord.afDirection[0], rRecord.afDirection[1], rRecord.afDirection[2], 0.0f);
    rLocator.m_fScale = rRecord.fScale;
  }
  m_pResolvedLibrary = g_pParticleLibrary;
  m_iNumLists++;
  return TTRUE;
}

void AParticleEffectLocatorManager::ResolveTypes()
{
  m_pResolvedLibrary = g_pParticleLibrary;
  for (TINT32 i = 0; i < m_iNumLocators; i++)
    m_aLocators[i].m_iEffectType = g_pParticleLibrary && m_aLocators[i].m_szEffect[0] ? g_pParticleLibrary->FindEffectType(m_aLocators[i].m_szEffect) : -1;
}

TBOOL AParticleEffectLocatorManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_pResolvedLibrary != g_pParticleLibrary) ResolveTypes();
  for (TINT32 i = 0; i < m_iNumLocators; i++)
  {
    Locator& rLocator = m_aLocators[i];
    const TBOOL bEnabled = (rLocator.m_uiFlags & LOCATOR_FLAG_ENABLED) != 0;
    if (bEnabled && !rLocator.m_pEffect) ShowLocator(rLocator);
    if (!bEnabled && rLocator.m_pEffect) EndEffect(rLocator);
  }
  return TTask::OnUpdate(a_fDeltaTime);
}

void AParticleEffectLocatorManager::ShowLocator(Locator& a_rLocator)
{
  AParticleEffectManager* pEffects = AParticleEffectManager::GetSingleton();
  AParticleEffect* pEffect = pEffects ? pEffects->CreateEffect(a_rLocator.m_iEffectType, a_rLocator.m_vPosition, a_rLocator.m_vDirection) : TNULL;
  if (!pEffect) return;
  if (a_rLocator.m_fScale > 0.0f) pEffect->GetModelInstance()->GetMatrix().Scale(a_rLocator.m_fScale);
  pEffect->SetEndCallback(&AParticleEffectLocatorManager::OnEffectEnded, &a_rLocator);
  a_rLocator.m_pEffect = pEffect;
}

void AParticleEffectLocatorManager::EndEffect(Locator& a_rLocator)
{
  // The particles die out and the effect then ends by itself; a flat quad
  // goes at once.
  AParticleEffect* pEffect = a_rLocator.m_pEffect;
  a_rLocator.m_pEffect = TNULL;
  pEffect->SetEndCallback(TNULL, TNULL);
  if (pEffect->GetEffectType().iKind == AParticleLibrary::TYPE_QUAD)
    pEffect->GetModelInstance()->Release();
  else
    pEffect->GetModelInstance()->StopEmitting();
}

void AParticleEffectLocatorManager::OnEffectEnded(AParticleEffect*, void* a_pLocator)
{
  static_cast<Locator*>(a_pLocator)->m_pEffect = TNULL;
}
