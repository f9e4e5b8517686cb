#include "Helpers/AGameLoader.h"

#include "ALoadScreen.h"
#include "File/TFile.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// A class of static functions: no objects are made of it.
TDEFINE_CLASS_NOINIT(AGameLoader)
TClass AGameLoader::ms_oClass("AGameLoader", &TGetClass(TObject), TNULL, TNULL, &AGameLoader::InitialiseClass,
                              &AGameLoader::DeinitialiseClass, 0, 1, sizeof(AGameLoader), alignof(AGameLoader));

constinit TBOOL AGameLoader::ms_bFrontEndRequested = TFALSE;

namespace {

const char* const kFrontEndPack = "Data/lib_frontend.kvz";

}  // namespace

void AGameLoader::LoadFrontEnd()
{
  ms_bFrontEndRequested = TTRUE;
  if (TFile* pFile = TFile::Create(kFrontEndPack, TFILEMODE_READ))
  {
    pFile->Destroy();
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: the front end cannot be loaded yet\n");
  }
  else
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: the front end's asset pack '%s' is missing\n", kFrontEndPack);
  }
  g_oLoadScreen.SetLoadingState(TFALSE, TFALSE);
  g_oLoadScreen.Reset();
}

void AGameLoader::DestroyLevel() {}

void AGameLoader::DestroyAll() {}

TBOOL AGameLoader::UpdateTransitionTask()
{
  return TTRUE;
}
