// The analogue clock of free roaming in the top-left corner: a face with an
// hour hand that turns once in twelve game hours, a minute hand that turns
// once per game hour and an "am"/"pm" sign chosen by the day phase.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"

class AGameTimeHudElement : public AHudElement
{
  TDECLARE_CLASS(AGameTimeHudElement, AHudElement)

public:
  // A rectangle drawn inside a transform of its own, after its element
  // transform: the hand stands on its base and turns about it.
  class ClockHand : public Vorlen::T2GUIRectangle
  {
  public:
    void PreRender() override;
    void PostRender() override;
    Vorlen::T2GUITransform& GetPivot() { return m_oPivot; }

  private:
    Vorlen::T2GUITransform m_oPivot;
  };

  enum Section
  {
    SECTION_AM,
    SECTION_PM,
    SECTION_FACE,
    SECTION_SMALL_ARM,
    SECTION_BIG_ARM,
    NUM_SECTIONS
  };

  AGameTimeHudElement();
  ~AGameTimeHudElement() override;

  // The face's size.
  void GetDimensions(Vorlen::TINT32& a_riWidth, Vorlen::TINT32& a_riHeight) override;
  Vorlen::TBOOL Initialise() override;
  void Deinitialise() override;
  void Show() override;
  void Hide() override;
  // The hands and the sign from the game time.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // The hands' angles (radians, clockwise from up) for a game-time day time
  // (0 to 1200; 72 times it is the day's seconds).
  static void GetHandAngles(Vorlen::TFLOAT a_fDayTime, Vorlen::TFLOAT& a_rfHour, Vorlen::TFLOAT& a_rfMinute);

  Vorlen::T2GUIRectangle& GetFace() { return m_oFace; }
  ClockHand& GetMinuteHand() { return m_oMinuteHand; }
  ClockHand& GetHourHand() { return m_oHourHand; }
  Vorlen::T2GUIRectangle& GetSign() { return m_oSign; }
  Vorlen::T2GUITextureSection* GetSection(Section a_eSection) const { return m_apSections[a_eSection]; }

private:
  static void InitialiseHand(ClockHand& a_rHand, Vorlen::T2GUITextureSection* a_pSection, Vorlen::T2GUIElement& a_rFace);

  Vorlen::T2GUIRectangle m_oFace;
  ClockHand m_oMinuteHand;
  ClockHand m_oHourHand;
  Vorlen::T2GUIRectangle m_oSign;
  Vorlen::T2GUITextureSection* m_apSections[NUM_SECTIONS];
};
