// The precision squirt's raccoon: it idles with a slingshot in hand and a
// ball ready; a squirt makes it say "yuk", run to the escape point farthest
// from the player and fade away until the game resets it.
#pragma once

#include "Units/Core/ACharacterUnit.h"
#include "Units/MiniGameUnits/APrecisionFlight.h"

class AAnimatableObject;
class AThrowItemSteer;

class APrecisionRacoon : public ACharacterUnit
{
  TDECLARE_CLASS(APrecisionRacoon, ACharacterUnit)

public:
  using STATE = APrecisionFlight::STATE;

  static constexpr const char* SLINGSHOT_TYPE = "precision_slingshot";
  static constexpr const char* BALL_TYPE = "precision_ball";
  static constexpr const char* BALL_BONE = "cb_rlocator";
  static constexpr const char* SLINGSHOT_BONE = "cb_llocator";

  APrecisionRacoon();
  ~APrecisionRacoon() override = default;

  // The character's spawn, then the hidden slingshot and ball in its hands
  // and flag 0x04.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The slingshot and the ball go, then the character.
  void OnDespawn() override;
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetNetwork(AInteriorNetwork* a_pNetwork) { m_oFlight.SetNetwork(a_pNetwork); }
  void SetTarget(AUnit* a_pTarget) { m_oFlight.SetTarget(a_pTarget); }
  // Hit: "yuk" and the flight (once until reset). Not hit: the reset.
  void OnSquirted(Vorlen::TBOOL a_bHit);
  void SetState(STATE a_eState) { m_oFlight.SetState(a_eState); }

  STATE GetState() const { return m_oFlight.GetState(); }
  Vorlen::TBOOL IsSquirted() const { return m_oFlight.IsSquirted(); }
  void SetStartPosition(const Vorlen::TVector4& a_rPosition) { m_oFlight.SetStartPosition(a_rPosition); }
  AAnimatableObject* GetSlingshot() const { return m_pSlingshot; }
  AUnit* GetBall() const { return m_pBall; }
  APrecisionFlight& GetFlight() { return m_oFlight; }

private:
  // The raccoon's flight: it keeps "idle_lp" going, its yuk only waits,
  // and every change of state puts the slingshot and a resting ball away.
  class RacoonFlight : public APrecisionFlight
  {
  public:
    explicit RacoonFlight(APrecisionRacoon* a_pRacoon) : APrecisionFlight(a_pRacoon), m_pRacoon(a_pRacoon) {}

  protected:
    void OnStateChanged() override { m_pRacoon->StowProps(); }
    void UpdateIdle() override;
    void EnterYuk() override {}

  private:
    APrecisionRacoon* m_pRacoon;
  };

  void CreateSlingshot();
  void CreateBall();
  void StowProps();

  AThrowItemSteer* m_pBallSteer;
  AAnimatableObject* m_pSlingshot;
  AUnit* m_pBall;
  RacoonFlight m_oFlight;
};
