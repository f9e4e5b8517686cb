// The interaction prompt a game state owns: its element sits in the HUD
// from Add to Remove and shows one line of text for a command.
#pragma once

#include "Core/Types.h"
#include "HUD/AInteractionHudElement.h"

class AInputMap;

class AInteractionPrompt
{
public:
  AInteractionPrompt() = default;
  ~AInteractionPrompt() { Remove(); }
  AInteractionPrompt(const AInteractionPrompt&) = delete;
  AInteractionPrompt& operator=(const AInteractionPrompt&) = delete;

  // Into the HUD, hidden; false without a HUD.
  Vorlen::TBOOL Add();
  void Remove();
  // The text on the line (white, its input tags expanded), then shown; a
  // fraction that is not negative sizes the line to that much of the
  // screen's width.
  void Show(const Vorlen::TWCHAR* a_wszText, AInputMap* a_pInputMap, Vorlen::TINT32 a_iCommand, Vorlen::TINT32 a_iLine = 0,
            Vorlen::TFLOAT a_fScreenFraction = -1.0f);
  // Hidden until shown again, through the HUD's updates; its lines stay as
  // they are.
  void Hide();
  // Both lines emptied, then hidden.
  void Clear();

  Vorlen::TBOOL IsAdded() const { return m_bAdded; }
  AInteractionHudElement& GetElement() { return m_oElement; }

private:
  AInteractionHudElement m_oElement;
  Vorlen::TBOOL m_bAdded = TFALSE;
};
