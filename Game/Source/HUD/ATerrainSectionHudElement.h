// The label near the top of the screen that fades in the localised name of
// the terrain section player 0 walks into, holds it and fades it out (HUD
// mask 0x20000000). A new terrain clears the current section.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "HUD/AHudElement.h"

class ATerrainSection;

class ATerrainSectionHudElement : public AHudElement
{
  TDECLARE_CLASS(ATerrainSectionHudElement, AHudElement)

public:
  static constexpr Vorlen::TFLOAT HOLD_TIME = 2.0f;
  // Alpha per second, both ways.
  static constexpr Vorlen::TFLOAT FADE_RATE = 2.0f;

  ATerrainSectionHudElement() : AHudElement(0x20000000) {}
  ~ATerrainSectionHudElement() override;

  // The label: hidden, transparent, a quarter down from the top; true.
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  // The label shows again when it has a text.
  void Show() override;
  void Hide() override;
  // Follows player 0 from section to section and fades the label.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // A text fades in and holds; null hides the label. Nothing while player
  // 0 is in an interaction.
  void SetText(const Vorlen::TWCHAR* a_wszText);
  // No section is current: the next one found is announced.
  void ClearLastSection() { m_pCurrentSection = TNULL; }
  ATerrainSection* GetCurrentSection() const { return m_pCurrentSection; }
  // Taken as the section the player is in, without announcing it.
  void SetCurrentSection(ATerrainSection* a_pSection) { m_pCurrentSection = a_pSection; }
  AGUI2TextBox& GetLabel() { return m_oLabel; }
  Vorlen::TBOOL HasText() const { return m_bHasText; }

private:
  void FollowPlayer();
  void Fade(Vorlen::TFLOAT a_fDeltaTime);

  AGUI2TextBox m_oLabel;
  Vorlen::TBOOL m_bHasText = TFALSE;
  Vorlen::TFLOAT m_fHoldTime = 0.0f;
  Vorlen::TBOOL m_bFadingIn = TFALSE;
  ATerrainSection* m_pCurrentSection = TNULL;
  Vorlen::T2GUIFont* m_pFont = TNULL;
};
