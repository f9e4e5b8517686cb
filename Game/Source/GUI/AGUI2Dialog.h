// The game's bordered panel: nine rectangles cut from texture sections (four
// corners, four edges and a centre) laid out so that the corners keep their
// size while the edges and the centre stretch to any size. Content goes on
// the centre piece, which can clip it to its own rectangle.
//
// Piece i is attached at anchor and pivot i: 0 top-left, 1 top edge, 2
// top-right, 3 left edge, 4 centre, 5 right edge, 6 bottom-left, 7 bottom
// edge, 8 bottom-right. A piece whose section is not found measures 0 x 0.
#pragma once

#include "GUI/T2GUIRectangle.h"

namespace Vorlen {
class T2GUITextureSection;
}

class AGUI2Dialog : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 NUM_FRAME_PIECES = 9;
  static constexpr Vorlen::TINT32 PIECE_TOP = 1;
  static constexpr Vorlen::TINT32 PIECE_LEFT = 3;
  static constexpr Vorlen::TINT32 PIECE_CENTRE = 4;
  static constexpr Vorlen::TINT32 PIECE_RIGHT = 5;
  static constexpr Vorlen::TINT32 PIECE_BOTTOM = 7;
  static constexpr Vorlen::TINT32 PIECE_BOTTOM_RIGHT = 8;
  // The game's border sections, in piece order.
  static const char* const ms_aszBorderSections[NUM_FRAME_PIECES];

  AGUI2Dialog();
  ~AGUI2Dialog() override = default;

  // The nine sections by name, in piece order; each piece takes its
  // section's size and becomes a child, the centre last.
  void SetFrameTextures(const char* const* a_ppNames);
  // The pieces for a total size: the border is the mean of the edge
  // sections' thickness, and the centre reaches half a border under the
  // edges (it is drawn first).
  void LayoutFrame(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  // As LayoutFrame with a border of at least a_fMinBorder; the centre
  // fills the inside exactly.
  void LayoutFrameWithMinimumBorder(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fMinBorder);
  // The centre as large as the box around its children, the frame around it.
  void FitToContent();
  // The element becomes the last child of piece a_iPiece (0..8).
  void AddToFramePiece(Vorlen::T2GUIElement& a_rElement, Vorlen::TINT32 a_iPiece);
  void GetContentDimensions(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight) const;
  void SetClipMiddle(Vorlen::TBOOL a_bClip) { m_bClipContent = a_bClip; }
  Vorlen::TBOOL IsClipMiddle() const { return m_bClipContent; }
  // Leaves the parent, then every element below it leaves its own, deepest
  // first.
  void RemoveWithContent();
  static void RemoveChildrenRecursive(Vorlen::T2GUIElement* a_pElement);

  Vorlen::T2GUIRectangle& GetFramePiece(Vorlen::TINT32 a_iPiece) { return m_aPieces[a_iPiece]; }
  Vorlen::T2GUITextureSection* GetFrameSection(Vorlen::TINT32 a_iPiece) const { return m_apSections[a_iPiece]; }

  // LayoutFrame.
  void SetDimensions(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight) override;
  // Every piece, then the dialog.
  void SetColour(Vorlen::TUINT32 a_uiColour) override;
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;
  void SetFocus(Vorlen::TBOOL a_bFocus) override;
  // The visible children, the centre clipped to its rectangle when asked;
  // no post-render callback.
  void Render() override;

private:
  // Width / height of a piece's section; 0 without one.
  Vorlen::TFLOAT SectionWidth(Vorlen::TINT32 a_iPiece) const;
  Vorlen::TFLOAT SectionHeight(Vorlen::TINT32 a_iPiece) const;
  // Corners, edges and centre sized from the border and the inside.
  void SizePieces(Vorlen::TFLOAT a_fBorderWidth, Vorlen::TFLOAT a_fBorderHeight, Vorlen::TFLOAT a_fInnerWidth, Vorlen::TFLOAT a_fInnerHeight);

  Vorlen::T2GUITextureSection* m_apSections[NUM_FRAME_PIECES];
  Vorlen::T2GUIRectangle m_aPieces[NUM_FRAME_PIECES];
  Vorlen::TBOOL m_bClipContent;
};
