// Writes a hunked container (see TJWF.h).
//
// Sizes are patched in place: Create, BeginForm and OpenHunk write a size of
// 0 and remember where; EndForm and CloseHunk fill it in from the current
// position. Every hunk is followed by zero padding to the next multiple of 4
// of the file position; the end of a form is not padded.
//
//   TJWFO oOut;
//   oOut.Create("Data/example.kvz", "KVZF", TJWF::Endianess_Little);
//   oOut.WriteHunk(TFourCC("HDRX"), &oHeader, sizeof(oHeader));
//   TJWFO::HunkMark oMark;
//   oOut.OpenHunk(&oMark, "SECT");
//   oOut.WriteUInt32(4);
//   oOut.WriteFloat(1.0f);
//   oOut.CloseHunk(&oMark);
//   oOut.Close();
#pragma once

#include "File/TJWF.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class TVector3;
class TVector4;
class TQuaternion;

class TJWFO : public TJWF
{
public:
  struct HunkMark
  {
    TUINT32 m_uiTag;
    TUINT32 m_uiPosition;  // of the hunk header
  };

  static constexpr TUINT32 RESULT_CREATEFAILED = 2;

  TJWFO();
  ~TJWFO() { Close(); }
  TJWFO(const TJWFO&) = delete;
  TJWFO& operator=(const TJWFO&) = delete;

  // Creates the file anew and opens the top-level form; 0, or 2 when the
  // file cannot be created.
  TUINT32 Create(const TString8& a_rFileName, const char* a_szFormType, TUINT8 a_uiEndianess);
  // Ends the top-level form and closes the file (nested forms must be ended
  // before).
  void Close();

  // Returns the bytes written (12).
  TUINT32 BeginForm(const char* a_szFormType);
  // Returns the value written into the form's size field (0 when no form is
  // open).
  TUINT32 EndForm();

  TBOOL OpenHunk(HunkMark* a_pMark, const char* a_szTag);
  TBOOL CloseHunk(HunkMark* a_pMark);
  // Header, data and padding; returns all three byte counts together.
  TUINT32 WriteHunk(TUINT32 a_uiTag, const void* a_pData, TUINT32 a_uiSize);
  TUINT32 WriteRaw(const void* a_pData, TUINT32 a_uiSize);
  // One compressed stream (header in the container's byte order) and the
  // padding; returns the packed size.
  TUINT32 WriteCompressed(const void* a_pData, TUINT32 a_uiSize);
  TUINT32 WriteAlignmentPad();

  // The value's bytes as they lie in memory: no conversion, no padding.
  TUINT32 WriteBool(TBOOL a_bValue) { return WriteRaw(&a_bValue, 1); }
  TUINT32 WriteInt8(TINT8 a_iValue) { return WriteRaw(&a_iValue, 1); }
  TUINT32 WriteUInt8(TUINT8 a_uiValue) { return WriteRaw(&a_uiValue, 1); }
  TUINT32 WriteUInt16(TUINT16 a_uiValue) { return WriteRaw(&a_uiValue, 2); }
  TUINT32 WriteInt32(TINT32 a_iValue) { return WriteRaw(&a_iValue, 4); }
  TUINT32 WriteUInt32(TUINT32 a_uiValue) { return WriteRaw(&a_uiValue, 4); }
  TUINT32 WriteFloat(TFLOAT a_fValue) { return WriteRaw(&a_fValue, 4); }
  TUINT32 WriteVector3(const TVector3& a_rValue);
  TUINT32 WriteVector4(const TVector4& a_rValue);
  TUINT32 WriteQuaternion(const TQuaternion& a_rValue);

  TUINT32 GetNumForms() const { return m_uiNumForms; }

private:
  TBOOL IsCreated() const;

  TUINT32 m_uiNumForms;
  TUINT32 m_auiFormStarts[MAX_FORMS];
};

}  // namespace Vorlen
