// The game GUI's mouse cursor: a position relative to the centre of the GUI
// root element, and whether it is shown.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector2.h"

class AGUI2MouseCursor
{
public:
  AGUI2MouseCursor() : m_vPosition(0.0f, 0.0f), m_bVisible(false) {}

  void SetCursorPos(const Vorlen::TVector2& a_rPosition) { m_vPosition = a_rPosition; }
  const Vorlen::TVector2& GetCursorPos() const { return m_vPosition; }
  void SetVisible(bool a_bVisible) { m_bVisible = a_bVisible; }
  bool IsVisible() const { return m_bVisible; }

private:
  Vorlen::TVector2 m_vPosition;
  bool m_bVisible;
};
