// A whole number on a row of mechanical drums: each digit is a strip of the
// numbers 0 to 9 seen through a drum picture. When the value changes the
// drums roll one after another from the units upwards, click as each number
// passes and wobble briefly when they stop. Drum 0 is the units digit, the
// rightmost drum.
#pragma once

#include "GUI/T2GUIRectangle.h"

class AGUI2ScoreTicker : public Vorlen::T2GUIElement
{
public:
  enum DIGITSTATE : Vorlen::TINT32
  {
    DIGITSTATE_IDLE = 0,
    DIGITSTATE_WAITING = 1,
    DIGITSTATE_ROLLING = 2,
    DIGITSTATE_SETTLING = 3,
  };

  // Strip height of one digit on "Wheel_Numbers".
  static constexpr Vorlen::TFLOAT CELL_HEIGHT = 0.0984375f;
  static constexpr Vorlen::TFLOAT WINDOW_WIDTH_FACTOR = 1.02f;
  static constexpr Vorlen::TFLOAT WINDOW_HEIGHT_FACTOR = 1.01f;
  // Angular frequency of the wobble of a drum that stops.
  static constexpr Vorlen::TFLOAT SETTLE_FREQUENCY = 15.0f;
  // Strip coordinates per second.
  static constexpr Vorlen::TFLOAT ROLL_SPEED = 0.75f;
  // Time between the starts of two drums.
  static constexpr Vorlen::TFLOAT STAGGER_TIME = 0.2f;
  // Played each time a number passes.
  static constexpr Vorlen::TINT32 SOUND_CLICK = 177;

  AGUI2ScoreTicker();
  ~AGUI2ScoreTicker() override;

  // Builds the drums in the window section ("Wheel_Window" for null);
  // offsets below 0 take the window's own. False when already created.
  Vorlen::TBOOL Create(Vorlen::TINT32 a_iDigits, const char* a_szWindow, Vorlen::TFLOAT a_fXOffset, Vorlen::TFLOAT a_fYOffset);
  // Detaches and frees every part: uncreated again.
  AGUI2ScoreTicker* Release();
  // Every drum idle and hidden at 0, value 0, not rolling.
  void Reset();
  // The target digits of the value (its magnitude, at most all nines; red
  // when negative); the roll starts with SetEnabled.
  void SetScore(Vorlen::TINT32 a_iValue);
  AGUI2ScoreTicker* SetEnabled(Vorlen::TBOOL a_bEnabled);
  // Drums are still rolling.
  Vorlen::TBOOL IsEnabled() const { return m_bRolling; }
  // Every drum on its target at once.
  void ShowFinalValue();
  void HideLeadingZeros(Vorlen::TINT32 a_iValue);
  void HideDigit(Vorlen::TINT32 a_iIndex);
  // One frame of one drum.
  void UpdateDigit(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fDeltaTime);

  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // The drum pictures only.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;

  Vorlen::TBOOL IsCreated() const { return m_piStates != TNULL; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }
  // The number the shown drums stand on; -1 while one of them moves or
  // none is shown.
  Vorlen::TINT32 GetShownValue() const;
  Vorlen::TINT32 GetNumDigits() const { return m_iNumDigits; }
  DIGITSTATE GetDigitState(Vorlen::TINT32 a_iIndex) const { return DIGITSTATE(m_piStates[a_iIndex]); }
  Vorlen::TFLOAT GetDigitTarget(Vorlen::TINT32 a_iIndex) const { return m_pfTargets[a_iIndex]; }
  Vorlen::T2GUIRectangle& GetWindow() { return m_oWindow; }
  Vorlen::T2GUIRectangle& GetDrum(Vorlen::TINT32 a_iIndex) { return m_pDrums[a_iIndex]; }
  Vorlen::T2GUIRectangle& GetNumbers(Vorlen::TINT32 a_iIndex) { return m_pNumbers[a_iIndex]; }

private:
  // The strip's top corners at v, its bottom ones a cell below.
  void SetStrip(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fTopV);
  // Idle and shown at digit 0.
  void ClearDigit(Vorlen::TINT32 a_iIndex);
  void RollDigit(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT& a_rfTopV);
  void SettleDigit(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT& a_rfTopV);
  // The stagger step of Tick: the next drum to start.
  void AdvanceCurrentDigit();

  Vorlen::TBOOL m_bRolling;
  Vorlen::TINT32 m_iValue;
  Vorlen::TINT32 m_iNumDigits;
  Vorlen::TINT32* m_piStates;
  Vorlen::TFLOAT* m_pfTargets;
  Vorlen::TINT32* m_piLastDigits;
  Vorlen::T2GUIRectangle m_oWindow;
  Vorlen::T2GUIRectangle* m_pDrums;
  Vorlen::T2GUIRectangle* m_pNumbers;
  Vorlen::T2GUIRectangle* m_pGlints;
  Vorlen::TFLOAT* m_pfAccumulators;
  Vorlen::TFLOAT m_fStaggerTimer;
  Vorlen::TINT32 m_iCurrentDigit;
};
