// The countdown at the start of a mini-game: "Ready", "Set" and "Go" pop up
// and zoom out one after the other with sound cues and a line naming whose
// turn it is; then the element holds itself hidden and reports that it has
// finished. Modes 0 and 2 run the three steps; 1, 3, 4 and 5 show a single
// picture that fades after a second (5 starts at "Go" without text; 1 and 3
// are silent).
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

// Not a registered class of its own: it reports AHudElement's.
class AStartMiniGameHudElement : public AHudElement
{
public:
  static constexpr Vorlen::TINT32 TEXT_LENGTH = 32;
  static constexpr Vorlen::TINT32 NUM_STEPS = 3;
  static constexpr Vorlen::TINT32 STEP_GO = 2;
  static constexpr Vorlen::TFLOAT STEP_TIME = 1.25f;
  static constexpr Vorlen::TINT32 SOUND_STEP = 185;
  static constexpr Vorlen::TINT32 SOUND_GO = 184;
  // The pictures' place above the screen's centre, and the scale they zoom
  // towards in the three-step countdown.
  static constexpr Vorlen::TFLOAT PICTURE_Y = -100.0f;
  static constexpr Vorlen::TFLOAT COUNTDOWN_ZOOM = 3.0f;

  AStartMiniGameHudElement() : AHudElement(0x6) {}
  ~AStartMiniGameHudElement() override;

  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // From the first step (at "Go" in mode 5) with the text of whose turn it
  // is; held hidden no more.
  void Start(Vorlen::TINT32 a_iNumHumans, Vorlen::TINT32 a_iPlayer);
  void SetMode(Vorlen::TINT32 a_iMode) { m_iMode = a_iMode; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  Vorlen::TBOOL IsFinished() const { return m_bFinished; }
  Vorlen::TINT32 GetStep() const { return m_iStep; }

  Vorlen::T2GUIRectangle& GetCurrentPicture() { return m_oCurrent; }
  Vorlen::T2GUIRectangle& GetPreviousPicture() { return m_oPrevious; }
  AGUI2TextBox& GetText() { return m_oText; }
  Vorlen::T2GUITextureSection* GetPicture(Vorlen::TINT32 a_iStep) const { return m_apPictures[a_iStep]; }

private:
  void FindPictures();
  void UpdateCountdown(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSingle(Vorlen::TFLOAT a_fDeltaTime);
  void NextStep();
  void Finish();
  Vorlen::TBOOL IsSilent() const { return m_iMode == 1 || m_iMode == 3; }
  void PlaceText();

  Vorlen::TBOOL m_bFinished = TFALSE;
  Vorlen::TINT32 m_iStep = 0;
  Vorlen::TINT32 m_iMode = 0;
  Vorlen::T2GUIRectangle m_oCurrent;
  Vorlen::T2GUIRectangle m_oPrevious;
  AGUI2TextBox m_oText;
  Vorlen::TFLOAT m_fElapsed = 0.0f;
  Vorlen::TWCHAR m_wszText[TEXT_LENGTH] = {};
  Vorlen::T2GUITextureSection* m_apPictures[NUM_STEPS] = {};
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
