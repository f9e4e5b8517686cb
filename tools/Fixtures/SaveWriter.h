// Writes save files ("savedata.pz"): the 68-byte header with its checksum
// and four slots of 53,616 bytes, a slot in use holding the quick save's
// image with the main profile's record in its profile buffer.
//
//   fixtures::SaveSlot oSlot;
//   oSlot.iSlot = 1;
//   oSlot.oProfile.oName = u"Wren";
//   std::vector<uint8_t> oFile = fixtures::WriteSave({oSlot});
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

struct SaveProfile
{
  int32_t iGender = 0;
  int32_t iCostume = 0;
  std::u16string oName;
  int32_t iPickups = 0;
  float fStamina = 5.0f;
  float fRaiseSpeed = 0.25f;
  bool bUpdateStamina = true;
  float fMaxStamina = 5.0f;
  bool bCarrying = false;
  // At most 20; the rest are empty.
  std::vector<std::string> oSquirted;
  // Text id and phone character index.
  std::vector<std::pair<int32_t, int32_t>> oUsed;
  bool bPendingBlock = true;
  std::vector<std::pair<int32_t, int32_t>> oPending;
};

struct SaveSlot
{
  int32_t iSlot = 0;
  SaveProfile oProfile;
  // Gender, costume, act and the loading pictures.
  int32_t aiProgress[4] = {0, 0, 1, 1};
  uint8_t uiFlags = 0;
};

// The profile's record as the quick save holds it.
std::vector<uint8_t> WriteProfileRecord(const SaveProfile& a_rProfile);

// The whole file, 214,532 bytes, checksummed.
std::vector<uint8_t> WriteSave(const std::vector<SaveSlot>& a_rSlots);

}  // namespace fixtures
