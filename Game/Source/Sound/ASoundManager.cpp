#include "Sound/ASoundManager.h"

#include "Assets/AAssetLoader.h"
#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

TDEFINE_CLASS(ASoundManager, TTask, 0, 1)

TBOOL ASoundManager::LoadWaveBanksInfo(const char*)
{
  const TBOOL bLoaded = AAssetLoader::Load("Data/Assets/lib_wavebank.kvz", AAssetType_WaveBank, TTRUE);
  AAssetLoader::Close(AAssetType_WaveBank);
  return bLoaded;
}

namespace {

// The bank names of the value: one string or an array of them.
TINT32 CountBanks(const PBPropertyValue* a_pValue)
{
  if (!a_pValue) return 0;
  if (a_pValue->GetType() == PBPropertyValue::Type::String) return 1;
  if (a_pValue->GetType() != PBPropertyValue::Type::Array || !a_pValue->GetArray()) return 0;
  return TINT32(a_pValue->GetArray()->GetSize());
}

}  // namespace

void ASoundManager::LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue)
{
  m_iNumSoundBanks += CountBanks(a_pValue);
}

void ASoundManager::UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue)
{
  m_iNumSoundBanks -= CountBanks(a_pValue);
  if (m_iNumSoundBanks < 0) m_iNumSoundBanks = 0;
}

TINT32 ASoundManager::PlayCue(TINT32 a_iCue)
{
  m_iLastCue = a_iCue;
  return ++m_iNumCuesPlayed;
}

TINT32 ASoundManager::PlayCueAtPositionEx(TINT32 a_iCue, const TVector4& a_rPosition, TFLOAT a_fVolume, TBOOL a_bLoop, TFLOAT a_fDelay, TINT32 a_iSurface)
{
  m_iNumCuesRequested++;
  m_iLastCueRequested = a_iCue;
  m_vLastCuePosition = a_rPosition;
  m_iLastCueSurface = a_iSurface;
  return m_iNextHandle;
}

void ASoundManager::StopCue(TINT32& a_riHandle)
{
  if (a_riHandle < 0) return;
  m_iNumCuesStopped++;
  a_riHandle = -1;
}
