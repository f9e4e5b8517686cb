// The interaction prompt of the HUD: up to four lines of text, each with the
// input command that acts on it.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "HUD/AHudElement.h"

class AInputMap;

class AInteractionHudElement : public AHudElement
{
  TDECLARE_CLASS(AInteractionHudElement, AHudElement)

public:
  static constexpr Vorlen::TINT32 NUM_LINES = 4;

  AInteractionHudElement() : AHudElement(0x80) {}
  ~AInteractionHudElement() override = default;

  // Shows the text on the line (null hides the line). No text is drawn
  // yet: the line's text and command are kept.
  void SetLine(const Vorlen::TWCHAR* a_wszText, Vorlen::TINT32 a_iMode, AInputMap* a_pInputMap, Vorlen::TINT32 a_iCommand, Vorlen::TINT32 a_iLine,
               Vorlen::TINT32 a_iColour, Vorlen::TFLOAT a_fProgress)
  {
    if (a_iLine < 0 || a_iLine >= NUM_LINES) return;
    m_awszLines[a_iLine] = a_wszText;
    m_aiCommands[a_iLine] = a_iCommand;
  }
  const Vorlen::TWCHAR* GetLine(Vorlen::TINT32 a_iLine) const { return a_iLine >= 0 && a_iLine < NUM_LINES ? m_awszLines[a_iLine] : TNULL; }
  Vorlen::TINT32 GetLineCommand(Vorlen::TINT32 a_iLine) const { return a_iLine >= 0 && a_iLine < NUM_LINES ? m_aiCommands[a_iLine] : -1; }

private:
  const Vorlen::TWCHAR* m_awszLines[NUM_LINES] = {};
  Vorlen::TINT32 m_aiCommands[NUM_LINES] = {-1, -1, -1, -1};
};
