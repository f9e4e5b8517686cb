/*
 * Makes temporary changes to lighting, camera, clip planes, ambient sound and music, and remembers
 * how to take them back. Each setter finds its manager, records the state it is about to replace
 * and then applies the new one; without the manager it does nothing and records nothing. Undo
 * walks the records backwards and dispatches on their kind.
 */
#include "MiniGame/AMiniGameSession.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FX/AGameTimeFXManager.h"
#include "Render/ARenderer.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/AMusicManager.h"

using namespace Vorlen;

namespace {

ACamera* CurrentCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras ? pCameras->GetCurrentCamera() : TNULL;
}

}  // namespace

AMiniGameSession::Change* AMiniGameSession::Find(TINT32 a_eKind)
{
  for (TINT32 i = 0; i < m_iNumChanges; i++)
    if (m_aChanges[i].m_eKind == a_eKind) return &m_aChanges[i];
  return TNULL;
}

const AMiniGameSession::Change* AMiniGameSession::Find(TINT32 a_eKind) const
{
  // The cast only reaches the shared search, which modifies nothing, and the result becomes const
  // again on return.
  return const_cast<AMiniGameSession*>(this)->Find(a_eKind);
}

// Only the first call for a kind stores a value; later ones just add their flags. With a near
// plane of 0.5 set to 0.1 and then to 0.2, the second call would offer 0.1, but the entry keeps
// 0.5 and Undo returns to that.
AMiniGameSession::Change& AMiniGameSession::Record(Kind a_eKind, TFLOAT a_fSaved, TUINT32 a_uiFlags)
{
  if (Change* pChange = Find(a_eKind))
  {
    pChange->m_uiFlags |= a_uiFlags;
    return *pChange;
  }
  // One change of each kind at most, so the table never fills.
  Change& rChange = m_aChanges[m_iNumChanges++];
  rChange = {a_eKind, a_fSaved, a_uiFlags};
  return rChange;
}

void AMiniGameSession::OverrideLighting(const AGameTimeFX* a_pFX)
{
  AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton();
  if (!pTimeFX) return;
  // No settings: the override goes now, as the effects do it.
  if (a_pFX) Record(KIND_LIGHTING, 0.0f);
  // A null here leaves any earlier lighting record in place, so Undo still clears the override
  // once more.
  pTimeFX->SetOverrideFX(a_pFX);
}

void AMiniGameSession::OverrideLighting(const char* a_szName)
{
  // A null result from the lookup is passed on and takes the no-settings path above.
  if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton()) OverrideLighting(pTimeFX->FindFX(a_szName));
}

void AMiniGameSession::OverrideLighting(TINT32 a_iRow, TINT32 a_iColumn)
{
  if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton()) OverrideLighting(pTimeFX->GetSettings(a_iRow, a_iColumn));
}

void AMiniGameSession::SetNearPlane(TFLOAT a_fNear)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return;
  Record(KIND_NEAR_PLANE, pRenderer->GetNear());
  pRenderer->SetNear(a_fNear);
}

void AMiniGameSession::SetFarPlane(TFLOAT a_fFar)
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return;
  Record(KIND_FAR_PLANE, pRenderer->GetFar());
  pRenderer->SetFar(a_fFar);
}

// Changes no camera itself: it notes that Undo has to detach the helpers, and the flags ask for
// the extra steps there. Repeated calls combine their flags.
void AMiniGameSession::TakeCameraHelpers(TUINT32 a_uiFlags) { Record(KIND_CAMERA_HELPERS, 0.0f, a_uiFlags); }

void AMiniGameSession::SetCameraHelper(TUINT32 a_uiHelper)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  // Recorded without a saved value, since Undo detaches helpers and does not bring an earlier one
  // back.
  TakeCameraHelpers();
  pCameras->SetCameraHelper(a_uiHelper);
}

void AMiniGameSession::SetFieldOfView(TFLOAT a_fFOV)
{
  ACamera* pCamera = CurrentCamera();
  if (!pCamera) return;
  Record(KIND_FIELD_OF_VIEW, pCamera->GetFOV());
  pCamera->SetFOV(a_fFOV);
}

TBOOL AMiniGameSession::LoadAmbientSounds(const char* a_szPath)
{
  AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton();
  if (!pAmbient) return TFALSE;
  // Recorded before the load and whatever its result, so Undo calls Unload even after a load that
  // returned false.
  Record(KIND_AMBIENT_LOADED, 0.0f);
  return pAmbient->Load(a_szPath);
}

void AMiniGameSession::PauseAmbientSounds(TBOOL a_bPaused)
{
  AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton();
  if (!pAmbient) return;
  // The record has one float for its saved value, so a flag is stored as 1 or 0 and compared with
  // 0 on the way back. Sounds already paused give 1, and Undo leaves them paused.
  Record(KIND_AMBIENT_PAUSED, pAmbient->IsPaused() ? 1.0f : 0.0f);
  pAmbient->SetPaused(a_bPaused);
}

void AMiniGameSession::SetMusicEnabled(TBOOL a_bEnabled, TBOOL a_bCloseStream)
{
  AMusicManager* pMusic = AMusicManager::GetSingleton();
  if (!pMusic) return;
  // Only the enabled state is saved; the stream choice is not, and Undo passes false for it.
  Record(KIND_MUSIC, pMusic->IsEnabled() ? 1.0f : 0.0f);
  pMusic->SetEnabled(a_bEnabled, a_bCloseStream);
}

void AMiniGameSession::UndoChange(const Change& a_rChange)
{
  switch (a_rChange.m_eKind)
  {
    case KIND_LIGHTING:
      if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton()) pTimeFX->ClearOverrideFX();
      break;
    case KIND_NEAR_PLANE:
      if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->SetNear(a_rChange.m_fSaved);
      break;
    case KIND_FAR_PLANE:
      if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->SetFar(a_rChange.m_fSaved);
      break;
    case KIND_CAMERA_HELPERS:
      if (ACameraManager* pCameras = ACameraManager::GetSingleton())
      {
        // The flagged steps run before the general detach, and both run when separate calls asked
        // for one each.
        if (a_rChange.m_uiFlags & CAMERA_RESET_TARGETS) pCameras->ResetHelperTargets();
        if (a_rChange.m_uiFlags & CAMERA_DETACH_SPLITSCREEN) pCameras->DetachSplitscreenCameraHelpers();
        pCameras->DetachCameraHelpers();
      }
      break;
    case KIND_FIELD_OF_VIEW:
      if (ACamera* pCamera = CurrentCamera()) pCamera->SetFOV(a_rChange.m_fSaved);
      break;
    case KIND_AMBIENT_LOADED:
      if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->Unload();
      break;
    case KIND_AMBIENT_PAUSED:
      if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->SetPaused(a_rChange.m_fSaved != 0.0f);
      break;
    case KIND_MUSIC:
      if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(a_rChange.m_fSaved != 0.0f, TFALSE);
      break;
    case NUM_KINDS: break;
  }
}

// Reverse order takes the latest kind back first: ambient sounds loaded and then paused get their
// pause state back before they are unloaded. The count falls with each step, so a second call
// finds nothing to do and the session can record afresh.
void AMiniGameSession::Undo()
{
  while (m_iNumChanges > 0) UndoChange(m_aChanges[--m_iNumChanges]);
}
