/*
 * Turns one map's block of the controls file into bindings and answers which key to show for a
 * command. Loading resolves command and key names to numbers through the AInputMapManager
 * singleton, so the manager must exist and the key names must be in its tables at that moment.
 * After that the manager walks the bindings to translate events, and the prompt lookup asks it
 * which doodads have a name now.
 */
#include "Input/AInputMap.h"

#include "AMemory.h"
#include "Input/AInputMapManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInputMap, TObject, 0, 1)

AInputMap::AInputMap() : m_oBindings(AMemory::GetAllocator(AMemory::POOL_Misc)) {}

AInputMap::AInputMap(const TPString8& a_rName) : m_strName(a_rName), m_oBindings(AMemory::GetAllocator(AMemory::POOL_Misc)) {}

AInputMap::~AInputMap() = default;

void AInputMap::AddBinding(TINT32 a_iDoodad, TUINT32 a_uiBinding)
{
  m_oBindings.Insert(a_iDoodad, a_uiBinding);
}

void AInputMap::LoadBindings(const PBProperties* a_pProperties)
{
  // Clearing comes before the check, so a null block or an absent manager leaves the map empty,
  // not with its old bindings.
  RemoveAllBindings();
  AInputMapManager* pManager = AInputMapManager::GetSingleton();
  if (!a_pProperties || !pManager) return;
  const char* szMap = m_strName.GetString();
  for (const PBProperties::PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    const char* szCommand = pProperty->GetName() ? pProperty->GetName()->GetString() : TNULL;
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (!szCommand || !pValue || pValue->GetType() != PBPropertyValue::Type::Array)
    {
      TUtil::Log(TUtil::LogType_Warning, "AInputMap '%s': command '%s' has no list of keys and is skipped\n", szMap,
                 szCommand ? szCommand : "");
      continue;
    }
    // An unknown command is kept as 0xFFFF, which no event produces.
    const AInputCommand eCommand = pManager->GetCommandCode(TPString8(szCommand));
    if (eCommand == AInputCommand_Unknown)
      TUtil::Log(TUtil::LogType_Warning, "AInputMap '%s': unknown command '%s'\n", szMap, szCommand);
    const PBPropertyValueArray* pKeys = pValue->GetArray();
    const TUINT32 uiNumKeys = pKeys ? pKeys->GetSize() : 0;
    for (TUINT32 i = 0; i < uiNumKeys; i++)
    {
      const PBPropertyValue* pKey = pKeys->GetValue(i);
      if (!pKey || pKey->GetType() != PBPropertyValue::Type::String)
      {
        TUtil::Log(TUtil::LogType_Warning, "AInputMap '%s': key %u of command '%s' is not a name and is skipped\n", szMap, i + 1,
                   szCommand);
        continue;
      }
      const char* szKey = pKey->GetString();
      if (!szKey) continue;
      // An unknown key is kept as doodad -1, which no event has.
      const TINT32 iDoodad = pManager->GetDoodadFromKey(TPString8(szKey));
      if (iDoodad < 0)
        TUtil::Log(TUtil::LogType_Warning, "AInputMap '%s': unknown key '%s' for command '%s'\n", szMap, szKey ? szKey : "", szCommand);
      // The position counts skipped entries too, so it stays the place in the file. Example:
      // command 55 with its second key gives 55 | (2 << 16) = 0x00020037.
      AddBinding(iDoodad, MakeBinding(eCommand, i + 1));
    }
  }
}

TINT32 AInputMap::GetDoodadForCommand(AInputCommand a_eCommand) const
{
  AInputMapManager* pManager = AInputMapManager::GetSingleton();
  TINT32 iBest = -1;
  TUINT32 uiBestIndex = 0xFFFF;
  for (t_Bindings::Iterator it = m_oBindings.Begin(); it != m_oBindings.End(); ++it)
  {
    if (GetBindingCommand(it->second) != (TUINT32(a_eCommand) & 0xFFFF)) continue;
    // Without this test an unknown key kept as -1, or a key whose name is taken out while a
    // controller is used, could win over one that can be shown.
    if (!pManager || !pManager->HasBindForDoodad(it->first)) continue;
    const TUINT32 uiIndex = GetBindingIndex(it->second) & 0xFFFF;
    // Two doodads share a position when the block names the command twice; the strict comparison
    // then keeps the one met first.
    if (uiIndex < uiBestIndex)
    {
      iBest = it->first;
      uiBestIndex = uiIndex;
    }
  }
  return iBest;
}
