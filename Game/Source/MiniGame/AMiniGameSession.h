// What a mini-game changes outside itself while it runs: the lighting
// override, the renderer's clip planes, the camera helpers and the current
// camera's field of view, the ambient sounds and the music. A game makes
// each change through its session, which keeps what was there before, and
// the session undoes every change in reverse order when the game goes
// (AMiniGameState::OnGameRemoval). A change made twice is undone once, back to
// what was there before the first.
#pragma once

#include "Core/Types.h"

struct AGameTimeFX;

class AMiniGameSession
{
public:
  // What the camera helpers do at the end: let go of their targets, detach
  // the split-screen helpers, detach every helper (always).
  static constexpr Vorlen::TUINT32 CAMERA_RESET_TARGETS = 1;
  static constexpr Vorlen::TUINT32 CAMERA_DETACH_SPLITSCREEN = 2;

  AMiniGameSession() = default;
  AMiniGameSession(const AMiniGameSession&) = delete;
  AMiniGameSession& operator=(const AMiniGameSession&) = delete;

  // The time of day's lighting overridden (null: the override goes now);
  // cleared at the end. By name: the effects' named settings ("missing" logged by
  // the effects when there is none).
  void OverrideLighting(const AGameTimeFX* a_pFX);
  void OverrideLighting(const char* a_szName);
  // The time of day's settings of a row and column.
  void OverrideLighting(Vorlen::TINT32 a_iRow, Vorlen::TINT32 a_iColumn);
  // The renderer's near and far planes.
  void SetNearPlane(Vorlen::TFLOAT a_fNear);
  void SetFarPlane(Vorlen::TFLOAT a_fFar);
  // The game drives the camera helpers: at the end they let go as the flags
  // say and every helper detaches. Taking them again adds flags.
  void TakeCameraHelpers(Vorlen::TUINT32 a_uiFlags = 0);
  // The camera manager's helper made current, the helpers taken.
  void SetCameraHelper(Vorlen::TUINT32 a_uiHelper);
  // The current camera's field of view, radians.
  void SetFieldOfView(Vorlen::TFLOAT a_fFOV);
  // The ambient sounds' file loaded (unloaded at the end); false when it
  // could not be.
  Vorlen::TBOOL LoadAmbientSounds(const char* a_szPath);
  // The ambient sounds paused or going again.
  void PauseAmbientSounds(Vorlen::TBOOL a_bPaused);
  // The music switched; at the end it is as it was before the first switch.
  void SetMusicEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bCloseStream);

  // Every change undone, last first; the session is empty after.
  void Undo();
  Vorlen::TINT32 GetNumChanges() const { return m_iNumChanges; }
  Vorlen::TBOOL HasChange(Vorlen::TINT32 a_eKind) const { return Find(a_eKind) != TNULL; }

  enum Kind
  {
    KIND_LIGHTING,
    KIND_NEAR_PLANE,
    KIND_FAR_PLANE,
    KIND_CAMERA_HELPERS,
    KIND_FIELD_OF_VIEW,
    KIND_AMBIENT_LOADED,
    KIND_AMBIENT_PAUSED,
    KIND_MUSIC,
    NUM_KINDS
  };

private:
  struct Change
  {
    Kind m_eKind;
    // What was there before (a plane, a field of view, a pause or music
    // flag), or the camera helpers' flags.
    Vorlen::TFLOAT m_fSaved;
    Vorlen::TUINT32 m_uiFlags;
  };

  // The change of that kind, or null.
  Change* Find(Vorlen::TINT32 a_eKind);
  const Change* Find(Vorlen::TINT32 a_eKind) const;
  // The change of that kind, recorded with what is there now when it is
  // the first.
  Change& Record(Kind a_eKind, Vorlen::TFLOAT a_fSaved, Vorlen::TUINT32 a_uiFlags = 0);
  static void UndoChange(const Change& a_rChange);

  Change m_aChanges[NUM_KINDS] = {};
  Vorlen::TINT32 m_iNumChanges = 0;
};
