#include "Assets/AAssetLoader.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

constinit TKVZ* AAssetLoader::ms_pKVZFiles[AAssetType_NUMOF] = {};

TBOOL AAssetLoader::Load(const char* a_szFileName, AAssetType a_eAssetType, TBOOL)
{
  if (!TVERIFY(a_eAssetType >= 0 && a_eAssetType < AAssetType_NUMOF)) return TFALSE;
  TKVZ*& rpFile = ms_pKVZFiles[a_eAssetType];
  if (rpFile)
    rpFile->Close();
  else
    rpFile = new TKVZ;
  if (!rpFile) return TFALSE;

  if (rpFile->Load(a_szFileName, 0) != TKVZ::LOAD_OK)
  {
    delete rpFile;
    rpFile = TNULL;
    return TFALSE;
  }
  return TTRUE;
}

void AAssetLoader::Close(AAssetType a_eAssetType)
{
  if (!TVERIFY(a_eAssetType >= 0 && a_eAssetType < AAssetType_NUMOF)) return;
  TKVZ*& rpFile = ms_pKVZFiles[a_eAssetType];
  if (!rpFile) return;
  rpFile->Close();
  delete rpFile;
  rpFile = TNULL;
}

void AAssetLoader::CloseAll()
{
  Close(AAssetType_Library);
  Close(AAssetType_Startup);
  Close(AAssetType_WaveBank);
}

TKVZ* AAssetLoader::GetAssetKVZ(AAssetType a_eAssetType)
{
  if (!TVERIFY(a_eAssetType < AAssetType_NUMOF)) return TNULL;
  return a_eAssetType >= 0 ? ms_pKVZFiles[a_eAssetType] : TNULL;
}
