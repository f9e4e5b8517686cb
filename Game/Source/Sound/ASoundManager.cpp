#include "Sound/ASoundManager.h"

#include "Assets/AAssetLoader.h"

using namespace Vorlen;

TDEFINE_CLASS(ASoundManager, TTask, 0, 1)

TBOOL ASoundManager::LoadWaveBanksInfo(const char*)
{
  const TBOOL bLoaded = AAssetLoader::Load("Data/Assets/lib_wavebank.kvz", AAssetType_WaveBank, TTRUE);
  AAssetLoader::Close(AAssetType_WaveBank);
  return bLoaded;
}

TINT32 ASoundManager::PlayCue(TINT32 a_iCue)
{
  m_iLastCue = a_iCue;
  return ++m_iNumCuesPlayed;
}
