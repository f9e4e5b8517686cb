// A named rectangle of one texture, known by its 16-bit texture ID, with a
// rotation in quarter turns, a reserved flag and two flips. Sections are
// linked into one list: the GUI manager's registry or a font's glyphs.
#pragma once

#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {

class TGUITextureSection : public TObject, public TNodeList<TGUITextureSection>::TNode
{
  TDECLARE_CLASS(TGUITextureSection, TObject)

public:
  static constexpr TUINT32 FLAG_ROTATION = 0x3;
  static constexpr TUINT32 FLAG_RESERVED = 0x4;
  static constexpr TUINT32 FLAG_FLIP_X = 0x8;
  static constexpr TUINT32 FLAG_FLIP_Y = 0x10;

  TGUITextureSection();
  TGUITextureSection(TUINT16 a_uiTextureID, const TPString8& a_rName, TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight,
                     TUINT32 a_uiRotation, TUINT32 a_uiReserved, TUINT32 a_uiFlipX, TUINT32 a_uiFlipY);
  // Texture, name, rectangle and flags; the copy is in no list.
  TGUITextureSection(const TGUITextureSection& a_rOther);
  TGUITextureSection& operator=(const TGUITextureSection& a_rOther);
  ~TGUITextureSection() override = default;

  virtual TGUITextureSection* Clone() const;
  // The rectangle of a frame: a plain section's own for every frame.
  virtual void GetFrameRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TINT32 a_iFrame) const;
  // The rectangle to draw at a time.
  virtual void GetRect(TUINT16& a_rX, TUINT16& a_rY, TUINT16& a_rWidth, TUINT16& a_rHeight, TFLOAT a_fTime) const;
  virtual void SetFrameRect(TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight, TINT32 a_iFrame);

  // Overwrites the section in place, as the full constructor.
  void Set(TUINT16 a_uiTextureID, const TPString8& a_rName, TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight,
           TUINT32 a_uiRotation, TUINT32 a_uiReserved, TUINT32 a_uiFlipX, TUINT32 a_uiFlipY);

  TBOOL operator==(const TGUITextureSection& a_rOther) const;
  TBOOL operator!=(const TGUITextureSection& a_rOther) const { return !(*this == a_rOther); }

  TUINT16 GetTextureID() const { return m_uiTextureID; }
  const TPString8& GetName() const { return m_oName; }
  TUINT16 GetX() const { return m_uiX; }
  TUINT16 GetY() const { return m_uiY; }
  TUINT16 GetWidth() const { return m_uiWidth; }
  TUINT16 GetHeight() const { return m_uiHeight; }
  TUINT32 GetRotation() const { return m_uiFlags & FLAG_ROTATION; }
  TBOOL IsReserved() const { return (m_uiFlags & FLAG_RESERVED) != 0; }
  TBOOL IsFlipX() const { return (m_uiFlags & FLAG_FLIP_X) != 0; }
  TBOOL IsFlipY() const { return (m_uiFlags & FLAG_FLIP_Y) != 0; }
  TUINT32 GetFlags() const { return m_uiFlags; }

protected:
  void SetTextureID(TUINT16 a_uiTextureID) { m_uiTextureID = a_uiTextureID; }
  void SetName(const TPString8& a_rName) { m_oName = a_rName; }
  void SetRect(TUINT16 a_uiX, TUINT16 a_uiY, TUINT16 a_uiWidth, TUINT16 a_uiHeight);

private:
  TUINT16 m_uiTextureID;
  TPString8 m_oName;
  TUINT16 m_uiX;
  TUINT16 m_uiY;
  TUINT16 m_uiWidth;
  TUINT16 m_uiHeight;
  TUINT32 m_uiFlags;
};

}  // namespace Vorlen
