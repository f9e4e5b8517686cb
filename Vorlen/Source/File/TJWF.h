// The hunked container's common base: the byte order and the file.
//
// A container starts with the magic "JWFL" (little-endian) or "JWFB"
// (big-endian), the size of the top-level form and its form type, followed
// by hunks: a tag, a size (data bytes only) and the data, padded with zeros
// to the next multiple of 4 of the file position. A hunk tagged "FORM" is a
// nested form: its data starts with a form type, then the nested hunks. In a
// big-endian container the top-level size and every hunk tag and size are
// stored byte-reversed; the magic, form types and hunk data never are.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TFile;

// The tag value of a four-letter text: c0 | c1 << 8 | c2 << 16 | c3 << 24,
// each letter taken as a signed 8-bit value.
constexpr TUINT32 TFourCC(const char* a_szText)
{
  return TUINT32(TINT32(TINT8(a_szText[0]))) | (TUINT32(TINT32(TINT8(a_szText[1]))) << 8) |
         (TUINT32(TINT32(TINT8(a_szText[2]))) << 16) | (TUINT32(TINT32(TINT8(a_szText[3]))) << 24);
}

class TJWF
{
public:
  enum Endianess : TUINT8
  {
    Endianess_Little = 0,
    Endianess_Big = 1,
  };

  static constexpr TUINT32 IDMAGICL = TFourCC("JWFL");
  static constexpr TUINT32 IDMAGICB = TFourCC("JWFB");
  static constexpr TUINT32 IDFORM = TFourCC("FORM");
  // The reader and the writer hold at most this many open forms.
  static constexpr TUINT32 MAX_FORMS = 32;

  struct Hunk
  {
    TUINT32 m_uiTag;
    TUINT32 m_uiSize;
  };

  TJWF() : m_uiEndianess(Endianess_Little), m_pFile(TNULL) {}

  TUINT8 GetEndianess() const { return m_uiEndianess; }
  TFile* GetFile() const { return m_pFile; }

  static constexpr TUINT32 ReverseBytes(TUINT32 a_uiValue)
  {
    return (a_uiValue >> 24) | ((a_uiValue >> 8) & 0xFF00u) | ((a_uiValue << 8) & 0xFF0000u) | (a_uiValue << 24);
  }

protected:
  // a_uiValue in the container's byte order (both ways).
  TUINT32 ToFileOrder(TUINT32 a_uiValue) const { return m_uiEndianess == Endianess_Little ? a_uiValue : ReverseBytes(a_uiValue); }

  TUINT8 m_uiEndianess;
  TFile* m_pFile;
};

// The 4-byte form type of a nested form, as ReadFORM fills it.
struct TFORM
{
  TUINT32 m_uiFormType;
};

}  // namespace Vorlen
