// One screen fade: a full-screen rectangle tinted from one colour to another
// over a time, which throws its end event once it has run its duration.
// Destroying a fade takes its rectangle out of the GUI tree.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Vorlen/TGenericEmitter.h"

class AFade
{
public:
  // Alpha, red, green, blue.
  struct Colour
  {
    Colour() : m_uiAlpha(255), m_uiRed(255), m_uiGreen(255), m_uiBlue(255) {}
    Colour(Vorlen::TUINT8 a_uiAlpha, Vorlen::TUINT8 a_uiRed, Vorlen::TUINT8 a_uiGreen, Vorlen::TUINT8 a_uiBlue)
        : m_uiAlpha(a_uiAlpha), m_uiRed(a_uiRed), m_uiGreen(a_uiGreen), m_uiBlue(a_uiBlue)
    {
    }
    static Colour FromARGB(Vorlen::TUINT32 a_uiARGB)
    {
      return Colour(Vorlen::TUINT8(a_uiARGB >> 24), Vorlen::TUINT8(a_uiARGB >> 16), Vorlen::TUINT8(a_uiARGB >> 8), Vorlen::TUINT8(a_uiARGB));
    }
    // 0xAARRGGBB.
    Vorlen::TUINT32 GetARGB() const
    {
      return (Vorlen::TUINT32(m_uiAlpha) << 24) | (Vorlen::TUINT32(m_uiRed) << 16) | (Vorlen::TUINT32(m_uiGreen) << 8) | m_uiBlue;
    }

    Vorlen::TUINT8 m_uiAlpha;
    Vorlen::TUINT8 m_uiRed;
    Vorlen::TUINT8 m_uiGreen;
    Vorlen::TUINT8 m_uiBlue;
  };

  AFade() : m_fElapsed(0.0f), m_fDuration(0.0f), m_oEndEmitter(this) {}
  virtual ~AFade() = default;
  AFade(const AFade&) = delete;
  AFade& operator=(const AFade&) = delete;

  void SetDuration(Vorlen::TFLOAT a_fSeconds) { m_fDuration = a_fSeconds; }
  void SetFromColour(const Colour& a_rColour) { m_oFrom = a_rColour; }
  void SetToColour(const Colour& a_rColour) { m_oTo = a_rColour; }
  const Colour& GetFromColour() const { return m_oFrom; }
  const Colour& GetToColour() const { return m_oTo; }
  Vorlen::TFLOAT GetDuration() const { return m_fDuration; }
  Vorlen::TFLOAT GetElapsed() const { return m_fElapsed; }
  // Thrown (payload a bool, false) once the fade has run its duration.
  Vorlen::TGenericEmitter& GetFadeOverEmitter() { return m_oEndEmitter; }
  Vorlen::T2GUIRectangle& GetRectangle() { return m_oRectangle; }

  void Update(Vorlen::TFLOAT a_fDeltaTime) { m_fElapsed += a_fDeltaTime; }
  // True while elapsed < duration; afterwards false, throwing the end event
  // when a_bNotify is set.
  Vorlen::TBOOL IsRunning(Vorlen::TBOOL a_bNotify);
  // Each byte interpolated by elapsed over duration; the end colour when
  // the duration is 0 or less.
  void GetCurrentColour(Colour& a_rOut) const;

private:
  Colour m_oFrom;
  Colour m_oTo;
  Vorlen::TFLOAT m_fElapsed;
  Vorlen::TFLOAT m_fDuration;
  Vorlen::T2GUIRectangle m_oRectangle;
  Vorlen::TGenericEmitter m_oEndEmitter;
};
