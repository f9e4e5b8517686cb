// The music: outside the main game each game state's own music plays as a
// cue; in the main game a music stream is chosen by the place, the time of
// day, the bike and the missions, and the streams are cross-faded with a
// rain layer (sub-channels 2 and 3) heard only while it rains. A
// game-system task that keeps running while the game is paused.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameState;
class AMultiplexStreamPlayer;

class AMusicManager : public Vorlen::TTask, public Vorlen::TSingleton<AMusicManager>
{
  TDECLARE_CLASS(AMusicManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 RAIN_SOUND = 188;
  static constexpr Vorlen::TINT32 NO_PHASE = 5;
  // Controller flags under which the music is not switched on.
  static constexpr Vorlen::TUINT32 NO_MUSIC_FLAGS = 0x01 | 0x10 | 0x400;

  AMusicManager();
  ~AMusicManager() override;

  Vorlen::TBOOL Reset() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Music on or off; off in the main game closes the stream (waiting for it
  // with a_bWait).
  void SetEnabled(Vorlen::TBOOL a_bEnable, Vorlen::TBOOL a_bWait);
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  // A sound that plays in place of the music from the next choice on.
  void SetForcedSound(Vorlen::TINT32 a_iSoundId) { m_iForcedSound = a_iSoundId; }
  Vorlen::TINT32 GetForcedSound() const { return m_iForcedSound; }
  void ClearForcedSound(Vorlen::TBOOL a_bFade);
  void ForceUpdate() { m_bForceUpdate = TTRUE; }
  Vorlen::TBOOL IsMusicOver() const;
  // 0 to 1.
  void SetVolume(Vorlen::TFLOAT a_fVolume);
  Vorlen::TFLOAT GetVolume() const { return m_fVolume; }
  void PlayBackgroundMusic(Vorlen::TINT32 a_iSoundId);
  void StopBackgroundMusic();

  const Vorlen::TPString8& GetCurrentStream() const { return m_strCurrentStream; }
  const Vorlen::TVector4& GetTovinGravePosition() const { return m_vGravePosition; }
  Vorlen::TBOOL IsNearTovinGrave() const { return m_bNearGrave; }
  Vorlen::TINT32 GetMusicCue() const { return m_iMusicCue; }
  Vorlen::TINT32 GetRainCue() const { return m_iRainCue; }
  Vorlen::TBOOL IsFadingIn() const { return m_bFadingIn; }
  Vorlen::TBOOL IsFadingOut() const { return m_bFadingOut; }
  Vorlen::TFLOAT GetFadeTime() const { return m_fFadeTime; }

private:
  void Restart();
  void UpdateCueMusic();
  void UpdateStreamMusic(Vorlen::TFLOAT a_fDeltaTime);
  // The stream the place and the time ask for; false when the root task is
  // paused (the player is paused and nothing more happens this frame).
  Vorlen::TBOOL ChooseStream(AMultiplexStreamPlayer& a_rPlayer, Vorlen::TPString8& a_rDesired, Vorlen::TBOOL& a_rSuppressed);
  void FadeOutStream(AMultiplexStreamPlayer& a_rPlayer, const Vorlen::TPString8& a_rDesired, Vorlen::TBOOL a_bSuppressed, Vorlen::TFLOAT a_fDeltaTime);
  // False when the frame ends here (a stream that was fading in is ready
  // again).
  Vorlen::TBOOL FadeInStream(AMultiplexStreamPlayer& a_rPlayer, Vorlen::TFLOAT a_fDeltaTime);
  // Music on sub-channels 0 and 1, rain on 2 and 3 while it rains.
  void SetStreamVolumes(AMultiplexStreamPlayer& a_rPlayer, Vorlen::TFLOAT a_fMusic);
  Vorlen::TBOOL IsRainHeard() const;
  void StopMusicCue();
  static Vorlen::TBOOL IsRootPaused();
  static Vorlen::TBOOL IsAudioOptionsOnStack();

  Vorlen::TVector4 m_vGravePosition;
  Vorlen::TBOOL m_bNearGrave;
  AGameState* m_pLastState;
  Vorlen::TINT32 m_iLastPhase;
  Vorlen::TINT32 m_iLastChildCount;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TFLOAT m_fVolume;
  Vorlen::TINT32 m_iMusicCue;
  Vorlen::TINT32 m_iMusicSound;
  Vorlen::TINT32 m_iBackgroundCue;
  Vorlen::TINT32 m_iForcedSound;
  Vorlen::TPString8 m_strCurrentStream;
  Vorlen::TPString8 m_strMissionStream;
  Vorlen::TFLOAT m_fFadeTimer;
  Vorlen::TFLOAT m_fFadeTime;
  Vorlen::TBOOL m_bFadingOut;
  Vorlen::TBOOL m_bFadingIn;
  Vorlen::TBOOL m_bForceUpdate;
  Vorlen::TINT32 m_iSavedStreamTime;
  Vorlen::TINT32 m_iRainCue;
};
