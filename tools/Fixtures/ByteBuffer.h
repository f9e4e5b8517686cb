// A growable little-endian byte buffer for building file images.
//
//   fixtures::ByteBuffer oData;
//   uint32_t uiAt = oData.Put<uint32_t>(7);   // offset of the value
//   oData.PutString("Main");                  // with its terminating zero
//   oData.Align(4);
//   oData.Set<uint32_t>(uiAt, 8);             // patch later
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace fixtures {

class ByteBuffer
{
public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::vector<uint8_t> a_oBytes) : m_oBytes(std::move(a_oBytes)) {}

  // Appends the value's bytes as they lie in memory; returns their offset.
  template <typename T>
  uint32_t Put(const T& a_rValue)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(&a_rValue, sizeof(T));
  }
  uint32_t PutBytes(const void* a_pData, size_t a_uiSize)
  {
    const uint32_t uiOffset = Size();
    m_oBytes.resize(m_oBytes.size() + a_uiSize);
    if (a_uiSize) memcpy(m_oBytes.data() + uiOffset, a_pData, a_uiSize);
    return uiOffset;
  }
  uint32_t PutBytes(const std::vector<uint8_t>& a_rBytes) { return PutBytes(a_rBytes.data(), a_rBytes.size()); }
  // The text and its terminating zero.
  uint32_t PutString(const std::string& a_rText) { return PutBytes(a_rText.c_str(), a_rText.size() + 1); }
  // Four letters as a tag value ("SECT" shows as the bytes S E C T).
  uint32_t PutTag(const char* a_szTag) { return PutBytes(a_szTag, 4); }
  uint32_t PutZeros(size_t a_uiCount)
  {
    const uint32_t uiOffset = Size();
    m_oBytes.resize(m_oBytes.size() + a_uiCount, 0);
    return uiOffset;
  }
  // Zero bytes up to the next multiple of a_uiAlignment; returns the new size.
  uint32_t Align(uint32_t a_uiAlignment)
  {
    while (m_oBytes.size() % a_uiAlignment) m_oBytes.push_back(0);
    return Size();
  }

  template <typename T>
  void Set(uint32_t a_uiOffset, const T& a_rValue)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    if (size_t(a_uiOffset) + sizeof(T) > m_oBytes.size()) throw std::out_of_range("ByteBuffer::Set past the end");
    memcpy(m_oBytes.data() + a_uiOffset, &a_rValue, sizeof(T));
  }
  template <typename T>
  T Get(uint32_t a_uiOffset) const
  {
    if (size_t(a_uiOffset) + sizeof(T) > m_oBytes.size()) throw std::out_of_range("ByteBuffer::Get past the end");
    T oValue;
    memcpy(&oValue, m_oBytes.data() + a_uiOffset, sizeof(T));
    return oValue;
  }

  void Reserve(size_t a_uiSize) { m_oBytes.reserve(a_uiSize); }
  uint32_t Size() const { return uint32_t(m_oBytes.size()); }
  const std::vector<uint8_t>& Bytes() const { return m_oBytes; }
  std::vector<uint8_t>& Bytes() { return m_oBytes; }

private:
  std::vector<uint8_t> m_oBytes;
};

}  // namespace fixtures
