// Reads a hunked container (see TJWF.h).
//
// Calling order: Open; then ReadHunk followed by ReadHunkData, or ReadRaw /
// ReadCompressed pieces and SkipHunk, or SkipHunk alone; a nested form is
// entered with ReadHunk ("FORM"), ReadFORM and PushForm and left with
// PopForm; finally Close.
#pragma once

#include "File/TJWF.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class TJWFI : public TJWF
{
public:
  enum Result : TUINT32
  {
    RESULT_OK = 0,
    // PushForm: the current hunk is no form; ReadFORM: it is not "FORM".
    RESULT_NOTFORM = 4,
    // ReadHunkData on a "FORM" hunk.
    RESULT_ISFORM = 5,
    RESULT_NOFILE = 6,
    // Unknown magic, or a file too short for the container header.
    RESULT_BADMAGIC = 7,
    RESULT_NOOPENFORM = 8,
    // ReadHunk, ReadHunkData, SkipHunk: the file ended first.
    RESULT_SHORTREAD = 9,
  };

  TJWFI();
  ~TJWFI() { Close(TTRUE); }
  TJWFI(const TJWFI&) = delete;
  TJWFI& operator=(const TJWFI&) = delete;

  // Reads the container header and enters the top-level form. The caller
  // keeps the file unless it passes true to Close.
  TUINT32 Open(TFile* a_pFile);
  // Opens the file for reading through the file manager.
  TUINT32 Open(const TString8& a_rFileName);
  // Pops one form, destroys the file when asked, and forgets file and forms.
  void Close(TBOOL a_bDestroyFile);

  // Enters the form whose type was just read (current hunk: "FORM" or the
  // container's magic).
  TUINT32 PushForm();
  // Leaves the innermost form: the file goes to its end (rounded up to 4).
  TUINT32 PopForm();

  TUINT32 ReadHunk();
  // Moves to the next hunk header, whatever part of the data was read.
  TUINT32 SkipHunk();
  TUINT32 ReadFORM(TFORM* a_pForm);
  // The whole data of the current hunk and its padding.
  TUINT32 ReadHunkData(void* a_pDestination);
  // Part of the current hunk's data; returns the bytes read.
  TUINT32 ReadRaw(void* a_pDestination, TUINT32 a_uiSize);
  // Reads one compressed stream at the current position into a_pDestination.
  // Returns its unpacked size, or a negative TCompress result: the header's
  // (nothing else done), the decompressor's, or TCompress::ERROR_CORRUPT when
  // the stream passes the end of the hunk or yields fewer bytes than its
  // header promises.
  TINT32 ReadCompressed(void* a_pDestination, TUINT32 a_uiCapacity);
  // Skips the padding up to the next multiple of 4; returns the bytes read.
  TUINT32 ReadAlignmentPad();

  // Compresses a_pData into a_pFile, the stream header in this reader's
  // byte order; returns the packed size.
  TUINT32 CompressSection(TFile* a_pFile, const void* a_pData, TUINT32 a_uiSize, TUINT32 a_uiUnused);

  const Hunk& GetCurrentHunk() const { return m_CurrentHunk; }
  TUINT32 GetNumForms() const { return m_uiNumForms; }
  TUINT32 GetMagic() const { return m_uiMagic; }
  // The top-level form's size and type as read by Open.
  TUINT32 GetFormSize() const { return m_uiFormSize; }
  TUINT32 GetFormType() const { return m_uiFormType; }
  TUINT32 GetReadPos() const { return m_ReadPos; }

protected:
  struct Form
  {
    TUINT32 m_uiStart;  // position of the form type
    TUINT32 m_uiSize;
  };

  TUINT32 m_uiNumForms;
  Form m_aForms[MAX_FORMS];
  TUINT32 m_uiMagic;
  TUINT32 m_uiFormSize;
  TUINT32 m_uiFormType;
  Hunk m_CurrentHunk;
  TUINT32 m_ReadPos;
};

}  // namespace Vorlen
