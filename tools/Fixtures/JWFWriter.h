// Builds a hunked container in memory, byte for byte as the engine's writer
// lays it out: the magic ("JWFL", or "JWFB" for a big-endian container), the
// top-level size and form type, then hunks (tag, size, data, zero padding to
// the next multiple of 4 of the position) and nested forms. In a big-endian
// container the top-level size and every hunk tag and size are byte-reversed.
//
//   fixtures::JWFWriter oJWF("KVZF");
//   oJWF.Hunk("HDRX", oHeader.Bytes());
//   oJWF.BeginForm("MESH").Hunk("VERT", aVerts, sizeof(aVerts)).EndForm();
//   std::vector<uint8_t> oBytes = oJWF.Finish();   // or WriteFile("a.kvz")
//
// Damaged files: Raw appends bytes without a header; Hunks() tells where each
// hunk lies so that a test can cut or patch the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/ByteBuffer.h"

namespace fixtures {

class JWFWriter
{
public:
  struct HunkInfo
  {
    std::string oTag;
    uint32_t uiHeaderOffset;  // of the tag
    uint32_t uiDataOffset;
    uint32_t uiSize;          // data bytes
  };

  explicit JWFWriter(const char* a_szFormType, bool a_bBigEndian = false);

  JWFWriter& Hunk(const char* a_szTag, const void* a_pData, size_t a_uiSize);
  JWFWriter& Hunk(const char* a_szTag, const std::vector<uint8_t>& a_rData) { return Hunk(a_szTag, a_rData.data(), a_rData.size()); }
  // A hunk written in pieces: its data is everything Raw appends until
  // CloseHunk, which fills in the size and pads.
  JWFWriter& OpenHunk(const char* a_szTag);
  JWFWriter& CloseHunk();
  // A "FORM" hunk: its size is filled in by EndForm (no padding follows).
  JWFWriter& BeginForm(const char* a_szFormType);
  JWFWriter& EndForm();
  // Bytes as they are: no header, no padding.
  JWFWriter& Raw(const void* a_pData, size_t a_uiSize);

  // Room for a container of a_uiSize bytes (large files grow without copies).
  void Reserve(size_t a_uiSize) { m_oData.Reserve(a_uiSize); }

  // Ends the forms still open and hands the container over; the writer is
  // empty afterwards.
  std::vector<uint8_t> Finish();
  // Finish, written to a file; throws when the file cannot be written.
  void WriteFile(const std::string& a_rPath);

  const std::vector<HunkInfo>& Hunks() const { return m_oHunks; }
  bool IsBigEndian() const { return m_bBigEndian; }

  // The tag value of four letters, and a value in the container's order.
  static uint32_t Tag(const char* a_szTag);
  uint32_t ToFileOrder(uint32_t a_uiValue) const;

private:
  ByteBuffer m_oData;
  bool m_bBigEndian;
  std::vector<uint32_t> m_oOpenForms;  // offsets of the size fields
  std::vector<HunkInfo> m_oHunks;
  bool m_bHunkOpen = false;
};

// Writes bytes to a file; throws when it cannot.
void WriteBytes(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes);

}  // namespace fixtures
