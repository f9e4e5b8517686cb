// Reads a unit-type resource file: the "Main" block, each type's "Unit" block and its static data (steer traits, collision data).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "File/TKVZ.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/AUnitCollisionComponentData.h"
#include "Units/AUnitType.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Engine state shared by all inputs in the process, together with the name of the scratch file
// they are written to.
struct Engine
{
  Engine()
  {
    TUtil::VORLENParams oParams;
    oParams.szName = "unittypefuzz";
    TUtil::VorlenCreate(oParams);
    m_pPool = new TPString8Pool(GetGlobalAllocator());
    TUtil::SetTPStringPool(m_pPool);
    // The process id keeps processes running in the same folder from overwriting each other's
    // file.
    m_oPath = "unittypefuzz_" + std::to_string(long(getpid())) + ".kvz";
  }

  TPString8Pool* m_pPool;
  std::string m_oPath;
};

}  // namespace

// TKVZ::Load is given a path, so the input goes through a real file, which "wb" truncates for each
// new input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  // Built on the first call and kept for the later ones, so the engine is created once per
  // process.
  static Engine s_oEngine;
  FILE* pFile = fopen(s_oEngine.m_oPath.c_str(), "wb");
  if (!pFile) return 0;
  fwrite(a_pData, 1, a_uiSize, pFile);
  // Closing flushes the buffered bytes; loading before this could see a shortened file.
  fclose(pFile);

  TKVZ oFile;
  if (oFile.Load(s_oEngine.m_oPath.c_str(), 0) != TKVZ::LOAD_OK) return 0;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  if (!pMain) return 0;
  for (const PBProperties::PBProperty* pType = pMain->Begin(); pType != pMain->End(); pType++)
  {
    const PBPropertyValue* pValue = pType->GetValue();
    // Entries of "Main" without a nested property block are skipped, and the rest of the types are
    // still read.
    if (!pValue || pValue->GetType() != PBPropertyValue::Type::Properties) continue;
    AUnitType oType;
    oType.Parse(pValue->GetProperties());
    // The lookup is by class, and the cast below relies on that: the class asked for and the class
    // cast to must match. A type without such data gives null and is passed over.
    if (AUnitStaticData* pTraits = oType.GetStaticData(&TGetClass(ASteerTraits)))
      static_cast<ASteerTraits*>(pTraits)->GetAnimatedSpeed(1);
    if (AUnitStaticData* pCollision = oType.GetStaticData(&TGetClass(AUnitCollisionComponentData)))
      static_cast<AUnitCollisionComponentData*>(pCollision)->GetCollisionRadius();
  }
  return 0;
}
