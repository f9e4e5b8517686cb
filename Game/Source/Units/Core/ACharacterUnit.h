// The animated unit of every story and generic character (animals that talk,
// walk and run): a blob shadow sized for the character, a short fade while
// the camera is inside it, a timed run request, and the script functions
// with which unit scripts find other characters, start conversations and set
// the pace.
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class ACharacterMovementComponent;

class ACharacterUnit : public AAnimatedUnit
{
  TDECLARE_CLASS(ACharacterUnit, AAnimatedUnit)

public:
  enum FadeState : Vorlen::TUINT8
  {
    FADE_OUT = 0x1,
    FADE_IN = 0x2,
  };

  // Opacity per second of the camera fade.
  static constexpr Vorlen::TFLOAT FADE_SPEED = 10.0f;
  static constexpr Vorlen::TFLOAT QUERY_RADIUS = 50.0f;
  static constexpr Vorlen::TINT32 QUERY_MAX_RESULTS = 50;
  // The conversation started with the steer's target.
  static constexpr Vorlen::TUINT32 CONVERSATION_OPTIONS = 5;

  ACharacterUnit();
  ~ACharacterUnit() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The animated unit's spawn, then no fade, the walking pace, flags 0x04
  // and 0x08, the shadow (none for "tamsin", a small one for
  // "generic_chick" and "lorcan") and flag 0x200 (clear for
  // "generic_chick").
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  void OnDespawn() override { AAnimatedUnit::OnDespawn(); }
  // The components, then a step of the camera fade.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;
  // The run timer, then the visible unit's movement update.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;

  // Out: fading out; in: fading in, when a fade is under way.
  void SetFadeOut(Vorlen::TBOOL a_bOut);
  Vorlen::TUINT8 GetFadeState() const { return m_uiFadeState; }
  Vorlen::TFLOAT GetOpacity() const { return m_fOpacity; }

  // The script functions.
  Vorlen::TBOOL StartConversationWithTarget();
  ACharacterUnit* GetNearbyCharacter();
  ACharacterUnit* GetNearbyAvailableCharacter();
  ACharacterUnit* GetNearbyCharacterOfType(const Vorlen::TPString8& a_rTypeName);
  Vorlen::TBOOL IsCloseToUnit(AUnit* a_pUnit, Vorlen::TFLOAT a_fDistance);
  void SetDesireWalk();
  void SetDesireRun();
  void SetDesiredSpeed(Vorlen::TFLOAT a_fFactor);

  // A unit with an interaction component whose held unit references all
  // lead to units.
  static Vorlen::TBOOL IsAvailableForConversation(AUnit* a_pUnit);

  static AFunctionTable ms_oFunctionTable;

private:
  ACharacterMovementComponent* GetMovementComponent() const;
  ACharacterUnit* PickNearbyCharacter(Vorlen::TBOOL (*a_fnFilter)(AUnit*));
  void UpdateFade(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TFLOAT m_fOpacity;
  Vorlen::TUINT8 m_uiFadeState;
};
