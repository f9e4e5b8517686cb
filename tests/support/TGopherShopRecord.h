// The gopher shop's record in quick-save buffer 3, written by tests: a quick
// save of its own while the test has none, the pairs given, and the record
// emptied again when the scope ends.
#pragma once

#include <utility>
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"

namespace testsupport {

class TGopherShopRecord
{
public:
  TGopherShopRecord()
  {
    if (!AHackedQuickSave::GetSingleton()) m_pOwnSave = new AHackedQuickSave();
  }
  ~TGopherShopRecord()
  {
    AGopherShopInterface::RemoveAllBoughtItems();
    delete m_pOwnSave;
  }
  TGopherShopRecord(const TGopherShopRecord&) = delete;
  TGopherShopRecord& operator=(const TGopherShopRecord&) = delete;

  // A valid record of these (key, number) pairs, no offer, not first visit.
  void Write(const std::vector<std::pair<int, int>>& a_rPairs, Vorlen::TUINT8 a_uiOffer = AGopherShopInterface::NO_OFFER)
  {
    AHackedQuickSave::Buffer* pBuffer = AGopherShopInterface::GetSaveBuffer();
    pBuffer->SetCursor(0);
    pBuffer->WriteUInt8(a_uiOffer);
    pBuffer->WriteUInt32(Vorlen::TUINT32(a_rPairs.size()));
    pBuffer->WriteBool(false);
    pBuffer->WriteUInt32(0);
    for (const auto& rPair : a_rPairs) pBuffer->WriteUInt32(Vorlen::TUINT32(rPair.first)).WriteInt32(rPair.second);
    pBuffer->SetFull(true);
  }
  // Sets one key's number, keeping the other pairs.
  void Set(int a_iKey, int a_iNumber)
  {
    for (auto& rPair : m_aPairs)
      if (rPair.first == a_iKey)
      {
        rPair.second = a_iNumber;
        return Write(m_aPairs);
      }
    m_aPairs.emplace_back(a_iKey, a_iNumber);
    Write(m_aPairs);
  }
  void Clear()
  {
    m_aPairs.clear();
    AGopherShopInterface::RemoveAllBoughtItems();
  }

private:
  AHackedQuickSave* m_pOwnSave = nullptr;
  std::vector<std::pair<int, int>> m_aPairs;
};

}  // namespace testsupport
