// The page turning the book-like overlays share (hints, recipes, games
// played): commands become request bits for the next update; the stick turns
// a page at most once a second, keys and the pad repeat after 0.5 s every
// 0.1 s.
#pragma once

#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"

struct APageInput
{
  enum : Vorlen::TUINT32
  {
    UP = 0x01,
    DOWN = 0x02,
    PREVIOUS = 0x04,
    NEXT = 0x08,
    ACCEPT = 0x10,
    BACK = 0x20,
  };
  static constexpr Vorlen::TFLOAT STICK_DELAY = 1.0f;

  // True when the command was taken.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void Update(Vorlen::TFLOAT a_fDeltaTime) { m_fStickTimer += a_fDeltaTime; }
  Vorlen::TBOOL Has(Vorlen::TUINT32 a_uiFlag) const { return (m_uiFlags & a_uiFlag) != 0; }
  void Clear() { m_uiFlags = 0; }

  Vorlen::TUINT32 m_uiFlags = 0;
  Vorlen::TFLOAT m_fStickTimer = 0.0f;
};
