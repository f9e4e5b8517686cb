// A dialog: a frame of nine texture pieces around its children.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/T2GUIElement.h"

class AGUI2Dialog : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 NUM_FRAME_PIECES = 9;

  AGUI2Dialog();
  ~AGUI2Dialog() override = default;

  // The corner, edge and middle pieces, top left to bottom right.
  void SetFrameTextures(const char* const* a_ppNames);
  const char* GetFrameTexture(Vorlen::TINT32 a_iIndex) const;
  // The frame's size for a screen of that size.
  void LayoutFrame(Vorlen::TFLOAT a_fScreenWidth, Vorlen::TFLOAT a_fScreenHeight);

private:
  const char* m_apFrameTextures[NUM_FRAME_PIECES];
};
