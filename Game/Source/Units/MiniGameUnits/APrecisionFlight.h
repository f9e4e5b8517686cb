// The flight of a squirted coyote or raccoon: "yuk", a run to the escape
// point farthest from the player (re-planned every frame), a fade out, then
// hidden until the next reset puts it back where it started. The units own
// one and drive it from their updates.
#pragma once

#include "Math/TVector4.h"
#include "Units/MiniGameUnits/APrecisionEscapePoints.h"

class AAnimatedUnit;
class ACharacterUnit;
class AInteriorNetwork;
class AInteriorSteer;
class AUnit;

class APrecisionFlight
{
public:
  enum STATE : Vorlen::TINT32
  {
    STATE_IDLE = 0,
    STATE_YUK = 1,
    STATE_RUN_AWAY = 2,
    STATE_FADE_OUT = 3,
    STATE_GONE = 5,
  };

  static constexpr Vorlen::TFLOAT RUN_SPEED_FACTOR = 3.0f;
  static constexpr Vorlen::TINT32 RUN_STEER_MODE = 2;
  // Opacity lost per second: the fade takes 2.5 s.
  static constexpr Vorlen::TFLOAT FADE_RATE = 0.4f;

  explicit APrecisionFlight(ACharacterUnit* a_pUnit) : m_pUnit(a_pUnit) {}
  virtual ~APrecisionFlight() = default;
  APrecisionFlight(const APrecisionFlight&) = delete;
  APrecisionFlight& operator=(const APrecisionFlight&) = delete;

  // Keeps the network and collects its "respawn" goals.
  void SetNetwork(AInteriorNetwork* a_pNetwork);
  // Keeps the player unit and caches the unit's own interior steer.
  void SetTarget(AUnit* a_pTarget);
  // A changed state is marked entered.
  void SetState(STATE a_eState);
  // Writes the state without marking it entered.
  void WriteState(STATE a_eState) { m_eState = a_eState; }
  // Stops the steer and the animations and queues "yuk".
  void StartYuk();
  // Idle, whole and visible at the start position, warped into its area.
  void Reset();
  // The state's step, then the model placed at the steer.
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  // The unit's animations: all stopped, one queued, one playing.
  static void StopAnimationsOf(AAnimatedUnit* a_pUnit);
  static void QueueAnimationOf(AAnimatedUnit* a_pUnit, const char* a_szName);
  static Vorlen::TBOOL IsAnimationPlayingOn(const AAnimatedUnit* a_pUnit, const char* a_szName);

  // Where to run: the escape point farthest from the player, the start
  // position first (it wins ties and stands when none are held).
  Vorlen::TVector4 ChooseEscape() const;

  STATE GetState() const { return m_eState; }
  Vorlen::TBOOL IsSquirted() const { return m_bSquirted; }
  void SetSquirted(Vorlen::TBOOL a_bSquirted) { m_bSquirted = a_bSquirted; }
  Vorlen::TBOOL IsStateEntered() const { return m_bStateEntered; }
  Vorlen::TFLOAT GetOpacity() const { return m_fOpacity; }
  void SetOpacity(Vorlen::TFLOAT a_fOpacity) { m_fOpacity = a_fOpacity; }
  AInteriorNetwork* GetNetwork() const { return m_pNetwork; }
  AUnit* GetTarget() const { return m_pTarget; }
  AInteriorSteer* GetSteer() const { return m_pSteer; }
  const APrecisionEscapePoints& GetEscapePoints() const { return m_oEscapePoints; }
  const Vorlen::TVector4& GetStartPosition() const { return m_vStartPosition; }
  void SetStartPosition(const Vorlen::TVector4& a_rPosition) { m_vStartPosition = a_rPosition; }

protected:
  // After every change of state.
  virtual void OnStateChanged() {}
  // The idle step (the coyote's command moves it).
  virtual void UpdateIdle() {}
  // The yuk state's first frame.
  virtual void EnterYuk();

  void StopAnimations();
  void QueueAnimation(const char* a_szName);
  Vorlen::TBOOL IsAnimationPlaying(const char* a_szName) const;
  void StopSteer();

  ACharacterUnit* m_pUnit;

private:
  void UpdateYuk();
  void UpdateRunAway();
  void UpdateFadeOut(Vorlen::TFLOAT a_fDeltaTime);
  // Plans a path to the escape point in the area under it.
  void SeekEscape();
  void SetRunningSpeed(Vorlen::TFLOAT a_fFactor);

  Vorlen::TBOOL m_bSquirted = TFALSE;
  Vorlen::TBOOL m_bStateEntered = TTRUE;
  Vorlen::TFLOAT m_fOpacity = 1.0f;
  AInteriorNetwork* m_pNetwork = TNULL;
  AUnit* m_pTarget = TNULL;
  AInteriorSteer* m_pSteer = TNULL;
  STATE m_eState = STATE_IDLE;
  APrecisionEscapePoints m_oEscapePoints;
  Vorlen::TVector4 m_vStartPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
};
