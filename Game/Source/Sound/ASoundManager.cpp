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
