// The player panel of free roaming, top left: a wooden board with the milk
// launcher's five bottles and, below them, five stamina segments; and the
// new-message icon in the bottom-right corner of the screen.
#pragma once

#include "GUI/AGUI2MilkAmmoBar.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

class AProjectileLauncher;

class ASimPlayerMainHudElement : public AHudElement
{
  TDECLARE_CLASS(ASimPlayerMainHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 NUM_SEGMENTS = 5;
  static constexpr Vorlen::TUINT32 STAMINA_COLOUR = 0xFF3A96CB;
  static constexpr Vorlen::TUINT32 FLASH_COLOUR = 0xFFFF0000;
  static constexpr Vorlen::TFLOAT SEGMENT_HEIGHT = 11.7f;
  static constexpr Vorlen::TFLOAT BOTTLE_HEIGHT = 32.5f;
  static constexpr Vorlen::TFLOAT BOTTLE_OFFSET = 1.625f;
  static constexpr Vorlen::TFLOAT DIMMED_ALPHA = 0.3f;
  // Stamina at or below it counts as low: every segment fades.
  static constexpr Vorlen::TFLOAT LOW_STAMINA = 0.1f;
  static constexpr Vorlen::TFLOAT FLASH_TIME = 1.25f;
  static constexpr Vorlen::TFLOAT MESSAGE_TIME = 3.0f;
  static constexpr Vorlen::TINT32 SOUND_MESSAGE = 186;

  ASimPlayerMainHudElement() : AHudElement(0x40000004) {}
  ~ASimPlayerMainHudElement() override;

  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;
  // Milk dimming, the stamina flash, the segments' fades and the message
  // icon's fade.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // Clamped to [0, 1].
  void SetStamina(Vorlen::TFLOAT a_fStamina);
  Vorlen::TFLOAT GetStamina() const { return m_fStamina; }
  // The launcher's ammunition in bottles.
  void SetMilkAmmo(AProjectileLauncher* a_pLauncher);
  // The lit segments at alpha 1, the others at 0, at once.
  void ShowStaminaNow();
  // The icon pops up for 3 s with cue 186; nothing while held hidden, while
  // a scripted sequence plays or while the load screen shows.
  void ShowMessageIcon();
  void StartStaminaFlash() { m_fFlashTime = 0.0f; }
  Vorlen::TFLOAT GetFlashTime() const { return m_fFlashTime; }

  AGUI2MilkAmmoBar& GetMilkBar() { return m_oMilkBar; }
  Vorlen::T2GUIRectangle& GetPanel() { return m_oPanel; }
  Vorlen::T2GUIRectangle& GetSegment(Vorlen::TINT32 a_iIndex) { return m_aSegments[a_iIndex]; }
  Vorlen::T2GUIRectangle& GetMessageIcon() { return m_oMessageIcon; }

private:
  void UpdateMilkDimming();
  void UpdateFlash(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateStamina(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateMessageIcon(Vorlen::TFLOAT a_fDeltaTime);

  AGUI2MilkAmmoBar m_oMilkBar;
  Vorlen::T2GUITextureSection* m_pStaminaSection = TNULL;
  Vorlen::T2GUIRectangle m_oPanel;
  Vorlen::T2GUIRectangle m_aSegments[NUM_SEGMENTS];
  Vorlen::TFLOAT m_fStamina = 1.0f;
  Vorlen::T2GUIRectangle m_oMessageIcon;
  Vorlen::TFLOAT m_fMessageTime = 0.0f;
  Vorlen::TFLOAT m_fFlashTime = -1.0f;
};
