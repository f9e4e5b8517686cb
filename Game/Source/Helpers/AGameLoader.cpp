#include "Helpers/AGameLoader.h"

#include "ALoadScreen.h"
#include "File/TFile.h"
#include "Vorlen/T2String8.h"
#include "GameInterface/AGameStateController.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// A class of static functions: no objects are made of it.
TDEFINE_CLASS_NOINIT(AGameLoader)
TClass AGameLoader::ms_oClass("AGameLoader", &TGetClass(TObject), TNULL, TNULL, &AGameLoader::InitialiseClass,
                              &AGameLoader::DeinitialiseClass, 0, 1, sizeof(AGameLoader), alignof(AGameLoader));

constinit TBOOL AGameLoader::ms_bFrontEndRequested = TFALSE;
constinit TBOOL AGameLoader::ms_bMainGameLoaded = TFALSE;
constinit TINT32 AGameLoader::ms_iNextMiniGame = -1;
constinit char AGameLoader::ms_szGameState[AGameLoader::MAX_NAME_LENGTH] = {};
constinit AGameLoader::REQUEST AGameLoader::ms_eLastRequest = AGameLoader::REQUEST_NUMOF;
constinit TINT32 AGameLoader::ms_aiNumRequests[AGameLoader::REQUEST_NUMOF] = {};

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

// Game-flow requests

void AGameLoader::Request(REQUEST a_eRequest)
{
  ms_eLastRequest = a_eRequest;
  ms_aiNumRequests[a_eRequest]++;
}

void AGameLoader::SetGameStateName(const char* a_szName)
{
  T2String8::CopySafe(ms_szGameState, a_szName ? a_szName : "", MAX_NAME_LENGTH);
}

TINT32 AGameLoader::GetNumRequests(REQUEST a_eRequest)
{
  return a_eRequest >= 0 && a_eRequest < REQUEST_NUMOF ? ms_aiNumRequests[a_eRequest] : 0;
}

void AGameLoader::ClearRequests()
{
  ms_eLastRequest = REQUEST_NUMOF;
  for (TINT32& rCount : ms_aiNumRequests) rCount = 0;
}

void AGameLoader::FadeOutFirst(TUINT16 a_uiFlags)
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  if (!pController) return;
  pController->AddFlags(a_uiFlags);
  pController->SetFlags(AGameStateController::FLAGS_FADE_OUT);
}

void AGameLoader::ReturnToFrontEnd(const char* a_szState, TBOOL, TBOOL a_bNow)
{
  if (!a_bNow) return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_RETURN_TO_FRONTEND);
  if (a_szState) SetGameStateName(a_szState);
  Request(REQUEST_RETURN_TO_FRONTEND);
}

void AGameLoader::RestartMiniGame(TBOOL a_bNow)
{
  if (!a_bNow) return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_RESTART_MINIGAME);
  Request(REQUEST_RESTART_MINIGAME);
}

void AGameLoader::LeaveMiniGame(TBOOL a_bNow)
{
  if (!a_bNow) return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT);
  Request(REQUEST_LEAVE_MINIGAME);
}

void AGameLoader::LeaveScriptedSequence(TBOOL a_bNow)
{
  if (!a_bNow) return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_LEAVE_SSEQ);
  Request(REQUEST_LEAVE_SSEQ);
}

void AGameLoader::LoadSavedGame(TBOOL a_bNow)
{
  if (!a_bNow)
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_LOAD_SAVED_GAME |
                        AGameStateController::FLAGS_FADE_SOUND);
  Request(REQUEST_LOAD_SAVED_GAME);
}

void AGameLoader::SetTransitionToMiniGame(TINT32 a_iMiniGame, TBOOL a_bNow)
{
  if (!a_bNow)
  {
    ms_iNextMiniGame = a_iMiniGame;
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_NEXT_MINIGAME);
  }
  Request(REQUEST_MINIGAME);
}

void AGameLoader::SetTransitionToGameState(const TPString8& a_rName, TBOOL a_bNow)
{
  SetGameStateName(a_rName.GetCString());
  if (!a_bNow) return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT);
  Request(REQUEST_GAME_STATE);
}

void AGameLoader::SetTransitionToMainGame(TBOOL)
{
  Request(REQUEST_MAIN_GAME);
}

void AGameLoader::StartNewGame()
{
  Request(REQUEST_NEW_GAME);
}

void AGameLoader::UnloadForExit()
{
  Request(REQUEST_UNLOAD_FOR_EXIT);
}
