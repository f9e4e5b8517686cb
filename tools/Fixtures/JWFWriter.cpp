/*
 * Grows a container in one buffer and fills in the sizes once they are known. Opening a hunk or
 * form writes its tag and a zero size and records where they lie; closing it measures the bytes
 * added since and patches that field. Forms nest through a stack of size-field offsets whose first
 * entry is the container's own, while only one plain hunk can be open at a time.
 */
#include "Fixtures/JWFWriter.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace fixtures {

JWFWriter::JWFWriter(const char* a_szFormType, bool a_bBigEndian) : m_bBigEndian(a_bBigEndian)
{
  m_oData.PutTag(a_bBigEndian ? "JWFB" : "JWFL");
  m_oOpenForms.push_back(m_oData.Put<uint32_t>(0));
  m_oData.PutTag(a_szFormType);
}

// The first letter goes into the lowest byte, so that a little-endian store puts the letters down
// in reading order: "FORM" gives 0x4D524F46.
uint32_t JWFWriter::Tag(const char* a_szTag)
{
  return uint32_t(uint8_t(a_szTag[0])) | uint32_t(uint8_t(a_szTag[1])) << 8 | uint32_t(uint8_t(a_szTag[2])) << 16 |
         uint32_t(uint8_t(a_szTag[3])) << 24;
}

uint32_t JWFWriter::ToFileOrder(uint32_t a_uiValue) const
{
  return m_bBigEndian ? __builtin_bswap32(a_uiValue) : a_uiValue;
}

JWFWriter& JWFWriter::Hunk(const char* a_szTag, const void* a_pData, size_t a_uiSize)
{
  return OpenHunk(a_szTag).Raw(a_pData, a_uiSize).CloseHunk();
}

JWFWriter& JWFWriter::OpenHunk(const char* a_szTag)
{
  // CloseHunk takes the last record as the open hunk, so another hunk or form must not start
  // before it.
  if (m_bHunkOpen) throw std::logic_error("JWFWriter::OpenHunk inside a hunk");
  HunkInfo oInfo{a_szTag, m_oData.Put(ToFileOrder(Tag(a_szTag))), 0, 0};
  m_oData.Put<uint32_t>(0);
  oInfo.uiDataOffset = m_oData.Size();
  m_oHunks.push_back(oInfo);
  m_bHunkOpen = true;
  return *this;
}

JWFWriter& JWFWriter::CloseHunk()
{
  if (!m_bHunkOpen) throw std::logic_error("JWFWriter::CloseHunk without OpenHunk");
  HunkInfo& rInfo = m_oHunks.back();
  // Measured before the padding is added: 5 bytes of data store the size 5, although zeros follow
  // up to the next multiple of 4.
  rInfo.uiSize = m_oData.Size() - rInfo.uiDataOffset;
  m_oData.Set(rInfo.uiHeaderOffset + 4, ToFileOrder(rInfo.uiSize));
  m_oData.Align(4);
  m_bHunkOpen = false;
  return *this;
}

JWFWriter& JWFWriter::BeginForm(const char* a_szFormType)
{
  if (m_bHunkOpen) throw std::logic_error("JWFWriter::BeginForm inside a hunk");
  HunkInfo oInfo{"FORM", m_oData.Put(ToFileOrder(Tag("FORM"))), 0, 0};
  m_oOpenForms.push_back(m_oData.Put<uint32_t>(0));
  oInfo.uiDataOffset = m_oData.PutTag(a_szFormType);
  m_oHunks.push_back(oInfo);
  return *this;
}

JWFWriter& JWFWriter::EndForm()
{
  // The first entry is the container's own size field, which is left for Finish.
  if (m_oOpenForms.size() < 2) throw std::logic_error("JWFWriter::EndForm without BeginForm");
  const uint32_t uiSizeField = m_oOpenForms.back();
  m_oOpenForms.pop_back();
  // The count starts behind the size field and so includes the form type: a form with one hunk of
  // 12 data bytes has 4 + 8 + 12 = 24.
  const uint32_t uiSize = m_oData.Size() - (uiSizeField + 4);
  m_oData.Set(uiSizeField, ToFileOrder(uiSize));
  // Hunks inside the form were recorded after it, so its record is found by the place of its tag,
  // not at the end of the list.
  for (HunkInfo& rInfo : m_oHunks)
    if (rInfo.uiHeaderOffset + 4 == uiSizeField) rInfo.uiSize = uiSize;
  return *this;
}

JWFWriter& JWFWriter::Raw(const void* a_pData, size_t a_uiSize)
{
  m_oData.PutBytes(a_pData, a_uiSize);
  return *this;
}

std::vector<uint8_t> JWFWriter::Finish()
{
  if (m_bHunkOpen) CloseHunk();
  while (m_oOpenForms.size() > 1) EndForm();
  // The magic and the size field itself, 4 bytes each, are not counted.
  m_oData.Set(m_oOpenForms[0], ToFileOrder(m_oData.Size() - 8));
  // Only the bytes are moved out; the hunk records stay, and KVZWriter::Write reads them after
  // this call.
  return std::move(m_oData.Bytes());
}

void JWFWriter::WriteFile(const std::string& a_rPath)
{
  WriteBytes(a_rPath, Finish());
}

void WriteBytes(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
{
  // A new file rather than a truncated one: replacing a file's data by
  // truncation makes some file systems flush it to disk on close.
  std::remove(a_rPath.c_str());
  std::ofstream oFile(a_rPath, std::ios::binary | std::ios::trunc);
  oFile.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
  // A failed open leaves the stream in a failed state too, so one test covers opening and writing.
  if (!oFile) throw std::runtime_error("cannot write " + a_rPath);
}

}  // namespace fixtures
